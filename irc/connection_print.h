// How the connection, the send queue and the lookup queue print into the
// status window: one line (framed by separators, as every status-window
// print is), one line added inside a block of the caller's, and the block's
// separator. Flags allow the time stamp and wrap at the window's width.
#pragma once
#include <windows.h>

enum ConnectionPrintFlag {
    CONNECTION_PRINT_TIME_STAMP = 1, // the line may get a time stamp
    CONNECTION_PRINT_WRAP = 2,       // wrap at the window's width (not at 85 characters)
};

// PrintLine in the status window with the flags.
void StatusPrint(const char *text, int colour, int flags);
// AddWindowLine in the status window with the flags (no separators).
void StatusAdd(const char *text, int colour, int flags);
// AddWindowLine in any window with the flags.
void WindowAdd(HWND window, const char *text, int colour, int flags);
// A separator line in the status window when it holds lines already (with
// always 1: in any case).
void StatusSeparator(int always);
