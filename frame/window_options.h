// Per-window display options and desktop windows: stay on top, beep, alert
// and URL catching, time stamps, line spacing and a channel's event block,
// each kept in the window's record and in the settings file under the
// window's option key, so that a window opened again gets them back. Also
// the switch of a window between MDI child and desktop window, and fitting
// a list's horizontal scroll extent to its widest item.
//
// Stay on top reads its flag one way for the main window (non-zero: on top)
// and the other way for child windows (0: on top, 1: not), as the system
// menu commands call it.
#pragma once
#include <windows.h>

#include <cstddef>

struct WindowRecord;

// The entries of a channel event block, in stored order.
enum ChannelEventEntry {
    CHANNEL_EVENT_JOIN,
    CHANNEL_EVENT_PART,
    CHANNEL_EVENT_QUIT,
    CHANNEL_EVENT_MODE,
    CHANNEL_EVENT_TOPIC,
    CHANNEL_EVENT_CTCP,
    CHANNEL_EVENT_NICK,
    CHANNEL_EVENT_KICK,
    CHANNEL_EVENT_ENTRIES
};
// The global event block: 0 the channel window, 1 the status window, any
// other value hidden. A channel's own block (WindowRecord::channelOptions):
// 0 follow the global block, 1 the channel window, 2 the status window, any
// other value hidden (a hidden CTCP request still shows in its default
// window).
extern int GlobalChannelOptions[CHANNEL_EVENT_ENTRIES];

// The option key of a window into out: the fixed key of its kind, else its
// encoded name (chats and file servers: the text after the first blank).
// Null (out empty) for custom windows, which remember nothing.
char *WindowOptionKey(const WindowRecord *record, char *out, size_t size);
// The key of the beep, alert and URL-catching values. A name that is a
// record's own name field (record->name) gives that record's key (the
// single-message window and the status window have fixed keys); any other
// name the text after its first blank, without a leading '=', encoded.
char *FlagOptionKey(const char *name, char *out, size_t size);

// Stay on top. Main window: non-zero on top (item 161 checked, the global
// option set and the option vectors saved), 0 not. Other windows: 0 on top
// (the on word stored), 1 not on top (the value deleted), -1 the opposite of
// the check of item 161.
void ToggleWindowOnTop(HWND window, int flag);
// 1 when the window's stored on-top value is the on word.
int ReadWindowOnTop(WindowRecord *record);

// Flip the record flag and its system-menu check; store the on word or
// delete the value.
void ToggleWindowBeep(HWND window);
void ToggleWindowAlert(HWND window);
void ToggleWindowUrlCatch(HWND window);
// 1 when the value stored for the name (see FlagOptionKey) is the on word.
int ReadWindowBeep(const char *name);
int ReadWindowAlert(const char *name);
int ReadWindowUrlCatch(const char *name);

// Time stamps: mode 0 off, 1 on, 2 follow the global option. Setting checks
// item 164, 163 or 162 and stores the off or on word, or deletes the value
// for 2; windows of types 3-9 store nothing. Reading gives 0, 1 or 2 (2 when
// nothing is stored; 0 for types 3-9).
void SetWindowTimestampMode(HWND window, int mode);
int ReadWindowTimestampMode(WindowRecord *record);
// Line spacing: 0 normal, 1 double, 2 follow the global option, 3 a gap
// between logical lines. Setting checks item 178-181 of the mode, stores the
// number (deletes it for 2) and applies the window font again. Reading gives
// 0-3, 2 when nothing (or nothing valid) is stored or the window has no key.
void SetWindowLineSpacing(HWND window, int mode);
int ReadWindowLineSpacing(WindowRecord *record);

// Reads numbers into block in order, base 10, each after one separator
// character; entries the text does not reach keep their values. Returns the
// number of entries read.
int ParseChannelOptionBlock(const char *text, int block[CHANNEL_EVENT_ENTRIES]);
// The stored form: the eight numbers joined by ','. Returns out.
char *FormatChannelOptionBlock(const int block[CHANNEL_EVENT_ENTRIES], char *out, size_t size);
// Reads the block of a channel window into its record, or with null the
// global block (all zeros when nothing is stored).
void ReadChannelOptionBlock(HWND window);
// Stores the block of a channel window (a block of eight zeros deletes its
// value), or with null the global block.
void WriteChannelOptionBlock(HWND window);

// Moves a window between the MDI client and the desktop: mode -1 the other
// kind, 0 make it an MDI child, 1 make it a desktop window; asking for the
// kind it already is does nothing. The window is made again through
// CreateTypedWindow; its record stays and takes over the new window and
// controls, with its buffer, lists, input, log and options. A window that
// was minimised or hidden comes back minimised. Custom windows, whose
// creation request cannot be repeated, are not moved. 1 moved, 0 not.
int ToggleDesktopWindow(HWND window, int mode);

// Sets the horizontal extent of a list box or combo box (control id of
// window) to its widest item plus a margin of kind 0: 10, kind 2: 8, kinds
// 1 and 3-5: 2 maximum character widths (other kinds none; no margin when
// the widest is 0). Items are cut at the first occurrence of cut when given;
// kind 6 removes their formatting codes first. Returns the result of the
// set message, 0 when the control is neither.
LRESULT FitListHorizontalExtent(HWND window, int controlId, const char *cut, int kind);
