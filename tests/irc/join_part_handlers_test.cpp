// Joins, parts, kicks, quits, kills, nick changes and invitations fed as
// server lines: the windows and member lists they leave, the lines printed
// where the options say, and the lines sent.
#include "irc/join_part_handlers.h"

#include "builtins/builtins_standins.h"
#include "dialogs/dialogs_standins.h"
#include "foundation/string_ids.h"
#include "frame/colours.h"
#include "irc/message_handlers.h"
#include "foundation/resource_strings.h"
#include "foundation/string_ids.h"
#include "tests/irc/handler_test_frame.h"

namespace {

int Op() { return ModeLetterToModeBit("o"); }
std::string Bits(int bits) { return std::to_string(bits); }

int HaltMode1(int event, int mode) { return mode == 1 ? 0 : 1; }

struct JoinPartTest : HandlerTest {};

TEST_F(JoinPartTest, OwnJoinCreatesTheWindowAndAsksForItsModes)
{
    int events = StandinEventCount;
    Feed(":me!user@my.host JOIN :#chan");
    WindowRecord *r = Channel("#chan");
    ASSERT_NE(nullptr, r);
    EXPECT_EQ((std::vector<std::string>{"me:1"}), Members(r));
    EXPECT_EQ((std::vector<std::string>{"MODE #chan\n"}), SentLines());
    EXPECT_EQ(0, Sent()[0].second);
    EXPECT_EQ(1, ChannelSilentModeQueries(r));
    EXPECT_EQ(2, ChannelAddressState(r));
    EXPECT_STREQ("user@my.host", OwnJoinAddress);
    EXPECT_EQ((std::vector<std::string>{"* Now talking in #chan"}), Lines(r));
    EXPECT_EQ(GetSchemeColourIndex(kSchemeJoin), LastColour(r));
    EXPECT_EQ((std::vector<std::string>{"31/1", "31/0"}), EventsSince(events));
    char title[200];
    GetWindowTextA(r->window, title, sizeof title);
    EXPECT_STREQ("#chan [1]", title);

    // The echo of a channel that has its window already creates no second one.
    Feed(":me!user@my.host JOIN #CHAN");
    int channels = 0;
    for (WindowRecord *x = WindowList; x; x = x->next) channels += x->type == WT_CHANNEL;
    EXPECT_EQ(1, channels);
}

TEST_F(JoinPartTest, OwnJoinEdgeCases)
{
    // The name ends at a BEL; '+' channels of servers without channel modes
    // for them are not asked for their modes.
    ServerTypeFlags = kServerPlusChannels;
    ResetPrefixTables();
    Feed(":me!u@h JOIN :+plus\x07o");
    ASSERT_NE(nullptr, Channel("+plus"));
    EXPECT_TRUE(SentLines().empty());
    ServerTypeFlags = 0;

    // A name longer than 90 characters gets no window but a PART; a name
    // that no protocol line can carry gets neither.
    std::string longName = "#" + std::string(95, 'x');
    Feed(":me!u@h JOIN " + longName);
    EXPECT_EQ(nullptr, Channel(longName.c_str()));
    EXPECT_EQ((std::vector<std::string>{"PART " + longName + "\n"}), SentLines());
    Sent().clear();
    Feed(":me!u@h JOIN :#a,#b");
    EXPECT_EQ(nullptr, Channel("#a,#b"));
    EXPECT_TRUE(SentLines().empty());

    // The access lock refuses the channel: PART and message 2224.
    StandinLockAllows = 0;
    Feed(":me!u@h JOIN #locked");
    StandinLockAllows = 1;
    EXPECT_EQ(nullptr, Channel("#locked"));
    EXPECT_EQ((std::vector<std::string>{"PART #locked\n"}), SentLines());
    EXPECT_TRUE(Contains(Lines(status), LoadResString(MSG_PENDING_JOIN_LOCKED)));
}

TEST_F(JoinPartTest, OwnJoinIntoAWindowWaitingToRejoin)
{
    WindowRecord *r = Joined("#wait", {"bob"});
    ChannelRejoinState(r) = 1;
    ChannelLeftState(r) = 2;
    ClearChannelMembers(r);
    Sent().clear();
    Feed(":me!u@h JOIN #wait");
    EXPECT_EQ(r, Channel("#wait"));
    EXPECT_EQ(0, ChannelRejoinState(r));
    EXPECT_EQ(0, ChannelLeftState(r));
    EXPECT_EQ((std::vector<std::string>{"me:1"}), Members(r));
    EXPECT_EQ((std::vector<std::string>{"MODE #wait\n"}), SentLines());
    EXPECT_EQ("* Rejoined channel #wait", Lines(r).back());
}

TEST_F(JoinPartTest, AnotherUsersJoinAddsTheMemberAndPrintsAsConfigured)
{
    struct Case {
        int showAddress, shortLines, windowEntry, globalEntry;
        const char *channelLine; // null: none
        const char *statusLine;
    } cases[] = {
        {0, 0, 0, 0, "* bob has joined #c", nullptr},
        {1, 0, 0, 0, "* bob (u@bob.host) has joined #c", nullptr},
        {0, 1, 1, 0, "* Joins: bob", nullptr},
        {1, 1, 0, 0, "* Joins: bob (u@bob.host)", nullptr},
        {0, 1, 2, 0, nullptr, "* #c: bob has joined"},
        {1, 1, 0, 1, nullptr, "* #c: bob (u@bob.host) has joined"},
        {0, 0, 0, 1, nullptr, "* bob has joined #c"},
        {0, 0, 3, 0, nullptr, nullptr}, // hidden
        {0, 0, 0, 2, nullptr, nullptr}, // hidden by the global block
    };
    WindowRecord *r = Joined("#c");
    for (const Case &c : cases) {
        OptionSetting(OPT_SHOW_ADDRESS_IN_JOINS) = c.showAddress;
        OptionSetting(OPT_SHORT_JOIN_LINES) = c.shortLines;
        r->channelOptions[CHANNEL_EVENT_JOIN] = c.windowEntry;
        GlobalChannelOptions[CHANNEL_EVENT_JOIN] = c.globalEntry;
        size_t channelBefore = Lines(r).size(), statusBefore = Lines(status).size();
        Feed(":bob!u@bob.host JOIN #c");
        EXPECT_EQ((std::vector<std::string>{"bob:1", "me:1"}), Members(r));
        auto channelLines = Lines(r), statusLines = Lines(status);
        if (c.channelLine) {
            ASSERT_EQ(channelBefore + 1, channelLines.size()) << c.channelLine;
            EXPECT_EQ(c.channelLine, channelLines.back());
        } else {
            EXPECT_EQ(channelBefore, channelLines.size());
        }
        if (c.statusLine) {
            ASSERT_EQ(statusBefore + 1, statusLines.size()) << c.statusLine;
            EXPECT_EQ(c.statusLine, statusLines.back());
        } else {
            EXPECT_EQ(statusBefore, statusLines.size());
        }
        Feed(":bob!u@bob.host PART #c");
    }
    GlobalChannelOptions[CHANNEL_EVENT_JOIN] = 0;

    // A halted join event hides the line; the member is added all the same.
    size_t before = Lines(r).size();
    StandinScriptEventHook = HaltMode1;
    Feed(":amy!u@h JOIN #c");
    StandinScriptEventHook = nullptr;
    EXPECT_EQ(before, Lines(r).size());
    EXPECT_EQ((std::vector<std::string>{"amy:1", "me:1"}), Members(r));
    // A join of a channel without a window changes nothing.
    Feed(":amy!u@h JOIN #elsewhere");
    EXPECT_EQ(nullptr, Channel("#elsewhere"));
}

TEST_F(JoinPartTest, AutoOpWaitsFourToTenSeconds)
{
    WindowRecord *r = Joined("#op");
    UpdateChannelMember("me", r, 1, Op());
    Sent().clear();
    OptionSetting(OPT_AUTO_OP_ON) = 1;
    CopyText(StandinAutoOpAddress, "bob!u@h");
    Feed(":bob!u@h JOIN #op");
    EXPECT_TRUE(SentLines().empty()); // never at once
    ASSERT_NE(nullptr, JoinModeActions);
    int seconds = JoinModeActions->value;
    EXPECT_GE(seconds, 4);
    EXPECT_LE(seconds, 10);
    for (int i = 1; i < seconds; i++) TickJoinModeActions();
    EXPECT_TRUE(SentLines().empty());
    TickJoinModeActions();
    EXPECT_EQ((std::vector<std::string>{"MODE #op +o bob\n"}), SentLines());
    EXPECT_EQ(nullptr, JoinModeActions);

    // Without the wait the line goes at once; auto-voice when not auto-op.
    Sent().clear();
    OptionSetting(OPT_AUTO_OP_DELAY) = 0;
    Feed(":bob!u@h PART #op");
    Feed(":bob!u@h JOIN #op");
    StandinAutoOpAddress[0] = 0;
    OptionSetting(OPT_AUTO_VOICE_ON) = 1;
    CopyText(StandinAutoVoiceAddress, "amy!u@h");
    Feed(":amy!u@h JOIN #op");
    EXPECT_EQ((std::vector<std::string>{"MODE #op +o bob\n", "MODE #op +v amy\n"}), SentLines());

    // A waiting action of a user who leaves is due at the next tick and
    // sends nothing.
    Sent().clear();
    OptionSetting(OPT_AUTO_OP_DELAY) = 1;
    CopyText(StandinAutoOpAddress, "cy!u@h");
    Feed(":cy!u@h JOIN #op");
    Feed(":cy!u@h PART #op");
    ASSERT_NE(nullptr, JoinModeActions);
    EXPECT_EQ(0, JoinModeActions->value);
    TickJoinModeActions();
    EXPECT_EQ(nullptr, JoinModeActions);
    EXPECT_TRUE(SentLines().empty());
    StandinAutoOpAddress[0] = StandinAutoVoiceAddress[0] = 0;
}

TEST_F(JoinPartTest, PartsOfOthersAndOfTheUser)
{
    WindowRecord *r = Joined("#p", {"bob", "amy"});
    std::string reason(80, 'r');
    Feed(":bob!u@h PART #p :" + reason);
    EXPECT_EQ((std::vector<std::string>{"amy:1", "me:1"}), Members(r));
    EXPECT_EQ("* bob has left #p (" + std::string(67, 'r') + "...)", Lines(r).back());
    EXPECT_EQ(GetSchemeColourIndex(kSchemePart), LastColour(r));
    Feed(":amy!u@h PART #p");
    EXPECT_EQ("* amy has left #p", Lines(r).back());

    // The own part closes the window without sending PART.
    Sent().clear();
    HWND window = r->window;
    Feed(":me!u@h PART #p");
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(nullptr, Channel("#p"));
    EXPECT_TRUE(SentLines().empty());

    // A window kept after a kick stays, emptied.
    r = Joined("#kept", {"bob"});
    ChannelKeepFlag(r) = 1;
    Feed(":me!u@h PART #kept");
    ASSERT_EQ(r, Channel("#kept"));
    EXPECT_TRUE(Members(r).empty());
    EXPECT_EQ(2, ChannelLeftState(r));
}

TEST_F(JoinPartTest, ClosingAChannelRunsTheOwnPartOnce)
{
    WindowRecord *r = Joined("#bye", {"bob"});
    ServerSocket = (SOCKET)7;
    ServerRegistered = 1;
    Sent().clear();
    SendMessageA(r->window, WM_CLOSE, 0, 0);
    ServerSocket = INVALID_SOCKET;
    ServerRegistered = 0;
    EXPECT_EQ(nullptr, Channel("#bye"));
    EXPECT_EQ((std::vector<std::string>{"PART #bye\n"}), SentLines());
}

TEST_F(JoinPartTest, BeingKicked)
{
    // Keep-channel-windows off: the window closes without sending PART.
    WindowRecord *r = Joined("#k", {"op"});
    Sent().clear();
    Feed(":op!u@h KICK #k me :\x02go\x02 away");
    EXPECT_EQ(nullptr, Channel("#k"));
    EXPECT_TRUE(SentLines().empty());
    EXPECT_EQ("* You were kicked from #k by op (\x02go\x02 away)", Lines(status).back());
    EXPECT_EQ(GetSchemeColourIndex(kSchemeKick), LastColour(status));

    // Rejoin after a kick: JOIN with the key, the window stays waiting.
    OptionSetting(OPT_REJOIN_ON_KICK) = 1;
    r = Joined("#k", {"op"});
    CopyText(r->channelKey, "secret");
    Sent().clear();
    Feed(":op!u@h KICK #k me :bye");
    ASSERT_EQ(r, Channel("#k"));
    EXPECT_EQ((std::vector<std::string>{"JOIN #k secret\n"}), SentLines());
    EXPECT_EQ(1, ChannelRejoinState(r));
    EXPECT_EQ(2, ChannelLeftState(r));
    EXPECT_TRUE(Members(r).empty());
    auto lines = Lines(r);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ("* You were kicked by op (bye)", lines[lines.size() - 2]);
    EXPECT_EQ(LoadResString(MSG_REJOINING_CHANNEL), lines.back());
    // Closed while waiting: no PART.
    ServerSocket = (SOCKET)7;
    ServerRegistered = 1;
    Sent().clear();
    SendMessageA(r->window, WM_CLOSE, 0, 0);
    ServerSocket = INVALID_SOCKET;
    ServerRegistered = 0;
    EXPECT_TRUE(SentLines().empty());
    OptionSetting(OPT_REJOIN_ON_KICK) = 0;

    // Kicked by oneself with rejoin on: no rejoin. Kept windows stay.
    OptionSetting(OPT_KEEP_CHANNEL_AFTER_PART) = 1;
    r = Joined("#keep", {"op"});
    Feed(":op!u@h KICK #keep me");
    ASSERT_EQ(r, Channel("#keep"));
    EXPECT_EQ(1, ChannelKeepFlag(r));
    EXPECT_EQ("* You were kicked by op", Lines(r).back());
}

TEST_F(JoinPartTest, OthersKickedAndProtected)
{
    WindowRecord *r = Joined("#k", {"op", "bob", "amy"});
    Sent().clear();
    Feed(":op!u@h KICK #k bob :flood");
    EXPECT_EQ((std::vector<std::string>{"amy:1", "me:1", "op:1"}), Members(r));
    EXPECT_EQ("* bob was kicked by op (flood)", Lines(r).back());
    EXPECT_TRUE(SentLines().empty());

    // A protected user kicked while the user is operator: kicked back.
    OptionSetting(OPT_PROTECT_ON) = 1;
    CopyText(StandinProtectedNick, "amy");
    UpdateChannelMember("me", r, 1, Op());
    Feed(":op!u@h KICK #k amy");
    EXPECT_EQ((std::vector<std::string>{"KICK #k op\n"}), SentLines());
    StandinProtectedNick[0] = 0;
}

TEST_F(JoinPartTest, QuitsLeaveEveryChannel)
{
    struct Case {
        int entryA, entryB, global;
        bool inA, inB, inStatus;
    } cases[] = {
        {0, 0, 0, true, true, false},
        {0, 0, 1, false, false, true},
        {1, 2, 0, true, false, true}, // balance 1 - 1 + 1 = 1: the status window too
        {2, 2, 0, false, false, true},
        {3, 4, 0, true, false, true}, // 1 + 1 - 1 = 1
        {4, 4, 0, false, false, false}, // 1 - 1 - 1
    };
    WindowRecord *a = Joined("#a"), *b = Joined("#b");
    for (const Case &c : cases) {
        UpdateChannelMember("bob", a, 1, 1);
        UpdateChannelMember("bob", b, 1, 1);
        a->channelOptions[CHANNEL_EVENT_QUIT] = c.entryA;
        b->channelOptions[CHANNEL_EVENT_QUIT] = c.entryB;
        GlobalChannelOptions[CHANNEL_EVENT_QUIT] = c.global;
        size_t na = Lines(a).size(), nb = Lines(b).size(), ns = Lines(status).size();
        Feed(":bob!u@h QUIT :gone");
        EXPECT_EQ((std::vector<std::string>{"me:1"}), Members(a));
        EXPECT_EQ((std::vector<std::string>{"me:1"}), Members(b));
        EXPECT_EQ(na + c.inA, Lines(a).size()) << c.entryA << c.entryB << c.global;
        EXPECT_EQ(nb + c.inB, Lines(b).size()) << c.entryA << c.entryB << c.global;
        EXPECT_EQ(ns + c.inStatus, Lines(status).size()) << c.entryA << c.entryB << c.global;
    }
    GlobalChannelOptions[CHANNEL_EVENT_QUIT] = 0;
    a->channelOptions[CHANNEL_EVENT_QUIT] = 0;
    UpdateChannelMember("bob", a, 1, 1);
    Feed(":bob!u@h QUIT :gone");
    EXPECT_EQ("* bob has quit IRC (gone)", Lines(a).back());
    // A user on no shared channel: the status window, with the address.
    Feed(":far!u@far.host QUIT");
    EXPECT_EQ("* far (u@far.host) has quit IRC", Lines(status).back());
}

TEST_F(JoinPartTest, NickChangesRenameMembersAndQueries)
{
    WindowRecord *a = Joined("#a", {"bob"}), *b = Joined("#b", {"bob"});
    UpdateChannelMember("bob", a, 1, Op());
    WindowRecord *query = FindWindowRecord(CreateTypedWindow("bob", WT_PRIVATE, WS_QUERY, 0));
    ASSERT_NE(nullptr, query);
    Feed(":bob!u@h NICK :robert");
    EXPECT_EQ((std::vector<std::string>{"robert:" + Bits(1 | Op()), "me:1"}), Members(a));
    EXPECT_EQ((std::vector<std::string>{"me:1", "robert:1"}), Members(b));
    EXPECT_STREQ("robert", query->name);
    EXPECT_EQ(query, FindQueryWindow("robert"));
    EXPECT_EQ("* bob is now known as robert", Lines(a).back());
    EXPECT_EQ("* bob is now known as robert", Lines(b).back());
    EXPECT_EQ(NickColour, LastColour(a));

    // A change of letter case only keeps the same query window.
    Feed(":robert!u@h NICK Robert");
    EXPECT_EQ(query, FindQueryWindow("Robert"));
    EXPECT_STREQ("Robert", query->name);

    // The own nick: the current nick and its entry change; the status
    // window tells it.
    Feed(":me!u@h NICK :me_");
    EXPECT_STREQ("me_", CurrentNick);
    EXPECT_EQ(1, CurrentNickEntry);
    EXPECT_EQ("* Your nick is now me_", Lines(status).back());
    EXPECT_EQ((std::vector<std::string>{"me_:1", "Robert:1"}), Members(b));
    Feed(":me_!u@h NICK :other");
    EXPECT_STREQ("other", CurrentNick);
    EXPECT_STREQ("other", AltNick);
    CurrentNickEntry = 0;
}

TEST_F(JoinPartTest, InvitationsAndJoinOnInvite)
{
    Feed(":bob!u@h INVITE me :#party");
    EXPECT_EQ("* bob invites you to join #party", Lines(status).back());
    EXPECT_EQ(GetSchemeColourIndex(kSchemeInvite), LastColour(status));
    EXPECT_STREQ("#party", LastInvitedChannel);
    EXPECT_TRUE(SentLines().empty());
    // Not a channel: nothing at all.
    size_t lines = Lines(status).size();
    Feed(":bob!u@h INVITE me :party");
    EXPECT_EQ(lines, Lines(status).size());

    OptionSetting(OPT_JOIN_ON_INVITE) = 1;
    Feed(":bob!u@h INVITE me :#party");
    EXPECT_EQ((std::vector<std::string>{"JOIN #party\n"}), SentLines());
    EXPECT_STREQ("#party", StandinPendingJoinChannels);
    // Refused by the lock: message 2224 instead.
    Sent().clear();
    StandinLockAllows = 0;
    Feed(":bob!u@h INVITE me :#closed");
    StandinLockAllows = 1;
    EXPECT_TRUE(SentLines().empty());
    EXPECT_EQ(LoadResString(MSG_PENDING_JOIN_LOCKED), Lines(status).back());
    // A name that is no single channel word is shown, never joined.
    Feed(":bob!u@h INVITE me :#a,#b");
    EXPECT_TRUE(SentLines().empty());
}

TEST_F(JoinPartTest, KillsRemoveTheVictimAndStopTheRetry)
{
    WindowRecord *r = Joined("#a", {"bob"});
    Feed(":oper!o@h KILL bob :spam");
    EXPECT_EQ((std::vector<std::string>{"me:1"}), Members(r));
    EXPECT_EQ("* bob was killed by oper (spam)", Lines(status).back());
    EXPECT_EQ(0, QuitSent);

    AttemptCount = 3;
    Feed(":oper!o@h KILL me :bye");
    EXPECT_EQ("* You were killed by oper (bye)", Lines(status).back());
    EXPECT_EQ(1, QuitSent);
    EXPECT_EQ(0, AttemptCount);
    QuitSent = 0;
}

TEST_F(JoinPartTest, ShortAndOddLines)
{
    WindowRecord *r = Joined("#a", {"bob"});
    // Missing words are ignored.
    for (const char *line : {":bob!u@h JOIN", ":bob!u@h PART", ":bob!u@h KICK #a", ":bob!u@h NICK",
                             ":bob!u@h INVITE me", ":x KILL"})
        Feed(line);
    EXPECT_EQ((std::vector<std::string>{"bob:1", "me:1"}), Members(r));
    // A kick reason of 1200 characters.
    Feed(":bob!u@h KICK #a me :" + std::string(1200, 'x'));
    EXPECT_LE(Lines(status).back().size(), 949u);
    EXPECT_EQ(nullptr, Channel("#a"));
}

} // namespace
