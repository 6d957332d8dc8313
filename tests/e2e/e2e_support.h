// Helpers shared by the end-to-end tests: where the build tree is as seen
// from inside Wine, the port of the test IRC server, and the frame window of a
// client process.
#pragma once
#include <windows.h>

#include <string>

class TempFolder;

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

// One run of the client with a settings folder of its own, closed through
// its close sequence (killed only when it hangs).
class Client {
public:
    // Starts ircclient.exe of the build with the folder as its settings
    // folder (-d) and the further arguments.
    Client(const TempFolder &folder, const std::string &arguments);
    // Asks the frame to close and waits; kills the client only when it hangs.
    ~Client();
    Client(const Client &) = delete;
    Client &operator=(const Client &) = delete;
    bool started() const { return started_; }
    HWND Frame();
    bool Running();

private:
    PROCESS_INFORMATION pi_ = {};
    bool started_ = false;
};
