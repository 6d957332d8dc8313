// Stand-ins for services of this folder's modules that are not built yet.
// Each keeps the real name and signature, does the least that lets its
// callers run, and goes when the real module lands.
#pragma once

#include <windows.h>

struct WindowRecord;

// How the dialog being opened by a main-menu command was asked for: 0 menu
// bar, 1 toolbar, 2 a command of the active window, 3 the tray menu.
extern int DialogOpenRequest;

// Built: the line printer, last-read marker, activity flashing and
// highlight rules were stand-ins here; their users keep reaching them.
#include "frame/activity_flash.h"
#include "frame/highlight_rules.h"
#include "frame/line_marker.h"
#include "frame/line_printer.h"


// ---- used by the settings loader ----
// Start-up loaders of the double-click commands and nick-colour rules.
void LoadDoubleClickCommands();
void LoadNickColourRules();
// Closes a window's log (session end line) and opens it again from the
// current log folder; the stand-ins only clear and report.
void CloseWindowLog(WindowRecord *record);
int OpenWindowLog(WindowRecord *record);

// ---- used by window creation, the child window procedure and closing ----
// Logging: starts or stops a window's log (the stand-in counts the calls);
// the stored log setting of a window name into out, 1 when one is stored.
int ToggleWindowLog(HWND window, int print, int remember, int ask, const char *file, int replay);
int ReadWindowLogSetting(const char *name, char *out, int size);
extern int StandinToggleWindowLogCalls;
// Tab completion; the five-character private-message prefix.
void ResetCompletion();
void CompleteInputWord(HWND window);
extern const char PrivateMessagePrefix[];
// The window system-menu commands (the stand-in handles none: 0).
int DoWindowCommand(HWND window, WPARAM command);
// Mouse handling (stand-ins: nothing handled, 0).
int OnTextDoubleClick(HWND window, POINT point);
int OnLeftButtonDown(HWND window, POINT point, int keys);
int OnLeftButtonUp(HWND window, POINT point, int keys);
int OnWindowRightClick(HWND window, POINT point);
int OnMouseMove(HWND window, POINT point, int keys);
int OnListSelectionChange(HWND window);
int OnListDoubleClick(HWND window);
// The colour-number popup, the text selection and the hot spots.
void CloseColourPopup();
void EndTextSelection();
extern HWND HotSpotWindow;
int UpdateHotSpotCursor(int reset);
// The find dialog's procedure (the stand-in closes at once).
INT_PTR CALLBACK FindDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// ---- used by the frame start-up, frame window and one-second tick ----
void DestroyPopupMenu();
void RebuildMenuBarPopup(int build, int redraw);
void DestroyGeneratedMenus();          // the two generated menus (shut-down)
extern HMENU MenuBarScriptPopup;         // the popup built from the menu-bar definitions
extern int CurrentPopupKind;
void UpdateWindowMenu();
void UpdateHelpMenu();
void BuildBackgroundMenu(POINT point);
// The main-menu commands. The stand-in does exit (104), cascade (122),
// tile (123), arrange icons (124) and close the active child (125).
int OnMainMenuCommand(HWND frame, WPARAM wParam, LPARAM lParam);
void ClearHotSpot();                    // forget the hot spot under the mouse
void RealizeActivePalette(HWND window, HPALETTE palette);
void TrackMouseLeave();
void ReopenAllLogs();
void SaveNickColourRules();
void FreeAllNickColourRules();

// ---- used by text painting and the member list ----
// The window that holds a text selection (the left button is held in it
// for a selection), 0 when none; while set, painting draws the selection and
// printing neither trims nor scrolls that window.
extern HWND SelectionWindow;
// Draws the selection again over freshly painted lines: point 0 from the
// anchor, 1 to the last point (dc null: the window's own). The stand-in
// counts the calls.
void DragTextSelection(HWND window, LPARAM point, HDC dc);
extern int StandinSelectionDraws;
// The best nick-colour rule for a member (channel window or 0, nick, mode
// bits, colour out (-1 when no rule matched), rule number out or null,
// context 0 everywhere / 1 printed nicks / 2 member lists). The stand-in
// has no rules: null and -1, or StandinNickColour when it is 0-15.
struct NickColourRule;
NickColourRule *MatchNickColourRule(HWND channel, const char *nick, int modeBits, int *colour, int *ruleNumber,
                                    int context);
