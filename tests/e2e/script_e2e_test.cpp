// Typed lines on a real IRC server (ngircd of the ircd fixture, port in
// <build>/ircd/port). Plain text handed to the client's channel window
// through the interface for other programs (frame message 200) reaches a
// second user of the channel exactly once. A typed "/lusers", no built-in
// command, goes to the server as a raw line and the server's numeric
// replies show in the status window; this part runs the client's own
// start-up inside the test process, so that the status window's buffer can
// be read.
// test-resource-lock: client_frame
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "foundation/bounded_text.h"
#include "foundation/settings_schema.h"
#include "frame/external_interface.h"
#include "frame/frame_messages.h"
#include "frame/startup.h"
#include "frame/window_list.h"
#include "irc/send_queue.h"
#include "irc/server_connection.h"
#include "script/script_execution.h"
#include "tests/frame/window_buffer.h"
#include "tests/e2e/e2e_support.h"
#include "tests/support/temp_folder.h"

namespace {

struct ChildSearch {
    const char *prefix;
    HWND found;
};

BOOL CALLBACK ChildByTitlePrefix(HWND window, LPARAM param)
{
    ChildSearch *s = (ChildSearch *)param;
    char title[300] = "";
    GetWindowTextA(window, title, sizeof title);
    if (!strncmp(title, s->prefix, strlen(s->prefix))) {
        s->found = window;
        return FALSE;
    }
    return TRUE;
}

// A visible dialog of the process (the exit question).
BOOL CALLBACK DialogOfProcess(HWND window, LPARAM param)
{
    FrameSearch *s = (FrameSearch *)param;
    char cls[64] = "";
    GetClassNameA(window, cls, sizeof cls);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == s->pid && !strcmp(cls, "#32770") && IsWindowVisible(window)) {
        s->frame = window;
        return FALSE;
    }
    return TRUE;
}

// Hands a line to a window of another process through the interface for
// other programs: the shared block, then frame message 200. The answer.
DWORD_PTR RunInWindow(HWND window, const char *line, WPARAM lineKind)
{
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, kExternalBlockName);
    if (!mapping) return 99;
    char *view = (char *)MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0);
    CopyText(view, 4096, line);
    DWORD_PTR answer = 99;
    SendMessageTimeoutA(window, FrameMessage(FM_EXTERNAL_RUN), lineKind, 0, SMTO_ABORTIFHUNG, 20000, &answer);
    UnmapViewOfFile(view);
    CloseHandle(mapping);
    return answer;
}

void WriteSettings(const TempFolder &folder)
{
    std::string ini = std::string("[") + kSectionFrame + "]\r\n" + kKeyExitWithoutAsking + "=" + kWordOn + "\r\n";
    ini += std::string("[") + kSectionGeneral + "]\r\n" + kKeyFullName + "=End To End\r\n" + kKeyEmail +
           "=e2e@client.invalid\r\n";
    folder.write("ircclient.ini", ini);
}

class ScriptE2E : public ::testing::Test {
protected:
    void SetUp() override
    {
        WSADATA data;
        WSAStartup(0x0101, &data);
        port_ = IrcServerPort();
        ASSERT_NE(0, port_) << "no IRC server: " << BuildFolder() << "ircd\\port";
    }
    void TearDown() override { WSACleanup(); }
    int port_ = 0;
};

