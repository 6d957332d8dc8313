// The client program from outside: started with a settings folder of its
// own (-d), found by its frame window, driven through the interface for
// other programs (client_driver) and closed through its close sequence with
// WM_CLOSE, killed only when it hangs.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "foundation/resource_strings.h"
#include "foundation/settings_schema.h"
#include "frame/child_window.h"
#include "frame/startup.h"
#include "tests/e2e/e2e_support.h"
#include "tests/support/temp_folder.h"

namespace {

struct ProcessResult {
    DWORD exitCode;
    std::string output;
};

// Runs a program to its end and captures its standard output.
ProcessResult RunAndCapture(const std::string &commandLine)
{
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    HANDLE readPipe, writePipe;
    ProcessResult r = {1, ""};
    if (!CreatePipe(&readPipe, &writePipe, &sa, 0)) return r;
    SetHandleInformation(readPipe, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA si = {sizeof si};
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = writePipe;
    si.hStdError = writePipe;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION pi = {};
    std::string cmd = commandLine;
    if (!CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
        CloseHandle(readPipe);
        CloseHandle(writePipe);
        return r;
    }
    CloseHandle(writePipe);
    char buf[1024];
    DWORD n;
    while (ReadFile(readPipe, buf, sizeof buf, &n, nullptr) && n) r.output.append(buf, n);
    CloseHandle(readPipe);
    WaitForSingleObject(pi.hProcess, 30000);
    GetExitCodeProcess(pi.hProcess, &r.exitCode);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    return r;
}

// The value of "key=value" in a driver's output.
std::string OutputValue(const std::string &output, const std::string &key)
{
    size_t p = output.find(key + "=");
    if (p == std::string::npos) return "<none>";
    p += key.size() + 1;
    size_t e = output.find_first_of("\r\n", p);
    return output.substr(p, e == std::string::npos ? std::string::npos : e - p);
}

struct DialogSearch {
    DWORD pid;
    int count;
    HWND last;
};

BOOL CALLBACK DialogsOfProcess(HWND window, LPARAM param)
{
    DialogSearch *s = (DialogSearch *)param;
    char cls[64] = "";
    GetClassNameA(window, cls, sizeof cls);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == s->pid && !strcmp(cls, "#32770") && IsWindowVisible(window)) {
        s->count++;
        s->last = window;
    }
    return TRUE;
}

// One run of the client with a settings folder of its own.
class Client {
public:
    explicit Client(const TempFolder &folder, const std::string &extra = "") : folder_(folder)
    {
        std::string exe = BuildFolder() + "ircclient.exe";
        std::string dir = folder.path();
        dir.pop_back(); // no trailing '\' inside the quotes
        std::string cmd = "\"" + exe + "\" -d\"" + dir + "\" " + extra;
        STARTUPINFOA si = {sizeof si};
        started_ = CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi_);
    }
    ~Client()
    {
        if (!started_) return;
        if (WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(pi_.hProcess, 1); // it hung: the test has failed already
            WaitForSingleObject(pi_.hProcess, 5000);
        }
        CloseHandle(pi_.hProcess);
        CloseHandle(pi_.hThread);
    }
    bool started() const { return started_; }
    DWORD pid() const { return pi_.dwProcessId; }

    // The frame once it and its status window exist (0 after 30 s).
    HWND WaitForFrame()
    {
        for (int i = 0; i < 300; i++) {
            FrameSearch s = {pid(), nullptr};
            EnumWindows(FrameOfProcess, (LPARAM)&s);
            if (s.frame && StatusWindowOf(s.frame)) {
                Sleep(200); // let start-up finish its posted messages
                return s.frame;
            }
            if (WaitForSingleObject(pi_.hProcess, 100) == WAIT_OBJECT_0) return nullptr;
        }
        return nullptr;
    }
    static HWND MdiClientOf(HWND frame) { return FindWindowExA(frame, nullptr, "MDIClient", nullptr); }
    static HWND StatusWindowOf(HWND frame)
    {
        HWND mdi = MdiClientOf(frame);
        return mdi ? FindWindowExA(mdi, nullptr, ChildClassName(2), "Status") : nullptr;
    }
    // Waits for the process to end; true when it ended by itself in time.
    bool WaitForExit(DWORD ms = 20000)
    {
        return WaitForSingleObject(pi_.hProcess, ms) == WAIT_OBJECT_0;
    }
    DWORD ExitCode()
    {
        DWORD code = 0;
        GetExitCodeProcess(pi_.hProcess, &code);
        return code;
    }
    // The visible dialogs of the process (message boxes).
    DialogSearch Dialogs()
    {
        DialogSearch s = {pid(), 0, nullptr};
        EnumWindows(DialogsOfProcess, (LPARAM)&s);
        return s;
    }
    HWND WaitForDialog()
    {
        for (int i = 0; i < 100; i++) {
            DialogSearch s = Dialogs();
            if (s.count) return s.last;
            Sleep(100);
        }
        return nullptr;
    }
    ProcessResult Driver(const std::string &args)
    {
        return RunAndCapture("\"" + BuildFolder() + "tests\\e2e\\client_driver.exe\" --pid " +
                             std::to_string(pid()) + " " + args);
    }

private:
    const TempFolder &folder_;
    PROCESS_INFORMATION pi_ = {};
    bool started_ = false;
};