extern int StandinNickColour;

// ---- used by the server-line dispatch and the address list (irc/) ----
struct StringListNode;
// Built: the print options, message context, AddWindowLine, separators and
// UpdateChannelMember were stand-ins here; their users keep reaching them.
#include "frame/line_printer.h"
#include "frame/member_list.h"
// Recomputes the member-list colours of every channel, or of one nick
// everywhere (the stand-ins count the calls).
void RecolourAllNickLists();
void RecolourNickEverywhere(const char *nick);
extern int StandinRecolourAllCalls, StandinRecolourNickCalls;

// ---- used by buffer saving, the input line and its control codes ----
// The base file name of a window's log into out (the stand-in: the text
// after the name's first blank, characters not allowed in file names as
// '_', cut at 90, ".log" appended). Returns out.
char *LogNameForWindow(const char *name, char *out, size_t size);
// Opens the colour-number popup beside an input box (mode 1 a chat window's
// input line, 2 another input box): 1 opened, 0 one is open. The stand-in
// counts the calls and keeps the last box and mode.
int OpenColourPopup(HWND inputBox, int mode);
extern int StandinColourPopupCalls, StandinColourPopupMode;
extern HWND StandinColourPopupBox;
// The recent-nick list (oldest first; value 1 the cycling mark).
struct StringListNode;
extern StringListNode *RecentNickList;
// The find-in-window dialog while it is open, else 0.
extern HWND FindDialogWindow;

// ---- used by the server connection ----
// Replaces the caption of the connect item (the first item of menu-bar
// popup 0, keeping its id) and redraws the menu bar. The stand-in keeps the
// text in StandinConnectCaption.
void SetConnectMenuCaption(const char *text);
extern char StandinConnectCaption[100];

// ---- used by the line printer and the last-read marker ----
// Appends one line to the window's log (code 26 becomes a blank in text);
// timeStamped: the line begins with a time stamp. The stand-in counts the
// calls and keeps the last line and flag.
void WriteWindowLog(WindowRecord *record, char *text, int timeStamped);
extern int StandinLogCalls, StandinLogLastFlag;
extern char StandinLogLastText[1300];
// Loads a BMP, PNG or JPEG picture (the name is lower-cased in place) into
// a bitmap and palette the caller owns; both 0 when it fails. The stand-in
// reads BMP files only. 1 loaded, 0 not.
int LoadPictureFile(char *file, HWND window, HBITMAP *bitmap, HPALETTE *palette);
// RewrapLogicalLine and PaintTextWindow are built now (frame/rewrap.h,
// frame/text_painting.h); these includes stay until their callers include
// those headers themselves.
#include "frame/rewrap.h"
#include "frame/text_painting.h"

// ---- used by the handlers of server commands ----
// The recent-nick list of tab completion: a nick becomes the newest entry,
// is renamed in place, or is forgotten (with no nick: the one shown in the
// window's input box; 1 when it was there). The stand-ins keep no list;
// they count the calls.
void RememberRecentNick(const char *nick);
void RenameRecentNick(const char *oldNick, const char *newNick);
int ForgetRecentNick(HWND window, const char *nick);
extern int StandinRecentNickCalls;
// A nick prepared for printing (mode 2 the member prefix only, other modes
// also the nick colour), in one static buffer the next call overwrites.
// The stand-in gives the nick as it is.
const char *FormatColouredNick(WindowRecord *channel, int mode, const char *nick);

// ---- used by the unknown-word fallback and plain text (builtins/) ----
// Opens the help file named like the command word (in the program folder)
// at the topic: 1 opened, 0 no such file. The stand-in opens nothing; it
// answers StandinOpenCommandHelpHook when a test sets it, else 0.
int OpenCommandHelp(const char *name, const char *topic, char *buffer);
extern int (*StandinOpenCommandHelpHook)(const char *name, const char *topic);
// Set around the AddWindowLine call that echoes the user's own message.
extern int OwnMessageMark;
// The nick under the active hot spot (recorded by the hot-spot handling of
// the text window) and whether that hot spot is active.
extern char HotSpotNick[100];
extern int HotSpotNickActive;
