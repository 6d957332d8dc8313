/*
 * Runs the window helpers against real Win32 windows and controls and reads the results back
 * through the Win32 API or the window's line buffer. Most helpers take their input from globals
 * such as StatusWindow, MainWindow, CurrentNick and the option table, so a test sets those first,
 * calls the helper and then compares. The windows live only as long as their test, so a test that
 * points StatusWindow or MainWindow at one sets the global back to null at the end. The first
 * dialog placement checks depend on this, because they expect MainWindow to be null.
 */
#include "foundation/window_helpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "chrome/chrome_standins.h"
#include "foundation/bounded_text.h"
#include "foundation/general_settings.h"
#include "foundation/option_vectors.h"
#include "foundation/program_version.h"
#include "foundation/resource_strings.h"
#include "frame/colours.h"
#include "frame/frame_standins.h"
#include "frame/startup.h"
#include "frame/window_list.h"
#include "irc/irc_standins.h"
#include "tests/frame/window_buffer.h"

namespace {
// A plain top-level window that goes with the test.
class TestWindow {
public:
    // The default style has neither caption nor border, so the window rectangle is exactly the
    // size asked for, which the placement tests count on.
    TestWindow(int x, int y, int width, int height, DWORD style = WS_POPUP | WS_VISIBLE)
    {
        window_ = CreateWindowExA(0, "STATIC", "", style, x, y, width, height, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    }
    // Destroying a window also destroys its children, so a list box created inside needs no
    // cleanup of its own.
    ~TestWindow() { DestroyWindow(window_); }
    HWND get() const { return window_; }

private:
    HWND window_;
};

std::string WindowText(HWND window)
{
    char text[1000] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// The work area leaves out the taskbar and need not start at 0,0, so expected positions have to
// add its left and top.
RECT WorkArea()
{
    RECT area;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}
}

TEST(GetEditClassKind, PlainAndRichEditClasses)
{
    EXPECT_EQ(GetEditClassKind("Edit"), 1);
    EXPECT_EQ(GetEditClassKind("EDIT"), 1);
    EXPECT_EQ(GetEditClassKind("Button"), 0);
    EXPECT_EQ(GetEditClassKind(nullptr), 0);
    // The library handle is a global shared with other code, so it is saved here and put back
    // after both states have been tried.
    HMODULE saved = RichEditLibrary;
    RichEditLibrary = nullptr;
    EXPECT_EQ(GetEditClassKind("richedit"), 0); // rich edit not available
    // The test program's own module handle serves as a non-null value; that alone turns the answer
    // for "richedit" from 0 into 2.
    RichEditLibrary = GetModuleHandleA(nullptr);
    EXPECT_EQ(GetEditClassKind("RICHEDIT"), 2);
    // A longer class name that merely begins with "richedit" does not count, even while the
    // library handle is set.
    EXPECT_EQ(GetEditClassKind("RichEdit20A"), 0);
    RichEditLibrary = saved;
}

TEST(GetOsVersionText, AShortKnownName)
{
    char text[16];
    // The answer depends on the machine running the test, so any name from the list is accepted.
    std::string name = GetOsVersionText(text);
    const char *known[] = {"3.1", "95", "98", "ME", "NT", "2K", "XP"};
    bool found = false;
    for (const char *k : known) found = found || name == k;
    EXPECT_TRUE(found) << name;
}

TEST(ListBox, FindTextCutsAtDelimitersAndSelectMovesTheCaret)
{
    TestWindow dialog(0, 0, 300, 300);
    // Extended selection lets several items be selected and makes LB_GETSELCOUNT valid. Without
    // LBS_SORT the items keep the order of adding, so their indexes are 0 to 3.
    HWND list = CreateWindowExA(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_EXTENDEDSEL, 0, 0, 200, 200,
                                dialog.get(), (HMENU)10, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(list, nullptr);
    for (const char *item : {"alpha!a@b.c", "Beta", "gamma x", "beta"})
        SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)item);
    EXPECT_EQ(ListBoxFindText(dialog.get(), 10, "ALPHA", "!@"), 0);
    EXPECT_EQ(ListBoxFindText(dialog.get(), 10, "beta", "!"), 1); // the first equal item
    EXPECT_EQ(ListBoxFindText(dialog.get(), 10, "gamma", " "), 2);
    // With no delimiters the whole item "gamma x" is compared, so "gamma" alone is not found.
    EXPECT_EQ(ListBoxFindText(dialog.get(), 10, "gamma", ""), -1);
    EXPECT_EQ(ListBoxFindText(dialog.get(), 10, "delta", "!"), -1);
    // No control has the id 99, which gives the same -1 as a missing text.
    EXPECT_EQ(ListBoxFindText(dialog.get(), 99, "alpha", "!"), -1);

