// The script text helpers that need windows: the channel name of a window,
// the nick a window has selected, and running a command text that opens a
// block of the lines after it.
#include "script/script_window_text.h"

#include "frame/frame_standins.h"
#include "tests/script/script_test_frame.h"

namespace {

using Lines = std::vector<std::string>;

TEST_F(ScriptTest, ChannelNameOnlyForChannels)
{
    char out[kLineBuffer] = "at ";
    EXPECT_EQ(1, AppendChannelName(channel, out));
    EXPECT_STREQ("at #chan", out);
    EXPECT_EQ(0, AppendChannelName(query, out));
    EXPECT_EQ(0, AppendChannelName(nullptr, out));
}

TEST_F(ScriptTest, SelectedNickByKindOfWindow)
{
    char nick[100];
    EXPECT_EQ(1, GetSelectedNick(query, nick));
    EXPECT_STREQ("bob", nick);

    BufferedWindow chat(WT_PRIVATE);
    chat.record()->subtype = WS_CHAT;
    CopyText(chat.record()->name, "=chat carol");
    EXPECT_EQ(1, GetSelectedNick(chat.get(), nick));
    EXPECT_STREQ("carol", nick);

    // The message window: the nick under the active hot spot, else the
    // newest nick of the recent-nick list.
    BufferedWindow messages(WT_PRIVATE);
    messages.record()->subtype = WS_MESSAGE_WINDOW;
    EXPECT_EQ(0, GetSelectedNick(messages.get(), nick));
    StringListNode *saved = RecentNickList;
    RecentNickList = ListAdd(ListAdd(nullptr, "old", 0, 0), "newest", 0, 0);
    EXPECT_EQ(1, GetSelectedNick(messages.get(), nick));
    EXPECT_STREQ("newest", nick);
    CopyText(HotSpotNick, "hot");
    HotSpotNickActive = 1;
    EXPECT_EQ(1, GetSelectedNick(messages.get(), nick));
    EXPECT_STREQ("hot", nick);
    HotSpotNickActive = 0;
    HotSpotNick[0] = 0;
    ListFree(RecentNickList);
    RecentNickList = saved;

    // A channel: the first selected member, its prefix symbols skipped.
    WindowRecord *record = FindWindowRecord(channel);
    ASSERT_NE(nullptr, record->sideList);
    SendMessageA(record->sideList, LB_RESETCONTENT, 0, 0);
    SendMessageA(record->sideList, LB_ADDSTRING, 0, (LPARAM) "@op");
    SendMessageA(record->sideList, LB_ADDSTRING, 0, (LPARAM) "user");
    EXPECT_EQ(0, GetSelectedNick(channel, nick));
    SendMessageA(record->sideList, LB_SETSEL, TRUE, 0);
    if (SendMessageA(record->sideList, LB_GETSELCOUNT, 0, 0) == 1) { // a multi-selection list
        EXPECT_EQ(1, GetSelectedNick(channel, nick));
        EXPECT_STREQ("op", nick);
    }
}

TEST_F(ScriptTest, CommandTextsAndBlocks)
{
    ScriptFileRecord *file = AliasFile("c:\\prog\\menu.txt", {"item {", "  two", "  three", "}", "other x"});
    StringListNode *item = file->lines;
    EXPECT_EQ(RESULT_DONE, RunCommandText(channel, item, "{ one", nullptr, ScriptLine, nullptr));
    EXPECT_EQ(SentLines(), (Lines{"one\r\n", "two\r\n", "three\r\n"}));
    Sent().clear();
    EXPECT_EQ(RESULT_DONE, RunCommandText(channel, item, "{", nullptr, ScriptLine, nullptr));
    EXPECT_EQ(SentLines(), (Lines{"two\r\n", "three\r\n"}));
    Sent().clear();
    UseTestEvaluator();
    EXPECT_EQ(RESULT_DONE, RunCommandText(channel, nullptr, "foo $1 | bar", "p", ScriptLine, nullptr));
    EXPECT_EQ(SentLines(), (Lines{"foo p\r\n", "bar\r\n"}));
    EXPECT_EQ(0, FindUnbalancedBraceLine(file));
}

} // namespace
