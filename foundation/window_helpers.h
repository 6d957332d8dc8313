// Window and dialog helpers shared by every subsystem: help, the main title
// and the status caption, the exit question, list-box helpers, the edit
// class test, the Windows version name, dialog placement and the guard that
// direct connections need the own address.
#pragma once
#include <windows.h>

#include <cstddef>

// Opens the help file (in the program folder) at a context id, or at its
// index for 0.
void ShowHelpTopic(int context);

// Sets the main window's title: the program title, followed by the title
// text of the title command when one is set (control codes removed); the
// caption is set and the tray tip refreshed only when the text changed.
// title (kLineBuffer bytes) receives the new title when given; scratch is
// not needed and may be null.
void UpdateMainTitle(char *title = nullptr, char *scratch = nullptr);

// Rebuilds the status window's caption; showNick 1 shows the current nick,
// 0 message 606 in its place.
void UpdateStatusCaption(int showNick);

// Asks before the exit when an exit option applies (see exit_reasons.h);
// 1 to go on with the exit, 0 when the user said No.
int ConfirmExit(HWND owner);

// Selects (select 1) or deselects item index of a multi-selection list box;
// with clearFirst every item is deselected first, and a selected valid index
// gets the caret. Returns the caret index set, or index.
int ListBoxSelect(HWND dialog, int id, int index, int select, int clearFirst);

// The index of the first list-box item whose text, cut at the first of the
// delimiter characters, equals text without regard to case; -1 when none.
int ListBoxFindText(HWND dialog, int id, const char *text, const char *delimiters);

// 1 for the plain edit class name, 2 for the rich-edit class name (only
// while rich edit is available), else 0; without regard to case.
int GetEditClassKind(const char *className);

// Writes the short name of the running Windows version ("95", "98", "ME",
// "NT", "2K", "XP", ...). Returns out.
char *GetOsVersionText(char *out, size_t size);
template <size_t N> inline char *GetOsVersionText(char (&out)[N]) { return GetOsVersionText(out, N); }

// Places a dialog by a placement mode 0-30 (see dialog_placement.h) inside
// the work area, without changing its size or z-order or activating it.
void PositionDialog(HWND dialog, int mode);

// 1 when the own IP address is known; otherwise prints the notice (602
// while the local host is looked up, else 603, 604 or 605 for kind 0, 1 or
// 2) into the status window and returns 0. Direct chats and file servers
// pass kind 2, sends kind 1.
int RequireLocalAddress(int kind);
