/*
 * Finds the build tree, the test server's port and a client's frame window, and runs one client
 * process from launch to closed handles. Paths start from CLIENT_BUILD_DIR, and the frame is
 * searched for afresh on each request.
 */
#include "tests/e2e/e2e_support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frame/startup.h"
#include "tests/support/temp_folder.h"

std::string BuildFolder()
{
    const char *dir = getenv("CLIENT_BUILD_DIR");
    std::string d = dir ? dir : "";
    if (!d.empty() && d[0] == '/') d = "Z:" + d;
    for (char &c : d)
        if (c == '/') c = '\\';
    if (!d.empty() && d.back() != '\\') d += '\\';
    return d;
}

int IrcServerPort()
{
    FILE *f = fopen((BuildFolder() + "ircd\\port").c_str(), "r");
    if (!f) return 0;
    int port = 0;
    if (fscanf(f, "%d", &port) != 1) port = 0;
    fclose(f);
    return port;
}

BOOL CALLBACK FrameOfProcess(HWND window, LPARAM param)
{
    FrameSearch *s = (FrameSearch *)param;
    char cls[64] = "";
    GetClassNameA(window, cls, sizeof cls);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == s->pid && !strcmp(cls, kFrameClassName)) {
        s->frame = window;
        // Stops the enumeration at the first match; without one, frame keeps the caller's null.
        return FALSE;
    }
    return TRUE;
}

Client::Client(const TempFolder &folder, const std::string &arguments)
{
    std::string dir = folder.path();
    // A trailing backslash would escape the closing quote of -d.
    dir.pop_back();
    std::string cmd = "\"" + BuildFolder() + "ircclient.exe\" -d\"" + dir + "\" " + arguments;
    STARTUPINFOA si = {sizeof si};
    started_ = CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi_);
}

Client::~Client()
{
    if (!started_) return;
    HWND frame = Frame();
    if (frame) PostMessageA(frame, WM_CLOSE, 0, 0);
    // With no frame, nothing was posted, so a client that keeps running is killed after 20
    // seconds.
    if (WaitForSingleObject(pi_.hProcess, 20000) == WAIT_TIMEOUT) TerminateProcess(pi_.hProcess, 1);
    CloseHandle(pi_.hProcess);
    CloseHandle(pi_.hThread);
}

HWND Client::Frame()
{
    FrameSearch s = {pi_.dwProcessId, nullptr};
    EnumWindows(FrameOfProcess, (LPARAM)&s);
    return s.frame;
}

// A zero timeout polls without waiting.
bool Client::Running() { return WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT; }
