// Window creation: every window type and subtype is made with its class and
// controls, the default size and cascade, the cut of a long name, a request
// made during another creation, and the layout codes.
#include "frame/window_create.h"

#include <gtest/gtest.h>

#include <string>

#include "dcc/dcc_standins.h"
#include "foundation/control_ids.h"
#include "foundation/program_paths.h"
#include "foundation/resource_strings.h"
#include "foundation/settings_schema.h"
#include "foundation/settings_store.h"
#include "frame/frame_standins.h"
#include "tests/frame/mdi_test_frame.h"
#include "tests/frame/window_buffer.h"

namespace {

// Returns the class name as a string, so it can be compared with ChildClassName by text. The
// buffer starts empty, so a failed GetClassNameA gives "" and the comparison fails cleanly.
std::string ClassOf(HWND w)
{
    char name[64] = "";
    GetClassNameA(w, name, sizeof name);
    return name;
}

TEST(CreateTypedWindow, EveryTypeWithItsClassAndControls)
{
    MdiTestFrame frame;
    // One row per kind of window. The three flags say which controls must exist, and a null single
    // means that kind has no single-instance handle to check.
    struct Case {
        const char *name;
        int type, subtype, classNumber;
        bool input, list, bar;
        HWND *single; // the single-instance handle it sets
    } cases[] = {
        {"Status", WT_STATUS, 0, CLASS_STATUS, true, false, true, &StatusWindow},
        {"#chan", WT_CHANNEL, 0, CLASS_CHANNEL, true, true, true, nullptr},
        {"bob", WT_PRIVATE, WS_QUERY, CLASS_QUERY, true, false, true, nullptr},
        {"msgs", WT_PRIVATE, WS_MESSAGE_WINDOW, CLASS_QUERY, true, false, true, &MessageWindow},
        {"=bob", WT_PRIVATE, WS_CHAT, CLASS_CHAT, true, false, true, nullptr},
        {"=srv", WT_PRIVATE, WS_FILE_SERVER, CLASS_FILE_SERVER, true, false, true, nullptr},
        {"a.txt", WT_TRANSFER, WS_SEND, CLASS_SEND, false, false, false, nullptr},
        {"b.txt", WT_TRANSFER, WS_RECEIVE, CLASS_RECEIVE, false, false, false, nullptr},
        {"list", WT_CHANNEL_LIST, 0, CLASS_CHANNEL_LIST, false, true, false, &ChannelListWindow},
        {"finger", WT_FINGER, 0, CLASS_FINGER, false, false, true, &FingerWindow},
        {"urls", WT_URL_LIST, 0, CLASS_URL_LIST, false, true, false, &UrlListWindow},
        {"notify", WT_NOTIFY_LIST, 0, CLASS_NOTIFY_LIST, false, true, false, &NotifyListWindow},
        {"links", WT_LINKS, 0, CLASS_LINKS, false, true, true, &LinksWindow},
        {"@text", WT_CUSTOM, WS_CUSTOM_TEXT, CLASS_CUSTOM, false, false, false, nullptr},
    };
    // The loop closes none of the windows it makes, so each row is created beside the earlier
    // ones, and MessageWindow is still valid for the check after the loop.
    for (const Case &c : cases) {
        HWND w = CreateTypedWindow(c.name, c.type, c.subtype, 0);
        // ASSERT rather than EXPECT, because the lines below use the window and dereference its
        // record.
        ASSERT_NE(nullptr, w) << c.name;
        WindowRecord *r = FindWindowRecord(w);
        ASSERT_NE(nullptr, r) << c.name;
        EXPECT_STREQ(c.name, r->name);
        EXPECT_EQ(c.type, r->type) << c.name;
        EXPECT_EQ(c.subtype, r->subtype) << c.name;
        EXPECT_EQ(ChildClassName(c.classNumber), ClassOf(w)) << c.name;
        EXPECT_EQ(1, IsMdiChild(w)) << c.name;
        // Comparing the flag with "handle is not null" fails both for a missing control and for
        // one that the kind should not have.
        EXPECT_EQ(c.input, r->inputBox != nullptr) << c.name;
        EXPECT_EQ(c.list, r->sideList != nullptr) << c.name;
        EXPECT_EQ(c.bar, r->scrollBar != nullptr) << c.name;
        if (r->inputBox) {
            EXPECT_EQ(IDC_INPUT_BOX, GetDlgCtrlID(r->inputBox));
            EXPECT_NE(nullptr, r->inputBoxProc) << c.name; // the wheel subclass is in place
        }
        if (r->sideList) EXPECT_EQ(IDC_SIDE_LIST, GetDlgCtrlID(r->sideList));
        if (r->scrollBar) EXPECT_EQ(IDC_TEXT_SCROLL_BAR, GetDlgCtrlID(r->scrollBar));
        if (c.single) EXPECT_EQ(w, *c.single) << c.name;
        EXPECT_GT(r->lineHeight, 0) << c.name;
    }
    // The single-message window got the private-message prefix in its input.
    char text[32];
    GetWindowTextA(FindWindowRecord(MessageWindow)->inputBox, text, sizeof text);
    EXPECT_STREQ(PrivateMessagePrefix, text);
    // Custom windows with a list only, and with a side list.
    ResetCustomWindowRequest();
    // The creation request is a global that outlives a single creation, so it is reset before its
    // fields are set. The subtype passed below is 0; listKind 1 is what makes the record end up as
    // WS_CUSTOM_LIST.
    CustomWindowRequest.listKind = 1;
    HWND listOnly = CreateTypedWindow("@list", WT_CUSTOM, 0, 0);
    ASSERT_NE(nullptr, listOnly);
    EXPECT_EQ(WS_CUSTOM_LIST, FindWindowRecord(listOnly)->subtype);
    EXPECT_NE(nullptr, FindWindowRecord(listOnly)->sideList);
    ResetCustomWindowRequest();
    // listKind 2 puts the list beside the text, so this window can have an input box and a scroll
    // bar as well.
    CustomWindowRequest.listKind = 2;
    CustomWindowRequest.inputLines = 1;
    CustomWindowRequest.scrollBar = 1;
    HWND side = CreateTypedWindow("@side", WT_CUSTOM, 0, 0);
    WindowRecord *rs = FindWindowRecord(side);
    ASSERT_NE(nullptr, rs);
    EXPECT_TRUE(rs->sideList && rs->scrollBar && rs->inputBox);

    // The records sit in creation order, the status window first.
    EXPECT_EQ(StatusWindow, WindowList->window);
}

// Neither channel has a stored placement, so size and position come from the defaults. The
// expected numbers are the bare size formulas, with no left or top added: 300 + 450 = 750 and 300
// + 150 = 450.
TEST(CreateTypedWindow, DefaultSizeOfTheMdiClientAndCascade)
{
    MdiTestFrame frame;
    HWND first = CreateTypedWindow("#one", WT_CHANNEL, 0, 0);
    HWND second = CreateTypedWindow("#two", WT_CHANNEL, 0, 0);
    ASSERT_TRUE(first && second);
    // Both windows are put in their normal state first; a maximised or minimised rectangle would
    // say nothing about the default size or the cascade.
    ShowWindow(first, SW_RESTORE);
    ShowWindow(second, SW_RESTORE);
    RECT a, b;
    GetWindowRectInClient(first, &a);
    GetWindowRectInClient(second, &b);
    EXPECT_EQ(750, a.right); // 900 / 3 + 900 / 2
    EXPECT_EQ(450, a.bottom); // 600 / 2 + 600 / 4
    // The cascade step comes from the system metrics, so it varies between machines and is
    // computed here. A caption of 23 and a frame of 4 would give 25.
    int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME) - 2;
    EXPECT_EQ(b.left - a.left, step);
    EXPECT_EQ(b.top - a.top, step);
}

