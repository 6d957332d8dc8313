// The input history: 30 distinct lines, a repeated line moving to the newest
// end, and recalling with Up and Down around a half-typed line.
#include "frame/input_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/string_list.h"
#include "tests/frame/mdi_test_frame.h"

namespace {

std::vector<std::string> History(HWND w)
{
    std::vector<std::string> out;
    for (StringListNode *n = FindWindowRecord(w)->inputHistory; n; n = n->next) out.push_back(n->text);
    return out;
}

int Marked(HWND w)
{
    int marks = 0;
    for (StringListNode *n = FindWindowRecord(w)->inputHistory; n; n = n->next) marks += n->value;
    return marks;
}

std::string Box(HWND w)
{
    char text[1000];
    GetWindowTextA(FindWindowRecord(w)->inputBox, text, sizeof text);
    return text;
}

void SetBox(HWND w, const char *text) { SetWindowTextA(FindWindowRecord(w)->inputBox, text); }

TEST(InputHistory, KeepsThirtyDistinctLinesAndMovesARepeatToTheNewestEnd)
{
    MdiTestFrame frame;
    HWND w = CreateTypedWindow("#history", WT_CHANNEL, 0, 0);
    for (int i = 1; i <= 31; ++i) AddInputHistory(w, ("line " + std::to_string(i)).c_str());
    std::vector<std::string> h = History(w);
    ASSERT_EQ(30u, h.size());
    EXPECT_EQ("line 2", h.front());
    EXPECT_EQ("line 31", h.back());
    AddInputHistory(w, "line 6"); // the fifth-oldest
    h = History(w);
    ASSERT_EQ(30u, h.size());
    EXPECT_EQ("line 2", h.front());
    EXPECT_EQ("line 6", h.back());
    EXPECT_EQ("line 7", h[4]);
    // Equal means equal in case too; an empty text adds nothing.
    AddInputHistory(w, "LINE 6");
    AddInputHistory(w, "");
    AddInputHistory(w, nullptr);
    h = History(w);
    EXPECT_EQ("LINE 6", h.back());
    EXPECT_EQ("line 6", h[h.size() - 2]);
    EXPECT_EQ(nullptr, AddInputHistory(nullptr, "x"));
}

TEST(InputHistory, LongLinesCompareAsTheyAreKept)
{
    MdiTestFrame frame;
    HWND w = CreateTypedWindow("#long", WT_CHANNEL, 0, 0);
    std::string a(1200, 'a'), b = std::string(949, 'a') + "bbb";
    AddInputHistory(w, a.c_str());
    AddInputHistory(w, "other");
    AddInputHistory(w, b.c_str()); // the same 949 kept characters: the entry moves
    std::vector<std::string> h = History(w);
    ASSERT_EQ(2u, h.size());
    EXPECT_EQ(std::string(949, 'a'), h.back());
}

TEST(InputHistory, UpUpDownDownReturnsToTheHalfTypedLineThenToAnEmptyBox)
{
    MdiTestFrame frame;
    HWND w = CreateTypedWindow("#recall", WT_CHANNEL, 0, 0);
    for (const char *t : {"a", "b", "c"}) AddInputHistory(w, t);
    SetBox(w, "hal");
    auto up = [&] {
        KeepTypedInput(w);
        RecallPreviousInput(w);
    };
    up();
    EXPECT_EQ("c", Box(w));
    up();
    EXPECT_EQ("b", Box(w));
    RecallNextInput(w);
    EXPECT_EQ("c", Box(w));
    RecallNextInput(w);
    EXPECT_EQ("hal", Box(w));
    EXPECT_EQ(1, Marked(w));
    RecallNextInput(w);
    EXPECT_EQ("", Box(w));
    EXPECT_EQ(0, Marked(w));
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c", "hal"}), History(w));
    // The caret stands at the end of a recalled line.
    up();
    DWORD start = 0, end = 0;
    SendMessageA(FindWindowRecord(w)->inputBox, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    EXPECT_EQ(3u, start);
    EXPECT_EQ(3u, end);
}

TEST(InputHistory, TheOldestEntryAndAnEmptyBox)
{
    MdiTestFrame frame;
    HWND w = CreateTypedWindow("#edges", WT_CHANNEL, 0, 0);
    RecallPreviousInput(w); // no history: only the error sound
    EXPECT_EQ("", Box(w));
    for (const char *t : {"first", "second"}) AddInputHistory(w, t);
    // Up with an empty box marks nothing first: the newest line comes.
    KeepTypedInput(w);
    EXPECT_EQ(0, Marked(w));
    RecallPreviousInput(w);
    EXPECT_EQ("second", Box(w));
    RecallPreviousInput(w);
    EXPECT_EQ("first", Box(w));
    RecallPreviousInput(w); // at the oldest: nothing changes
    EXPECT_EQ("first", Box(w));
    EXPECT_EQ(1, Marked(w));
    EXPECT_STREQ("first", FindWindowRecord(w)->inputHistory->text);
    EXPECT_EQ(1, FindWindowRecord(w)->inputHistory->value);
}

TEST(InputHistory, DownWithNothingMarkedKeepsTheLineAndEmptiesTheBox)
{
    MdiTestFrame frame;
    HWND w = CreateTypedWindow("#down", WT_CHANNEL, 0, 0);
    SetBox(w, "typed\r\nsecond line");
    RecallNextInput(w);
    EXPECT_EQ("", Box(w));
    EXPECT_EQ((std::vector<std::string>{"typed"}), History(w)); // cut at the first line break
    RecallNextInput(w); // empty: nothing added
    EXPECT_EQ(1u, History(w).size());
    // A window without an input box has no history to recall.
    HWND list = CreateTypedWindow("Channels", WT_CHANNEL_LIST, 0, 0);
    KeepTypedInput(list);
    RecallPreviousInput(list);
    RecallNextInput(list);
    EXPECT_EQ(nullptr, FindWindowRecord(list)->inputHistory);
}

} // namespace
