// The child window procedure: channel-list order by users and by topic,
// type-ahead, the child classes, scrolling the text area, keys forwarded
// from the input box, submitting on a line break, and the caption roll-up.
#include "frame/child_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/dialogs_standins.h"
#include "foundation/control_ids.h"
#include "foundation/option_vectors.h"
#include "foundation/string_list.h"
#include "frame/child_messages.h"
#include "frame/frame_standins.h"
#include "script/script_standins.h"
#include "tests/frame/mdi_test_frame.h"

namespace {

// The lines the input line hands to RunScriptLine, with their line types.
std::vector<std::string> RunLines;
int RecordRunLine(HWND, const char *text, int lineType)
{
    RunLines.push_back(std::string(text) + "|" + std::to_string(lineType));
    return 1;
}
struct RecordRuns {
    RecordRuns()
    {
        RunLines.clear();
        StandinRunScriptLineHook = RecordRunLine;
    }
    ~RecordRuns() { StandinRunScriptLineHook = nullptr; }
};

TEST(ChannelListOrder, ByUsers)
{
    EXPECT_EQ(-1, CompareChannelListItems("#a\t12\ttopic", "#b\t7\ttopic", 1)); // more users first
    EXPECT_EQ(1, CompareChannelListItems("#a\t7\t", "#b\t12\t", 1));
    EXPECT_EQ(-1, CompareChannelListItems("#Alpha\t5\tx", "#beta\t5\tx", 1)); // equal: by the text
    EXPECT_EQ(1, CompareChannelListItems("#none", "#b\t2\t", 1));             // no count counts as 1
    EXPECT_EQ(-1, CompareChannelListItems("#none", "#b\t0\t", 1));
    EXPECT_EQ(0, CompareChannelListItems("#same\t3\tt", "#SAME\t3\tT", 1));
}

TEST(ChannelListOrder, ByTopic)
{
    EXPECT_EQ(-1, CompareChannelListItems("#z\t1\tapple", "#a\t1\tBanana", 2));
    // A topic of only control codes and blanks counts as none: after every topic.
    EXPECT_EQ(1, CompareChannelListItems("#a\t1\t\x02\x03" "4  \x0f ", "#z\t1\tzebra", 2));
    EXPECT_EQ(-1, CompareChannelListItems("#z\t1\tzebra", "#a\t1\t", 2));
    // Neither has one: the whole texts.
    EXPECT_EQ(-1, CompareChannelListItems("#a\t1", "#b\t1\t  ", 2));
    // Leading blanks and codes are skipped before comparing.
    EXPECT_EQ(0, CompareChannelListItems("#a\t1\t  \x02same", "#b\t2\tSAME", 2));
    // Mode 0: by the whole text.
    EXPECT_EQ(-1, CompareChannelListItems("#a\t99\tz", "#b\t1\ta", 0));
}

TEST(TypeAhead, WrapsFromTheCaretAndSkipsTheChannelPrefix)
{
    const char *channels[] = {"#apple\t3", " #mango\t4", "#Melon\t1", "#zoo\t9"};
    EXPECT_EQ(1, TypeAheadIndex(channels, 4, 3, 'm', 1)); // from the last item, wrapping to the top
    EXPECT_EQ(2, TypeAheadIndex(channels, 4, 1, 'M', 1));
    EXPECT_EQ(-2, TypeAheadIndex(channels, 4, 0, 'q', 1));
    EXPECT_EQ(-2, TypeAheadIndex(channels, 4, 0, '1', 1)); // not a letter
    const char *nicks[] = {"bob", "alice", "Ben"};
    EXPECT_EQ(2, TypeAheadIndex(nicks, 3, 0, 'b', 0)); // the caret item is tried last, not at all
    EXPECT_EQ(-2, TypeAheadIndex(nicks, 3, 1, 'a', 0));
    const char *odd[] = {"", "#", nullptr};
    EXPECT_EQ(-2, TypeAheadIndex(odd, 3, 0, 'a', 1));
}

TEST(ChildClasses, NamesAndNumbers)
{
    EXPECT_EQ(nullptr, ChildClassName(1));
    EXPECT_EQ(nullptr, ChildClassName(15));
    for (int n = 2; n <= 14; ++n) EXPECT_NE(nullptr, ChildClassName(n)) << n;
    EXPECT_EQ(2, RegisterChildWindowClass(1));
    EXPECT_EQ(2, RegisterChildWindowClass(15));
}

TEST(ChildWindow, ScrollCodesMoveTheViewWithinItsRange)
{
    MdiTestFrame frame;
    HWND w = CreateTypedWindow("#scroll", WT_CHANNEL, 0, 0);
    WindowRecord *r = FindWindowRecord(w);
    r->lineCount = 100;
    UpdateWindowScrollBar(r, 1);
    ASSERT_EQ(99, r->scrollPosition);
    SetFocus(r->inputBox);
    SendMessageA(w, WM_VSCROLL, SB_TOP, (LPARAM)r->scrollBar);
    EXPECT_EQ(0, r->scrollPosition);
    SendMessageA(w, WM_VSCROLL, SB_LINEUP, (LPARAM)r->scrollBar);
    EXPECT_EQ(0, r->scrollPosition);
    SendMessageA(w, WM_VSCROLL, SB_LINEDOWN, (LPARAM)r->scrollBar);
    EXPECT_EQ(1, r->scrollPosition);
    SendMessageA(w, WM_VSCROLL, SB_BOTTOM, (LPARAM)r->scrollBar);
    EXPECT_EQ(99, r->scrollPosition);
    EXPECT_EQ(99, GetScrollPos(r->scrollBar, SB_CTL));
    // A text area lower than one row pages by one line.
    r->textArea.bottom = r->lineHeight / 2;
    SendMessageA(w, WM_VSCROLL, SB_PAGEUP, (LPARAM)r->scrollBar);
    EXPECT_EQ(98, r->scrollPosition);
    // Thumb positions are absolute.
    SendMessageA(w, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 40), (LPARAM)r->scrollBar);
    EXPECT_EQ(40, r->scrollPosition);
}