// The point that OccupiedAt reports as taken. It is held in globals because the callback receives
// only x and y; -1, -1 matches none of the cascade points, and the test puts it back when done.
int gOccupiedX = -1, gOccupiedY = -1;
int OccupiedAt(int x, int y) { return x == gOccupiedX && y == gOccupiedY; }

// Each case sets CascadeCounter itself, because the counter is shared with real window creation.
// The position is the raised counter times the step: from 0 it becomes 1 and gives 20, then 2 and
// gives 40.
TEST(CascadePosition, StepsRestartsAndTheEdge)
{
    RECT area = {0, 0, 900, 600};
    int x, y;
    CascadeCounter = 0;
    CascadePosition(area, 750, 450, 20, &x, &y, nullptr);
    EXPECT_EQ(20, x);
    EXPECT_EQ(20, y);
    CascadePosition(area, 750, 450, 20, &x, &y, nullptr);
    EXPECT_EQ(40, x);
    EXPECT_EQ(40, y);
    // Running off the right edge restarts at the first step.
    CascadeCounter = 7; // next would be 160: 160 + 750 reaches 900
    // The eighth step gives 160 + 750 = 910, past the right edge at 900. The restart gives 20 +
    // 750 = 770, which fits, and leaves the counter at 1 so the cascade goes on from there.
    CascadePosition(area, 750, 450, 20, &x, &y, nullptr);
    EXPECT_EQ(20, x);
    EXPECT_EQ(1, CascadeCounter);
    // A window that never fits is put against the right edge after 10 tries.
    CascadeCounter = 0;
    // Even the first step fails here, since 20 + 890 = 910. So x becomes 900 - 890 = 10, while y
    // keeps the first step, 20.
    CascadePosition(area, 890, 100, 20, &x, &y, nullptr);
    EXPECT_EQ(10, x);
    EXPECT_EQ(20, y);
    // A window already at the point restarts the cascade.
    CascadeCounter = 2;
    // From 2 the next point is 3 * 20 = 60, which is now marked as taken. A window of 100 by 100
    // would fit there, so only the callback can cause the restart.
    gOccupiedX = gOccupiedY = 60;
    CascadePosition(area, 100, 100, 20, &x, &y, OccupiedAt);
    EXPECT_EQ(20, x);
    gOccupiedX = gOccupiedY = -1;
}

