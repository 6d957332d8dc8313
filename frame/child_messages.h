// Private messages of the child windows: child message N is WM_USER + N,
// handled by ChildWindowProc (child_window.cpp). The keyboard hook, the input
// line and the window bookkeeping post them to a child window.
#pragma once

constexpr unsigned kChildWmUser = 0x0400; // WM_USER, without <windows.h>
constexpr unsigned ChildMessage(unsigned n) { return kChildWmUser + n; }

enum ChildMessageId : unsigned {
    CM_INPUT_KEY = 64,        // a key forwarded from the input box, wParam = virtual key
    CM_SWITCHBAR_REDRAW = 66, // counted switchbar redraw request
    CM_KEY_DOWN = 74,         // key down for the script key event, wParam key, lParam key data
    CM_KEY_UP = 75,           // key up for the script key event
    CM_FOCUS_EVENT = 79,      // fire the focus event for this window
    CM_EXTERNAL_RUN = 200,    // interface for other programs, in this window's context
    CM_EXTERNAL_EVAL = 201,
};