TEST(ChildWindow, ScrollingMovesTheFocusedMemberListInstead)
{
    MdiTestFrame frame;
    HWND w = CreateTypedWindow("#members", WT_CHANNEL, 0, 0);
    WindowRecord *r = FindWindowRecord(w);
    for (const char *nick : {"a", "b", "c"}) SendMessageA(r->sideList, LB_ADDSTRING, 0, (LPARAM)nick);
    r->lineCount = 50;
    UpdateWindowScrollBar(r, 1);
    SetFocus(r->sideList);
    ASSERT_EQ(r->sideList, GetFocus());
    SendMessageA(w, WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(2, (int)SendMessageA(r->sideList, LB_GETCARETINDEX, 0, 0));
    EXPECT_EQ(49, r->scrollPosition); // the text did not move
}

TEST(ChildWindow, KeysFromTheInputBox)
{
    MdiTestFrame frame;
    HWND w = CreateTypedWindow("#keys", WT_CHANNEL, 0, 0);
    WindowRecord *r = FindWindowRecord(w);
    {
        RecordRuns runs;
        SetWindowTextA(r->inputBox, "entered");
        SendMessageA(w, ChildMessage(CM_INPUT_KEY), VK_RETURN, 0);
        EXPECT_EQ((std::vector<std::string>{"entered|0"}), RunLines);
    }
    // F with an empty buffer runs no find dialog; with text it does, once.
    StandinModalDialogCalls = 0;
    SendMessageA(w, ChildMessage(CM_INPUT_KEY), 'F', 0);
    EXPECT_EQ(0, StandinModalDialogCalls);
    r->lineList = ListAdd(r->lineList, "a line", 0, 1);
    SendMessageA(w, ChildMessage(CM_INPUT_KEY), 'F', 0);
    EXPECT_EQ(1, StandinModalDialogCalls);
    EXPECT_EQ(0, FindDialogGuard);
    // End scrolls to the last line.
    r->lineCount = 20;
    UpdateWindowScrollBar(r, 1);
    r->scrollPosition = 3;
    SendMessageA(w, ChildMessage(CM_INPUT_KEY), VK_END, 0);
    EXPECT_EQ(19, r->scrollPosition);
}

TEST(ChildWindow, ALineBreakInAOneLineBoxSubmits)
{
    MdiTestFrame frame;
    HWND w = CreateTypedWindow("#submit", WT_CHANNEL, 0, 0);
    WindowRecord *r = FindWindowRecord(w);
    ASSERT_EQ(0, r->twoLineInput);
    RecordRuns runs;
    SetWindowTextA(r->inputBox, "hello");
    SendMessageA(w, WM_COMMAND, MAKEWPARAM(IDC_INPUT_BOX, EN_CHANGE), (LPARAM)r->inputBox);
    EXPECT_TRUE(RunLines.empty());
    SetWindowTextA(r->inputBox, "hello\r\nworld");
    SendMessageA(w, WM_COMMAND, MAKEWPARAM(IDC_INPUT_BOX, EN_CHANGE), (LPARAM)r->inputBox);
    // Each line once, however many change notices arrive.
    EXPECT_EQ((std::vector<std::string>{"hello|0", "world|0"}), RunLines);
}

TEST(ChildWindow, CaptionRollUpAndBack)
{
    MdiTestFrame frame;
    OptionSetting(OPT_CAPTION_RIGHT_CLICK) = 0; // every right click on the caption rolls
    HWND w = CreateTypedWindow("#roll", WT_CHANNEL, 0, 0);
    ShowWindow(w, SW_RESTORE);
    MoveWindow(w, 10, 10, 400, 300, TRUE);
    SendMessageA(w, WM_NCRBUTTONDOWN, HTCAPTION, 0);
    RECT client, outer;
    GetClientRect(w, &client);
    GetWindowRect(w, &outer);
    EXPECT_LE(client.bottom, 3);
    EXPECT_EQ(400, outer.right - outer.left);
    EXPECT_EQ(300, FindWindowRecord(w)->rememberedHeight);
    SendMessageA(w, WM_NCRBUTTONDOWN, HTCAPTION, 0);
    GetWindowRect(w, &outer);
    EXPECT_EQ(300, outer.bottom - outer.top);
}

TEST(ChildWindow, MemberListRowsAndTheSwitchbarCounter)
{
    MdiTestFrame frame;
    HWND w = CreateTypedWindow("#rows", WT_CHANNEL, 0, 0);
    WindowRecord *r = FindWindowRecord(w);
    MEASUREITEMSTRUCT m = {};
    m.CtlType = ODT_LISTBOX;
    SendMessageA(w, WM_MEASUREITEM, IDC_SIDE_LIST, (LPARAM)&m);
    EXPECT_EQ((UINT)r->lineHeight - 1, m.itemHeight);
    EXPECT_EQ(0, SendMessageA(w, WM_MEASUREITEM, IDC_SIDE_LIST, 0));
    SwitchbarRedrawCounter = 2;
    SendMessageA(w, ChildMessage(CM_SWITCHBAR_REDRAW), 0, 0);
    EXPECT_EQ(1, SwitchbarRedrawCounter);
    SendMessageA(w, ChildMessage(CM_SWITCHBAR_REDRAW), 0, 0);
    SendMessageA(w, ChildMessage(CM_SWITCHBAR_REDRAW), 0, 0);
    EXPECT_EQ(0, SwitchbarRedrawCounter);
}

} // namespace