// Of 300 characters 250 are kept and the mark is added; the total of 253 means the mark is three
// characters long.
TEST(CreateTypedWindow, ALongNameIsCutWithTheMark)
{
    MdiTestFrame frame;
    std::string name(300, 'n');
    HWND w = CreateTypedWindow(name.c_str(), WT_CUSTOM, 0, 0);
    ASSERT_NE(nullptr, w);
    std::string kept = FindWindowRecord(w)->name;
    EXPECT_EQ(std::string(250, 'n') + kNameContinuationMark, kept);
    EXPECT_EQ(253u, kept.size());
}

// A creation request made while another window is being created.
HWND gNestedResult = (HWND)1;
// Starts at -1 so that the expected 0 also proves that the hook made its nested request.
int gRecordsDuringNested = -1;
// Windows calls this hook from inside CreateWindow, before the outer window is finished, which is
// how the nested request gets its timing. The value 1 in gNestedResult means "not tried yet".
LRESULT CALLBACK NestingHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND && gNestedResult == (HWND)1) {
        // Cleared before the nested call, so that windows created from here on do not make the
        // hook try again.
        gNestedResult = nullptr;
        // Counting before and after gives only the change made by the nested call; records already
        // linked for the status and outer windows drop out.
        int before = 0;
        for (WindowRecord *r = WindowList; r; r = r->next) ++before;
        gNestedResult = CreateTypedWindow("#nested", WT_CHANNEL, 0, 0);
        int after = 0;
        for (WindowRecord *r = WindowList; r; r = r->next) ++after;
        gRecordsDuringNested = after - before;
    }
    // A nonzero result for HCBT_CREATEWND would stop the window from being created, so the next
    // hook's answer is passed on unchanged.
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The status window is made before the hook is set, so it is not the outer window of the test and
// is there to receive the failure message.
TEST(CreateTypedWindow, ARequestDuringACreationFailsAndLeavesNoRecord)
{
    MdiTestFrame frame;
    HWND status = CreateTypedWindow("Status", WT_STATUS, 0, 0);
    ASSERT_NE(nullptr, status);
    // Bound to the current thread only, which is why no module handle is needed.
    HHOOK hook = SetWindowsHookExA(WH_CBT, NestingHook, nullptr, GetCurrentThreadId());
    HWND outer = CreateTypedWindow("#outer", WT_CHANNEL, 0, 0);
    UnhookWindowsHookEx(hook);
    EXPECT_NE(nullptr, outer);
    EXPECT_EQ(nullptr, gNestedResult);
    EXPECT_EQ(0, gRecordsDuringNested);
    EXPECT_EQ(nullptr, FindWindowRecordByName("#nested"));
    EXPECT_EQ(LoadResString(MSG_WINDOW_CREATE_FAILED), NewestLine(StatusWindow)); // message 6131
}