TEST_F(ScriptE2E, TextForTheChannelWindowReachesThePeerOnce)
{
    TempFolder folder;
    WriteSettings(folder);
    Peer peer(port_, "e2eListener");
    ASSERT_TRUE(peer.registered());
    peer.Send("JOIN #e2etext\r\n");
    ASSERT_TRUE(peer.WaitLine([](const std::string &l) { return l.find(" 366 ") != std::string::npos; }, 10000));

    std::string dir = folder.path();
    dir.pop_back();
    std::string cmd = "\"" + BuildFolder() + "ircclient.exe\" -d\"" + dir + "\" -ne2eTalker -s127.0.0.1:" +
                      std::to_string(port_) + " -j#e2etext";
    STARTUPINFOA si = {sizeof si};
    PROCESS_INFORMATION pi = {};
    ASSERT_TRUE(CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    auto joined = [](const std::string &l) { return l.find("e2eTalker!") == 1 && l.find(" JOIN ") != std::string::npos; };
    EXPECT_TRUE(peer.WaitLine(joined, 45000));

    // The client's channel window, once its join made it.
    HWND channel = nullptr;
    for (int i = 0; i < 100 && !channel; i++) {
        FrameSearch f = {pi.dwProcessId, nullptr};
        EnumWindows(FrameOfProcess, (LPARAM)&f);
        ChildSearch c = {"#e2etext", nullptr};
        if (f.frame) EnumChildWindows(f.frame, ChildByTitlePrefix, (LPARAM)&c);
        channel = c.found;
        if (!channel) Sleep(100);
    }
    ASSERT_NE(nullptr, channel);

    EXPECT_EQ(1u, RunInWindow(channel, "hello from another program", 0));
    EXPECT_TRUE(peer.WaitLine(
        [](const std::string &l) { return l.find("PRIVMSG #e2etext :hello from another program") != std::string::npos; },
        10000));
    // Nothing more arrives: the text went once.
    peer.WaitLine([](const std::string &) { return false; }, 2000);
    EXPECT_EQ(1, peer.Count("PRIVMSG #e2etext :hello from another program"));

    // Closing while connected asks first: yes.
    FrameSearch f = {pi.dwProcessId, nullptr};
    EnumWindows(FrameOfProcess, (LPARAM)&f);
    if (f.frame) PostMessageA(f.frame, WM_CLOSE, 0, 0);
    for (int i = 0; i < 100 && WaitForSingleObject(pi.hProcess, 100) == WAIT_TIMEOUT; i++) {
        FrameSearch box = {pi.dwProcessId, nullptr};
        EnumWindows(DialogOfProcess, (LPARAM)&box);
        if (box.frame) PostMessageA(box.frame, WM_COMMAND, IDYES, 0);
    }
    if (WaitForSingleObject(pi.hProcess, 10000) == WAIT_TIMEOUT) TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
}

// What the client wrote to the server socket.
std::string SocketBytes;
int RecordingSend(const char *bytes, int length, int *error)
{
    SocketBytes.append(bytes, (size_t)length);
    return SendOnServerSocket(bytes, length, error);
}

// Pumps the test process's messages (the client runs in it) until done()
// holds or ms passed.
bool PumpUntil(const std::function<bool()> &done, int ms)
{
    for (int waited = 0; waited <= ms; waited += 10) {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
        if (done()) return true;
        Sleep(10);
    }
    return false;
}

int CountLines(HWND window, const char *part)
{
    int n = 0;
    for (const std::string &l : BufferLines(window))
        if (l.find(part) != std::string::npos) n++;
    return n;
}

TEST_F(ScriptE2E, UnknownWordGoesRawAndItsRepliesShowInTheStatusWindow)
{
    TempFolder folder;
    WriteSettings(folder);
    std::string dir = folder.path();
    dir.pop_back();
    std::string commandLine = "-d\"" + dir + "\" -ne2eLusers -s127.0.0.1:" + std::to_string(port_);
    ASSERT_EQ(1, StartProcess(GetModuleHandleA(nullptr), commandLine.c_str(), SW_SHOWNORMAL));
    ASSERT_NE(nullptr, StatusWindow);
    ASSERT_TRUE(PumpUntil([] { return ServerRegistered != 0; }, 30000));
    // The server's own replies after the welcome, the end of its MOTD.
    PumpUntil([] { return CountLines(StatusWindow, "users and") > 0 && CountLines(StatusWindow, "MOTD") > 0; },
              5000);
    int before = CountLines(StatusWindow, "users and");

    ServerSend = RecordingSend;
    SocketBytes.clear();
    EXPECT_EQ(RESULT_DONE, RunScriptLine(StatusWindow, "/lusers", nullptr, TypedLine, nullptr, nullptr));
    EXPECT_TRUE(PumpUntil([&] { return CountLines(StatusWindow, "users and") > before; }, 10000));
    EXPECT_EQ(0u, SocketBytes.find("lusers")) << SocketBytes;
    ServerSend = SendOnServerSocket;

    // Offline first, so that closing has nothing to ask.
    EndServerConnection();
    PumpUntil([] { return ServerConnectedFlag == 0 && ServerConnecting == 0; }, 5000);
    PostMessageA(MainWindow, WM_CLOSE, 0, 0);
    bool quit = false;
    PumpUntil([&] {
        MSG m;
        if (PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) quit = true;
        return quit || !IsWindow(MainWindow);
    }, 20000);
    CleanUpAfterMessageLoop();
}

} // namespace
