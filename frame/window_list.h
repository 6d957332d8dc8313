// Window records and lookup: the global list of WindowRecords (one per child
// window, in creation order), the process-wide handles of the frame, the MDI
// client, the status window and the single-instance windows, and the small
// operations that find a record, ask for a window's text area, set its
// scroll bar and activate or focus a child window. Creating, laying out and
// closing windows is window_create.cpp and window_system_menu.cpp.
#pragma once
#include <windows.h>

#include "frame/window_record.h"

// Head of the record list, in creation order (appended at the tail); the
// status window's record is first.
extern WindowRecord *WindowList;
extern HWND MainWindow;   // the frame window
extern HWND MdiClient;    // the frame's MDI client
extern HWND ActiveChild;  // the child window that last got the focus, or 0
extern HWND StatusWindow; // the status window (type 0)
// The single-instance windows, 0 while closed: types 4, 6, 7, 8 and 5, and
// the single-message window (type 2, subtype 2).
extern HWND ChannelListWindow;
extern HWND UrlListWindow;
extern HWND NotifyListWindow;
extern HWND LinksWindow;
extern HWND FingerWindow;
extern HWND MessageWindow;
// The help topic that F1 opens; windows and dialogs set it on activation.
extern int HelpContext;

// The last window whose focus change was reported to scripts (focus event),
// the one reported before it, and whether it was shown and not minimised.
extern HWND FocusEventWindow;
extern HWND FocusEventPrevious;
extern int FocusEventVisible;

// Allocates a record with its start values (log handle -1, marker seen 1,
// time stamps and line spacing and speak choice 2, visible, tab stops 8..400,
// text area -1, the default font); with link it is appended to WindowList.
// Null when memory runs out (nothing linked). The caller owns an unlinked one.
WindowRecord *NewWindowRecord(int link);
// Frees everything the record owns (font, pictures, icon, log, lists, member
// table), unlinks it from WindowList and frees it. Null does nothing.
void FreeWindowRecord(WindowRecord *record);
// 1 while the pointer is still a record in WindowList (null gives 0).
int IsWindowRecordAlive(const WindowRecord *record);
// The first record with that handle, or null (0 gives null at once).
WindowRecord *FindWindowRecord(HWND window);
// The oldest record whose name equals name without case; records without a
// window or with an empty name are skipped; null or empty gives null.
WindowRecord *FindWindowRecordByName(const char *name);
// 1 when the window is a child of MdiClient (0 for desktop windows).
int IsMdiChild(HWND window);
int GetSystemMetric(int index);

// The client rectangle plus the room of the window's own scroll bars.
void GetClientRectWithScrollBars(HWND window, RECT *out);
// The window's text area (the client area less input box, side list and
// scroll bar), cached in the record and recomputed when never computed or
// when recompute is set. Returns the record (or the main background record
// for its window), null when there is none.
WindowRecord *GetWindowClientRect(HWND window, RECT *out, int recompute);
// Position and size (out as x, y, width, height) of the window: the normal
// placement for a minimised or hidden window, else its window rectangle, in
// MdiClient coordinates for MDI children.
void GetWindowRectInClient(HWND window, RECT *out);
// The system work area, or the desktop window's rectangle.
void GetWorkArea(RECT *out);

// Height in pixels of one text row of the window: the line height, doubled
// for double spacing (the record's, or the global one it follows).
int WindowRowHeight(const WindowRecord *record);
// Sets the scroll bar range 0..last scroll position; mode 0 keeps the view
// (not past the last position), mode 1 moves it to the end.
void UpdateWindowScrollBar(WindowRecord *record, int mode);

// Brings a shown child window to the top and gives it (its input box or
// list) the focus; an MDI child while a desktop window is active is only
// raised.
void ActivateChildWindow(HWND window);
// Restores a minimised or hidden window and brings it to the top; without
// flag it also gets the focus.
void RestoreAndActivateWindow(HWND window, int flag);
// The bookkeeping of a child window that got the focus (called by the child
// window procedure): completion reset, alert stopped, activity cleared,
// palette realised, focus to the input box, switchbar redraw and the focus
// event posted.
void FocusChildWindow(HWND window);
// Forgets the remembered focused windows (the program lost the activation).
void ForgetFocusedWindow();
