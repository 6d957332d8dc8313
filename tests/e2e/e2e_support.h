// Helpers shared by the end-to-end tests: where the build tree is as seen
// from inside Wine, the port of the test IRC server, and the frame window of a
// client process.
#pragma once
#include <windows.h>

#include <string>

// The build folder as a Windows path with a trailing '\\' (Z: maps the
// Linux root under Wine).
std::string BuildFolder();

// The port of the ngircd the ircd fixture started, 0 when there is none.
int IrcServerPort();

// EnumWindows search for the frame window of one process: fill pid, pass
// the record to FrameOfProcess, read frame.
struct FrameSearch {
    DWORD pid;
    HWND frame;
};
BOOL CALLBACK FrameOfProcess(HWND window, LPARAM param);
