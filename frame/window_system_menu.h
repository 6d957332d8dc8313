// The program's own items in each child window's system menu (built when the
// window is created, with check marks for the window's options; the commands
// themselves are DoWindowCommand's), the start of logging for windows set to
// log, and the close handling of a child window: whether it may close, the
// farewell work of its kind (PART, ending a chat or transfer, the close
// events, keeping the placement) and freeing its record.
#pragma once
#include <windows.h>

struct WindowRecord;
struct DccChatSession;

// A stored on-top value found by the creator (window_create.cpp): the next
// desktop window's system menu checks item 161 and makes it topmost.
extern int PendingOnTopRequest;

// Fixed texts: the on word of a window's stored log setting, the texts of
// the two close events, and the shortcut text put on the close item of a
// window that is minimised or hidden when it holds kCloseShortcutMark.
inline constexpr char kLogOnWord[] = "on";
inline constexpr char kCloseEventBefore[] = "closing";
inline constexpr char kCloseEventAfter[] = "closed";
inline constexpr char kCloseShortcutMark[] = "Alt+";    // four characters
inline constexpr char kCloseShortcutText[] = "Ctrl+F4"; // seven characters

// Inserts the window commands (ids 150-191, texts 6101-6148) at the top of
// the window's system menu, by its kind and options.
void BuildWindowSystemMenu(WindowRecord *record, int mdi);
// Starts logging a window whose stored log setting is the on word, or, with
// nothing stored, when its kind logs automatically.
void ApplyWindowLogSetting(WindowRecord *record);
// WM_CLOSE of a child window: 1 the window may be destroyed (its record is
// freed), 0 it stays (the status window outside the exit, the channel list
// while it arrives).
int CloseWindowRecord(HWND window);
// Fires close event 11 before (mode 1) and, when the window and the session
// are still there, after (mode 0), with the window as the event window and
// the session as the current chat. 1 when both still exist afterwards.
int RunCloseEvents(HWND window, DccChatSession *session);