// A settings folder whose file says to close without the exit question.
void QuietClose(const TempFolder &folder)
{
    folder.write("ircclient.ini", std::string("[") + kSectionFrame + "]\r\n" + kKeyExitWithoutAsking + "=" + kWordOn +
                                      "\r\n");
}

std::string IniValue(const TempFolder &folder, const char *section, const char *key)
{
    char value[1000] = "";
    GetPrivateProfileStringA(section, key, "", value, sizeof value, folder.file("ircclient.ini").c_str());
    return value;
}

TEST(ClientProgram, FrameWithMdiClientAndStatusWindow)
{
    TempFolder folder;
    QuietClose(folder);
    Client client(folder);
    ASSERT_TRUE(client.started());
    HWND frame = client.WaitForFrame();
    ASSERT_NE(nullptr, frame);

    char cls[64] = "", title[300] = "";
    GetClassNameA(frame, cls, sizeof cls);
    GetWindowTextA(frame, title, sizeof title);
    EXPECT_STREQ(kFrameClassName, cls);
    EXPECT_EQ(0, strncmp(title, PROGRAM_TITLE, strlen(PROGRAM_TITLE))) << title;
    EXPECT_TRUE(IsWindowVisible(frame));
    EXPECT_NE(nullptr, GetMenu(frame));

    HWND mdi = Client::MdiClientOf(frame);
    ASSERT_NE(nullptr, mdi);
    HWND status = Client::StatusWindowOf(frame);
    ASSERT_NE(nullptr, status);
    EXPECT_EQ(mdi, GetParent(status));
    EXPECT_TRUE(GetWindowLongA(status, GWL_EXSTYLE) & WS_EX_MDICHILD);
    GetClassNameA(status, cls, sizeof cls);
    EXPECT_STREQ(ChildClassName(2), cls);

    ProcessResult found = client.Driver("find");
    EXPECT_EQ(0u, found.exitCode) << found.output;
    EXPECT_NE("(nil)", OutputValue(found.output, "status"));

    PostMessageA(frame, WM_CLOSE, 0, 0);
    EXPECT_TRUE(client.WaitForExit());
    EXPECT_EQ(0u, client.ExitCode());
}

TEST(ClientProgram, ExternalRequestsRunAndEvaluate)
{
    TempFolder folder;
    QuietClose(folder);
    Client client(folder);
    ASSERT_TRUE(client.started());
    HWND frame = client.WaitForFrame();
    ASSERT_NE(nullptr, frame);

    // 200 to the frame runs in the status window; wParam picks the line type.
    // Offline, text for the status window has no one to go to: answer 0;
    // a plain-text type never runs a command.
    ProcessResult r = client.Driver("run \"hello from outside\"");
    EXPECT_EQ("0", OutputValue(r.output, "answer")) << r.output;
    r = client.Driver("--wparam 2 run \"/exit\"");
    EXPECT_EQ("0", OutputValue(r.output, "answer")) << r.output;
    // 200 to a child window runs in that window's context.
    r = client.Driver("--window Status --wparam 6 run \"/exit\"");
    EXPECT_EQ("0", OutputValue(r.output, "answer")) << r.output;
    EXPECT_FALSE(client.WaitForExit(500));

    // 201 evaluates in place and answers with the text in the block.
    r = client.Driver("eval \"$empty x $+ y and $false\"");
    EXPECT_EQ("1", OutputValue(r.output, "answer")) << r.output;
    EXPECT_EQ("xy and $false", OutputValue(r.output, "text"));

    // Without a block: answer 0, nothing runs.
    r = client.Driver("--no-block run \"never seen\"");
    EXPECT_EQ("0", OutputValue(r.output, "answer")) << r.output;
    r = client.Driver("--no-block eval \"never seen\"");
    EXPECT_EQ("0", OutputValue(r.output, "answer")) << r.output;
    // An empty line answers 0 too.
    r = client.Driver("run \"\"");
    EXPECT_EQ("0", OutputValue(r.output, "answer")) << r.output;

    // A command from another program: exit closes the program.
    r = client.Driver("--wparam 5 run \"/exit\"");
    EXPECT_EQ("1", OutputValue(r.output, "answer")) << r.output;
    EXPECT_TRUE(client.WaitForExit());
}