TEST(CreateTypedWindow, FailedTransferControlsLeaveNoRecord)
{
    MdiTestFrame frame;
    StandinTransferControlsResult = 0;
    HWND w = CreateTypedWindow("x.bin", WT_TRANSFER, WS_SEND, 0);
    StandinTransferControlsResult = 1;
    EXPECT_EQ(nullptr, w);
    EXPECT_EQ(nullptr, WindowList);
}

TEST(CreateTypedWindow, BackgroundTransfersOpenMinimisedAtTheBottom)
{
    MdiTestFrame frame;
    HWND w = CreateTypedWindow("y.bin", WT_TRANSFER, WS_RECEIVE, 1);
    ASSERT_NE(nullptr, w);
    EXPECT_TRUE(IsIconic(w));
    // The second way to a minimised transfer: the last argument is 0, and this global asks for it
    // instead. Creation uses the request up, so it applies to one window.
    PendingMinimisedTransfer = 1;
    HWND v = CreateTypedWindow("z.bin", WT_TRANSFER, WS_SEND, 0);
    EXPECT_TRUE(IsIconic(v));
    EXPECT_EQ(0, PendingMinimisedTransfer);
}

// The values must be stored before the windows are made, as creation reads them. "#other" has no
// entry of its own and falls back to the one for all channels.
TEST(CreateTypedWindow, StoredPlacementIsUsed)
{
    MdiTestFrame frame;
    IniWriteString(kSectionPlacements, "#placed", "33,420,44,310,0,1,0", SettingsPath);
    IniWriteString(kSectionPlacements, kPlacementKeyAllChannels, "55,500,66,320,0,1,0", SettingsPath);
    HWND placed = CreateTypedWindow("#placed", WT_CHANNEL, 0, 0);
    HWND other = CreateTypedWindow("#other", WT_CHANNEL, 0, 0);
    RECT a, b;
    GetWindowRectInClient(placed, &a);
    GetWindowRectInClient(other, &b);
    EXPECT_EQ(33, a.left);
    EXPECT_EQ(44, a.top);
    EXPECT_EQ(420, a.right);
    EXPECT_EQ(55, b.left); // the default of all channels
    EXPECT_EQ(500, b.right);
    // A stored maximised state opens maximised; a desktop value opens on the desktop.
    IniWriteString(kSectionPlacements, "#big", "10,300,10,200,2,1,0", SettingsPath);
    // Differs from "#big" in the fifth number, 0 instead of 2 for maximised, and in the sixth,
    // where 0 puts the window on the desktop and 1 keeps it in the frame.
    IniWriteString(kSectionPlacements, "#desk", "10,300,10,200,0,0,0", SettingsPath);
    EXPECT_TRUE(IsZoomed(CreateTypedWindow("#big", WT_CHANNEL, 0, 0)));
    EXPECT_EQ(0, IsMdiChild(CreateTypedWindow("#desk", WT_CHANNEL, 0, 0)));
}

} // namespace
