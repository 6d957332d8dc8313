// The one window procedure of the thirteen child window classes (status,
// channel, private, transfer, list and custom windows, as MDI children or
// desktop windows), and the registration of those classes. It draws the
// owner-drawn side lists, sorts the channel list, scrolls the text area,
// turns keys forwarded from the input box into history, scrolling,
// completion and function-key actions, routes the mouse to the mouse
// handlers and hands painting, layout, activation, closing and the window
// commands to their owners; the rest goes to DefMDIChildProc.
#pragma once
#include <windows.h>

// The class numbers of the child windows (class 1 is the frame).
enum ChildClassNumber {
    CLASS_STATUS = 2,
    CLASS_CHANNEL = 3,
    CLASS_QUERY = 4, // queries and the single-message window
    CLASS_CHANNEL_LIST = 5,
    CLASS_CHAT = 6,
    CLASS_FILE_SERVER = 7,
    CLASS_FINGER = 8,
    CLASS_URL_LIST = 9,
    CLASS_NOTIFY_LIST = 10,
    CLASS_LINKS = 11,
    CLASS_CUSTOM = 12,
    CLASS_SEND = 13,
    CLASS_RECEIVE = 14,
};

// The fixed class name of a child class (2-14), null for other numbers.
const char *ChildClassName(int classNumber);
// Registers one child class (2-14) with ChildWindowProc, its icon, the arrow
// cursor, no brush and no menu: 1 registered, 0 failed, 2 no such child
// class. The start-up's RegisterWindowClasses hands classes 2-14 here.
int RegisterChildWindowClass(int classNumber);
// Registers all thirteen child classes; 1 when none failed.
int RegisterChildWindowClasses();

LRESULT CALLBACK ChildWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Counted up by whoever posts child message 66; the handler redraws the
// switchbar buttons once the count is back at 0.
extern int SwitchbarRedrawCounter;
// 1 while the find dialog opened from a window runs.
extern int FindDialogGuard;
// The key event values, set only while key events 32 and 33 run.
extern int KeyEventKey, KeyEventChar, KeyEventRepeat;

// Fixed texts: the width sample of the channel list's user column, the
// function-key alias formats (Shift, Ctrl, plain; %d is 1-12) and the texts
// of the focus and key events.
inline constexpr char kUserCountSample[] = "00000";
inline constexpr char kFunctionKeyShiftFormat[] = "sF%d";
inline constexpr char kFunctionKeyCtrlFormat[] = "cF%d";
inline constexpr char kFunctionKeyFormat[] = "F%d";
inline constexpr char kFocusEventText[] = "active";
inline constexpr char kKeyDownEventText[] = "keydown";
inline constexpr char kKeyUpEventText[] = "keyup";

// The order of two channel-list items ("name TAB users TAB topic") by sort
// mode 0 text, 1 users (more first), 2 topic (items with a topic first):
// -1, 0 or 1.
int CompareChannelListItems(const char *a, const char *b, int sortMode);
// Type-ahead in a list: the first item after the caret (wrapping, the caret
// item itself last untested) whose first character (for the channel list the
// character after leading blanks and the channel prefix) is key, ignoring
// case; -2 when none.
int TypeAheadIndex(const char *const *items, int count, int caret, char key, int channelList);