TEST(ClientProgram, CloseSavesSettingsAndTheNextStartRestoresThem)
{
    TempFolder folder;
    QuietClose(folder);
    {
        Client client(folder);
        ASSERT_TRUE(client.started());
        HWND frame = client.WaitForFrame();
        ASSERT_NE(nullptr, frame);
        SetWindowPos(frame, nullptr, 60, 40, 700, 500, SWP_NOZORDER | SWP_NOACTIVATE);
        PostMessageA(frame, WM_CLOSE, 0, 0);
        ASSERT_TRUE(client.WaitForExit());
    }
    // The save-all step wrote the option vectors, the colour scheme and the
    // frame's placement.
    EXPECT_NE("", IniValue(folder, kSectionOptions, kOptionVectorKeys[0]));
    EXPECT_EQ("0,6,4,5,2,3,3,3,3,3,3,1,5,7,6,1,3,2,3,5,1,0,1,0,1,15",
              IniValue(folder, kSectionColours, kKeyColourScheme));
    EXPECT_EQ(0u, IniValue(folder, kSectionPlacements, kPlacementKeyMain).find("60,700,40,500,0"))
        << IniValue(folder, kSectionPlacements, kPlacementKeyMain);

    Client again(folder);
    ASSERT_TRUE(again.started());
    HWND frame = again.WaitForFrame();
    ASSERT_NE(nullptr, frame);
    RECT r;
    GetWindowRect(frame, &r);
    EXPECT_EQ(60, r.left);
    EXPECT_EQ(40, r.top);
    EXPECT_EQ(700, r.right - r.left);
    EXPECT_EQ(500, r.bottom - r.top);
    PostMessageA(frame, WM_CLOSE, 0, 0);
    EXPECT_TRUE(again.WaitForExit());
}

TEST(ClientProgram, ExitQuestionAndASecondCloseRequestDuringTheSequence)
{
    TempFolder folder; // no settings file: the exit question is asked
    Client client(folder);
    ASSERT_TRUE(client.started());
    HWND frame = client.WaitForFrame();
    ASSERT_NE(nullptr, frame);

    // No keeps everything running; the next close request asks again.
    PostMessageA(frame, WM_CLOSE, 0, 0);
    HWND box = client.WaitForDialog();
    ASSERT_NE(nullptr, box);
    char caption[100] = "";
    GetWindowTextA(box, caption, sizeof caption);
    EXPECT_STREQ(LoadResString(MSG_CLOSE_TITLE), caption);
    PostMessageA(box, WM_COMMAND, IDNO, 0);
    EXPECT_FALSE(client.WaitForExit(1500));
    EXPECT_TRUE(IsWindow(frame));

    PostMessageA(frame, WM_CLOSE, 0, 0);
    box = client.WaitForDialog();
    ASSERT_NE(nullptr, box);
    // A second request while the sequence runs (the question is open) is
    // ignored: it returns at once and asks nothing more.
    DWORD_PTR answer = 99;
    EXPECT_NE(0, SendMessageTimeoutA(frame, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer));
    EXPECT_EQ(0u, answer);
    Sleep(300);
    EXPECT_EQ(1, client.Dialogs().count);
    PostMessageA(box, WM_COMMAND, IDYES, 0);
    EXPECT_TRUE(client.WaitForExit());
    EXPECT_EQ(0u, client.ExitCode());
    EXPECT_NE("", IniValue(folder, kSectionOptions, kOptionVectorKeys[0]));
}

TEST(ClientProgram, UninstallSwitchOnlyAsAWholeArgument)
{
    TempFolder folder;
    QuietClose(folder);
    {
        // A link that merely contains the switch text starts the program.
        Client client(folder, "irc://host.example/-uninstall");
        ASSERT_TRUE(client.started());
        HWND frame = client.WaitForFrame();
        ASSERT_NE(nullptr, frame);
        PostMessageA(frame, WM_CLOSE, 0, 0);
        EXPECT_TRUE(client.WaitForExit());
    }
    // The switch itself runs only the uninstall and ends with 0, no window.
    Client uninstall(folder, "-nBob -uninstall");
    ASSERT_TRUE(uninstall.started());
    EXPECT_TRUE(uninstall.WaitForExit());
    EXPECT_EQ(0u, uninstall.ExitCode());
}

} // namespace