    EXPECT_EQ(ListBoxSelect(dialog.get(), 10, 1, 1, 0), 1);
    // With the last argument 0 the earlier selection of item 1 stays, so two items are selected
    // and the caret is on 3.
    EXPECT_EQ(ListBoxSelect(dialog.get(), 10, 3, 1, 0), 3);
    EXPECT_EQ(SendMessageA(list, LB_GETSELCOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessageA(list, LB_GETCARETINDEX, 0, 0), 3);
    ListBoxSelect(dialog.get(), 10, 2, 1, 1); // clear first: only item 2 stays
    EXPECT_EQ(SendMessageA(list, LB_GETSELCOUNT, 0, 0), 1);
    EXPECT_GT(SendMessageA(list, LB_GETSEL, 2, 0), 0);
    EXPECT_EQ(SendMessageA(list, LB_GETCARETINDEX, 0, 0), 2);
    // A third value of 0 deselects the item instead of selecting it.
    ListBoxSelect(dialog.get(), 10, 2, 0, 0);
    EXPECT_EQ(SendMessageA(list, LB_GETSELCOUNT, 0, 0), 0);
    EXPECT_EQ(ListBoxSelect(dialog.get(), 10, -1, 1, 0), -1); // all items, caret unchanged
    EXPECT_EQ(SendMessageA(list, LB_GETSELCOUNT, 0, 0), 4);
}

TEST(RequireLocalAddress, NoticeByKindOrLookup)
{
    TestWindow status(0, 0, 100, 100);
    BufferedWindow buffered(WT_STATUS, status.get());
    StatusWindow = status.get();
    SeparatorText[0] = 0; // no separator lines around the notices
    LocalAddressNumber = 0;
    LocalLookupFlag = 0;
    char expected[kValueBuffer];
    struct { int kind; int message; } cases[] = {
        {0, MSG_NO_LOCAL_ADDRESS}, {1, MSG_NO_LOCAL_ADDRESS_SEND}, {2, MSG_NO_LOCAL_ADDRESS_CHAT}};
    for (const auto &c : cases) {
        EXPECT_EQ(RequireLocalAddress(c.kind), 0);
        EXPECT_EQ(NewestLine(status.get()), LoadResString(c.message, expected)) << c.kind;
        // The first node's prev is the last node, so this reaches the newest line without walking
        // the list.
        EXPECT_EQ(buffered.record()->lineList->prev->value, NoticeColour);
    }
    // While a lookup is running its notice replaces the one chosen by kind: kind 2 printed the
    // chat message a moment ago.
    LocalLookupFlag = 1;
    EXPECT_EQ(RequireLocalAddress(2), 0);
    EXPECT_EQ(NewestLine(status.get()), LoadResString(MSG_LOCAL_LOOKUP_RUNNING, expected));
    size_t lines = BufferLines(status.get()).size();
    EXPECT_EQ(RequireLocalAddress(3), 0); // another kind: no notice
    EXPECT_EQ(BufferLines(status.get()).size(), lines);
    LocalLookupFlag = 0;
    LocalAddressNumber = 0x7F000001;
    // With a non-zero address the result is 1 and no line is added, although kind 1 printed a
    // notice before.
    EXPECT_EQ(RequireLocalAddress(1), 1);
    EXPECT_EQ(BufferLines(status.get()).size(), lines);
    LocalAddressNumber = 0;
    StatusWindow = nullptr;
}

TEST(UpdateStatusCaption, ConnectedPartsAndTheOfflineText)
{
    TestWindow status(0, 0, 100, 100);
    StatusWindow = status.get();
    ServerConnectedFlag = 0;
    UpdateStatusCaption(1);
    EXPECT_EQ(WindowText(status.get()), "Status: not connected");

    ServerConnectedFlag = 1;
    ServerSocket = (SOCKET)7; // connected means a socket too; never used here
    CopyText(CurrentNick, "me");
    // Network, host and away state are emptied so that each optional part drops out and only the
    // nickname is left.
    NetworkName[0] = 0;
    TargetHost[0] = 0;
    OwnAwayFlag = 0;
    ResetOptionsToDefaults();
    UpdateStatusCaption(1);
    EXPECT_EQ(WindowText(status.get()), "Status: me");
    // The argument 0 hides the nickname even though CurrentNick still holds "me".
    UpdateStatusCaption(0);
    EXPECT_EQ(WindowText(status.get()), "Status: (no nick)");

    CopyText(NetworkName, "Net");
    OwnAwayFlag = 1;
    CopyText(TargetHost, "irc.example.org");
    ServerPort = 6667;
    // One hour and five minutes appear as [1:05], with the minutes padded to two digits.
    OptionSetting(OPT_ONLINE_TIMER_SHOWN) = 1;
    OptionSetting(OPT_ONLINE_HOURS) = 1;
    OptionSetting(OPT_ONLINE_MINUTES) = 5;
    UpdateStatusCaption(1);
    EXPECT_EQ(WindowText(status.get()), "Status: me [Net] (away) on irc.example.org (6667) [1:05]");

    ServerConnectedFlag = 0;
    ServerSocket = INVALID_SOCKET;
    OwnAwayFlag = 0;
    ResetOptionsToDefaults();
    StatusWindow = nullptr;
}

TEST(UpdateMainTitle, ProgramTitleAndTitleTextSetOnlyWhenChanged)
{
    TestWindow main(0, 0, 100, 100);
    MainWindow = main.get();
    char saved[sizeof TitleText];
    CopyText(saved, TitleText);
    TitleText[0] = 0;
    char title[kLineBuffer];
    UpdateMainTitle(title, nullptr);
    EXPECT_STREQ(title, PROGRAM_TITLE);
    EXPECT_EQ(WindowText(main.get()), PROGRAM_TITLE);

    // The literals are split because a hex escape takes every hex digit that follows: "\x02away"
    // would swallow the "a" and "\x034" the 4. The 4 is the colour number and disappears together
    // with its code.
    CopyText(TitleText, "\x02" "away\x02 for \x03" "4lunch");
    // The counter may already have been raised by earlier tests, so only the difference is
    // checked.
    int trayCalls = StandinTrayCommandCount;
    UpdateMainTitle();
    EXPECT_EQ(WindowText(main.get()), std::string(PROGRAM_TITLE) + " - away for lunch");
    EXPECT_EQ(StandinTrayCommandCount, trayCalls + 1);
    EXPECT_EQ(StandinTrayLastCommand, 7);
    UpdateMainTitle(); // unchanged: neither the caption nor the tray tip is touched
    EXPECT_EQ(StandinTrayCommandCount, trayCalls + 1);

    CopyText(TitleText, saved);
    MainWindow = nullptr;
}

TEST(PositionDialog, ALargeDialogEndsTwoPixelsInsideTheWorkArea)
{
    RECT area = WorkArea();
    // The dialog is 500 pixels too large each way. Plain centring would put it 250 pixels outside
    // the left and top edges; the result must be 2 pixels inside them instead.
    TestWindow dialog(0, 0, area.right - area.left + 500, area.bottom - area.top + 500);
    PositionDialog(dialog.get(), 0);
    RECT r;
    GetWindowRect(dialog.get(), &r);
    EXPECT_EQ(r.left, area.left + 2);
    EXPECT_EQ(r.top, area.top + 2);
}

TEST(PositionDialog, CentresOnTheDesktopOrSitsAtTheMainWindowsOffset)
{
    RECT area = WorkArea();
    TestWindow dialog(0, 0, 200, 100);
    PositionDialog(dialog.get(), 0); // no main window: the desktop's work area
    RECT r;
    GetWindowRect(dialog.get(), &r);
    // On a work area from 0 to 1920, for example, the left edge is (1920 - 200) / 2 = 860.
    EXPECT_EQ(r.left, area.left + (area.right - area.left - 200) / 2);
    EXPECT_EQ(r.top, area.top + (area.bottom - area.top - 100) / 2);
    EXPECT_EQ(r.right - r.left, 200); // the size stays

    TestWindow main(100, 80, 600, 400, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    MainWindow = main.get();
    // The argument 1 places the dialog relative to the main window instead of centring it.
    PositionDialog(dialog.get(), 1);
    GetWindowRect(dialog.get(), &r);
    // The offset is built from system metrics. A frame of 4 and a caption button of 18 give 8 + 18
    // + 2 + 1 = 29.
    int xo = 2 * GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXSIZE) + GetSystemMetrics(SM_CXFRAME) / 2 + 1;
    // The menu height is part of the sum even though this main window has no menu.
    int yo = 2 * GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU) +
             GetSystemMetrics(SM_CYFRAME) / 2 + 1;
    RECT m;
    GetWindowRect(main.get(), &m);
    EXPECT_EQ(r.left, m.left + xo);
    EXPECT_EQ(r.top, m.top + yo);
    MainWindow = nullptr;
}
