// Window records and lookup: start values, lookup by handle and by name (the
// older of two names that differ in case), liveness, the scroll bar range,
// the text area beside a member list on either side or none, and
// activation of an MDI child while a desktop window is active.
#include "frame/window_list.h"

#include <gtest/gtest.h>

#include "frame/child_messages.h"
#include "frame/frame_standins.h"
#include "tests/frame/mdi_test_frame.h"

namespace {

TEST(WindowRecord, StartValuesAndLinking)
{
    WindowRecord *r = NewWindowRecord(0);
    ASSERT_NE(nullptr, r);
    EXPECT_EQ(-1, r->logHandle);
    EXPECT_EQ(1, r->markerSeen);
    EXPECT_EQ(2, r->timeStampMode);
    EXPECT_EQ(2, r->lineSpacing);
    EXPECT_EQ(2, r->speakChoice);
    EXPECT_EQ(1, r->visibleFlag);
    EXPECT_EQ(8, r->tabStops[0]);
    EXPECT_EQ(400, r->tabStops[49]);
    EXPECT_EQ(-1, r->textArea.top);
    EXPECT_STREQ("Fixedsys", r->fontFace);
    EXPECT_EQ(12, r->fontSize);
    EXPECT_EQ(400, r->fontWeight);
    EXPECT_EQ(0, IsWindowRecordAlive(r)); // not linked
    FreeWindowRecord(r);

    WindowRecord *a = NewWindowRecord(1), *b = NewWindowRecord(1);
    EXPECT_EQ(a, WindowList);
    EXPECT_EQ(b, a->next);
    EXPECT_EQ(1, IsWindowRecordAlive(b));
    FreeWindowRecord(a);
    EXPECT_EQ(b, WindowList);
    EXPECT_EQ(0, IsWindowRecordAlive(a));
    FreeWindowRecord(b);
    EXPECT_EQ(nullptr, WindowList);
    EXPECT_EQ(0, IsWindowRecordAlive(nullptr));
    FreeWindowRecord(nullptr);
}

TEST(WindowLookup, ByHandleAndByNameTheOlderOne)
{
    MdiTestFrame frame;
    HWND older = CreateTypedWindow("#Chan", WT_CHANNEL, 0, 0);
    HWND newer = CreateTypedWindow("#chan", WT_CHANNEL, 0, 0);
    ASSERT_TRUE(older && newer);
    EXPECT_EQ(older, FindWindowRecordByName("#CHAN")->window);
    EXPECT_EQ(older, FindWindowRecordByName("#chan")->window);
    EXPECT_EQ(newer, FindWindowRecord(newer)->window);
    EXPECT_EQ(nullptr, FindWindowRecord(nullptr));
    EXPECT_EQ(nullptr, FindWindowRecordByName(""));
    EXPECT_EQ(nullptr, FindWindowRecordByName(nullptr));
    EXPECT_EQ(nullptr, FindWindowRecordByName("#other"));

    // A record without a window, or with an empty name, is never found.
    WindowRecord *bare = NewWindowRecord(1);
    CopyText(bare->name, "#bare");
    EXPECT_EQ(nullptr, FindWindowRecordByName("#bare"));
    FreeWindowRecord(bare);

    EXPECT_EQ(1, IsMdiChild(older));
    EXPECT_EQ(0, IsMdiChild(MainWindow));
}

TEST(WindowScrollBar, RangeFollowsTheLineCount)
{
    MdiTestFrame frame;
    HWND w = CreateTypedWindow("Status", WT_STATUS, 0, 0);
    WindowRecord *r = FindWindowRecord(w);
    ASSERT_NE(nullptr, r->scrollBar);
    struct Case {
        int lines, last;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {10, 9}};
    for (const Case &c : cases) {
        r->lineCount = c.lines;
        UpdateWindowScrollBar(r, 1);
        int low = -5, high = -5;
        GetScrollRange(r->scrollBar, SB_CTL, &low, &high);
        EXPECT_EQ(0, low) << c.lines;
        EXPECT_EQ(c.last, high) << c.lines;
        EXPECT_EQ(c.last, r->scrollPosition) << c.lines; // mode 1: at the end
    }
    // Mode 0 keeps the position, but not beyond the last.
    r->lineCount = 10;
    UpdateWindowScrollBar(r, 1);
    r->scrollPosition = 4;
    UpdateWindowScrollBar(r, 0);
    EXPECT_EQ(4, r->scrollPosition);
    r->lineCount = 3;
    UpdateWindowScrollBar(r, 0);
    EXPECT_EQ(2, r->scrollPosition);
    EXPECT_EQ(2, GetScrollPos(r->scrollBar, SB_CTL));
}

// The client-coordinate rectangle of a control.
RECT ControlRect(HWND window, HWND control)
{
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, window, (POINT *)&r, 2);
    return r;
}

TEST(WindowTextArea, BesideTheMemberList)
{
    MdiTestFrame frame;
    for (int side : {0, 1, 2}) {
        OptionSetting(OPT_MEMBER_LIST_DEFAULT) = side; // no channel has its own side stored
        HWND w = CreateTypedWindow(side == 0 ? "#right" : side == 1 ? "#left" : "#none", WT_CHANNEL, 0, 0);
        ASSERT_NE(nullptr, w);
        ShowWindow(w, SW_RESTORE);
        MoveWindow(w, 0, 0, 600, 400, TRUE);
        WindowRecord *r = FindWindowRecord(w);
        RECT area;
        ASSERT_EQ(r, GetWindowClientRect(w, &area, 1));
        RECT client;
        GetClientRect(w, &client);
        RECT bar = ControlRect(w, r->scrollBar), input = ControlRect(w, r->inputBox);
        EXPECT_EQ(bar.left, area.right) << side;    // the text reaches the scroll bar
        EXPECT_EQ(input.top, area.bottom) << side;  // and stops at the input box
        EXPECT_EQ(0, area.top);
        if (side == 0) {
            RECT list = ControlRect(w, r->sideList);
            EXPECT_EQ(0, area.left);
            EXPECT_EQ(client.right, list.right);
            EXPECT_LE(bar.right, list.left);
        } else if (side == 1) {
            RECT list = ControlRect(w, r->sideList);
            EXPECT_EQ(r->sideListWidth, area.left);
            EXPECT_EQ(0, list.left);
            EXPECT_EQ(r->sideListWidth, list.right);
            EXPECT_EQ(r->sideListWidth, input.left); // the input box starts at the list's edge
            EXPECT_EQ(client.right, bar.right);
        } else {
            EXPECT_EQ(0, area.left);
            EXPECT_EQ(client.right, bar.right);
            EXPECT_FALSE(IsWindowVisible(r->sideList));
            EXPECT_FALSE(IsWindowEnabled(r->sideList));
        }
    }
    OptionSetting(OPT_MEMBER_LIST_DEFAULT) = 0;
}

TEST(WindowActivation, AnMdiChildWhileADesktopWindowIsActiveIsOnlyRaised)
{
    MdiTestFrame frame;
    HWND child = CreateTypedWindow("#raise", WT_CHANNEL, 0, 0);
    ResetCustomWindowRequest();
    CustomWindowRequest.desktop = 1;
    HWND desktop = CreateTypedWindow("@desk", WT_CUSTOM, 0, 0);
    ASSERT_TRUE(child && desktop);
    ASSERT_EQ(0, IsMdiChild(desktop));
    ActiveChild = desktop;
    ActivateChildWindow(child);
    EXPECT_EQ(desktop, ActiveChild);
    // A minimised window is left alone.
    ShowWindow(child, SW_MINIMIZE);
    ActiveChild = nullptr;
    ActivateChildWindow(child);
    EXPECT_EQ(nullptr, ActiveChild);
    // Restoring brings it back and activates it.
    RestoreAndActivateWindow(child, 0);
    EXPECT_FALSE(IsIconic(child));
}

TEST(FocusChildWindow, ClearsActivityAndPostsTheFocusEvent)
{
    MdiTestFrame frame;
    HWND w = CreateTypedWindow("#focus", WT_CHANNEL, 0, 0);
    WindowRecord *r = FindWindowRecord(w);
    PumpMessages();
    r->activityLevel = 2;
    ForgetFocusedWindow();
    FocusChildWindow(w);
    EXPECT_EQ(0, r->activityLevel);
    EXPECT_EQ(w, ActiveChild);
    EXPECT_EQ(10, HelpContext);
    EXPECT_EQ(w, FocusEventWindow);
    MSG msg;
    EXPECT_TRUE(PeekMessageA(&msg, w, ChildMessage(CM_FOCUS_EVENT), ChildMessage(CM_FOCUS_EVENT), PM_NOREMOVE));
}

} // namespace
