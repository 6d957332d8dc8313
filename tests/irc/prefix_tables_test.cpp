// The server-type bits and prefix tables: defaults per server type, the 005
// announcement tokens (PREFIX, CHANTYPES, CHANMODES, MODES, WATCH, NETWORK
// and the valueless ones), the 004 version families, the lookups and the
// member rank tests.
#include "irc/prefix_tables.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/string_list.h"
#include "frame/member_list.h"
#include "frame/window_create.h"
#include "frame/window_list.h"
#include "irc/irc_standins.h"
#include "irc/send_queue.h"
#include "irc/server_announcements.h"
#include "irc/server_parser.h"
#include "tests/frame/mdi_test_frame.h"

namespace {

// A parsed server line kept alive for the Apply functions.
struct Line {
    // The message and its word array are kept in one object, so the array handed to
    // ClearServerMessage lives as long as the message. The array is handed over first, then the
    // line is split, and the sender's address is cut last because it needs the split sender.
    ServerMessage m;
    char *words[kServerWordSlots];
    explicit Line(const char *text)
    {
        ClearServerMessage(&m, words, kServerWordSlots);
        SplitServerLine(&m, text);
        CutSenderAddress(&m);
    }
};

// Lines sent to the server, joined (SendServerLine is diverted here).
std::string sent;
// Collects instead of sending and answers 1. A null line adds nothing, as a std::string must not
// be given a null pointer.
int KeepSentLine(const char *line, int origin)
{
    sent += line ? line : "";
    return 1;
}
std::string SentLines() { return sent; }

// The tables, the server type and the network name are globals that each 005 adds to, so they are
// reset both before and after a test. The diversion stays in place for the whole test, because
// some tokens make the client send a line.
struct PrefixTablesTest : ::testing::Test {
    void SetUp() override
    {
        ResetServerAnnouncements();
        DivertServerLines = KeepSentLine;
        sent.clear();
        NetworkName[0] = 0;
    }
    void TearDown() override
    {
        ResetServerAnnouncements();
        DivertServerLines = nullptr;
        NetworkName[0] = 0;
    }
    // Wraps the tokens in a full 005 reply. Sender, number and nick are words 0 to 2, so the
    // tokens begin at word 3, which is also the value the function answers.
    static void Announce(const char *tokens)
    {
        std::string text = std::string(":irc.test 005 me ") + tokens + " :are supported by this server";
        Line line(text.c_str());
        EXPECT_EQ(3, ApplyAnnouncementReply(&line.m));
    }
};

// First in the file, so it runs before any test resets the tables: the
// tables hold the defaults from the start, as a reset with flags 0 builds them.
TEST(PrefixTablesStart, DefaultsBeforeAnyReset)
{
    // A copy by value, because the reset below writes over the original. This is a plain TEST,
    // since the fixture's SetUp would reset the tables before they could be looked at.
    PrefixTableData before = PrefixTables;
    EXPECT_STREQ("@%+", before.symbols);
    ResetServerAnnouncements();
    EXPECT_STREQ(before.symbols, PrefixTables.symbols);
    EXPECT_STREQ(before.letters, PrefixTables.letters);
    EXPECT_STREQ(before.channelTypes, PrefixTables.channelTypes);
    EXPECT_STREQ(before.channelModes, PrefixTables.channelModes);
    EXPECT_EQ(before.modesPerLine, PrefixTables.modesPerLine);
    for (int i = 0; i < kPrefixTableText; i++) EXPECT_EQ(before.modeBits[i], PrefixTables.modeBits[i]) << i;
}

TEST_F(PrefixTablesTest, StartsWithTheDefaultsOfAnUnknownServer)
{
    EXPECT_STREQ("@%+", PrefixTables.symbols);
    EXPECT_STREQ("ohv", PrefixTables.letters);
    // The bits are given from the right: the last symbol gets 2 and each one to its left twice as
    // much, so "@%+" has 8, 4, 2 and then 0 as the end. Bit 1 is left free to mean a member
    // without a prefix.
    EXPECT_EQ(8, PrefixTables.modeBits[0]);
    EXPECT_EQ(4, PrefixTables.modeBits[1]);
    EXPECT_EQ(2, PrefixTables.modeBits[2]);
    EXPECT_EQ(0, PrefixTables.modeBits[3]);
    EXPECT_STREQ("#&", PrefixTables.channelTypes);
    EXPECT_EQ(3, PrefixTables.modesPerLine);
    // The mode handling needs b in group 0, k in group 1 and l in group 2.
    EXPECT_EQ('b', ChannelModeInGroup('b', 0));
    // The groups are the parts of the channel modes between commas, counted from 0. In "b,k,l,n"
    // the letter k is in group 1, so asking for group 1 answers 'k' and asking for group 0 answers
    // 0.
    EXPECT_EQ('k', ChannelModeInGroup('k', 1));
    EXPECT_EQ('l', ChannelModeInGroup('l', 2));
    EXPECT_EQ(0, ChannelModeInGroup('k', 0));
    EXPECT_EQ('n', ChannelModeInGroup('n', 3));
}

TEST_F(PrefixTablesTest, DefaultsFollowTheServerType)
{
    struct Case {
        uint32_t flags;
        const char *symbols, *letters, *types, *modes;
    } cases[] = {
        {kServerExtendedChat, ".@+", "qov", "#&%", "beI,k,l,imnpst"},
        {kServerPlusChannels, "@%+", "ohv", "#&+", "beI,k,l,imnpst"},
        {kServerSafeChannels, "@%+", "ohv", "#&!+", "beI,k,l,imnpst"},
        {kServerLowPrefix, "@%+-", "ohvu", "#&", "bI,k,l,imnpst"},
    };
    for (const Case &c : cases) {
        // The flags come first because the reset reads them to choose the defaults.
        ServerTypeFlags = c.flags;
        ResetPrefixTables();
        EXPECT_STREQ(c.symbols, PrefixTables.symbols) << c.flags;
        EXPECT_STREQ(c.letters, PrefixTables.letters) << c.flags;
        EXPECT_STREQ(c.types, PrefixTables.channelTypes) << c.flags;
        EXPECT_STREQ(c.modes, PrefixTables.channelModes) << c.flags;
    }
}

TEST_F(PrefixTablesTest, FivePrefixesAndChannelTypesFromAnAnnouncement)
{
    Announce("PREFIX=(qaohv)~&@%+ CHANTYPES=#&!");
    EXPECT_STREQ("~&@%+", PrefixTables.symbols);
    EXPECT_STREQ("qaohv", PrefixTables.letters);
    // Five symbols, so the doubling from 2 for '+' reaches 32 for '~'.
    const int32_t bits[] = {32, 16, 8, 4, 2, 0};
    for (int i = 0; i < 6; i++) EXPECT_EQ(bits[i], PrefixTables.modeBits[i]) << i;
    EXPECT_EQ(1, PrefixTables.prefixAnnounced);

    EXPECT_EQ('~', IsMemberPrefixSymbol("~owner"));
    EXPECT_EQ(0, IsMemberPrefixSymbol("nick"));
    EXPECT_EQ(16, PrefixSymbolToModeBit("&"));
    // Several symbols are joined into one number: 32 + 8 + 2 = 42.
    EXPECT_EQ(32 | 8 | 2, PrefixSymbolsToModeBits("~@+"));
    EXPECT_EQ('a', PrefixSymbolToModeLetter("&"));
    EXPECT_EQ(3, PrefixSymbolIndex("%"));
    EXPECT_EQ(-1, PrefixSymbolIndex("x"));
    EXPECT_EQ('@', ModeLetterToPrefixSymbol("o"));
    EXPECT_EQ(4, ModeLetterToModeBit("h"));
    // The sign in front is no mode letter and adds nothing, which leaves 8 + 2 = 10.
    EXPECT_EQ(8 | 2, ModeLettersToModeBits("+ov"));
    EXPECT_EQ(0, ModeLetterIndex("q"));
    EXPECT_EQ(-1, ModeLetterIndex("z"));
    // The highest-ranked bit decides; bit 1 (member) is no prefix.
    EXPECT_EQ('@', ModeBitsToPrefixSymbol(8 | 2 | 1));
    EXPECT_EQ('o', ModeBitsToModeLetter(8 | 2 | 1));
    // Of the bits in 11 the highest that belongs to a prefix is 8, that of '@', third in "~&@%+"
    // and so index 2.
    EXPECT_EQ(2, ModeBitsToPrefixIndex(8 | 2 | 1));
    EXPECT_EQ(0, ModeBitsToPrefixSymbol(1));
    char text[8] = "x";
    // 32 + 8 + 2 + 1 = 43. The symbols are added behind the text already there, highest rank
    // first, and bit 1 adds none.
    EXPECT_STREQ("x~@+", AppendPrefixSymbols(text, 32 | 8 | 2 | 1));
    // 62 is 32 + 16 + 8 + 4 + 2, all five letters, but three bytes hold only two of them and the
    // terminating zero.
    char tiny[3] = "";
    EXPECT_STREQ("qa", AppendModeLetters(tiny, 62)); // cut to the buffer

    EXPECT_EQ('#', IsChannelName("#chan"));
    EXPECT_EQ('!', IsChannelName("!ABCDEchan"));
    // '+' is a channel type on some servers, but this one announced only "#&!".
    EXPECT_EQ(0, IsChannelName("+chan"));
    EXPECT_EQ(0, IsChannelName("nick"));
}

TEST_F(PrefixTablesTest, ChannelNames)
{
    struct Case {
        const char *text;
        int result;
    } cases[] = {
        {"#chan", '#'}, {"&local", '&'}, {"#", '#'}, {"nick", 0},    {"", 0},
        {nullptr, 0},   {"@custom", 0},  {" #x", 0}, {"+modeless", 0},
    };
    for (const Case &c : cases) EXPECT_EQ(c.result, IsChannelName(c.text)) << (c.text ? c.text : "(null)");
    // '@' and ',' never begin a channel, even when announced.
    Announce("CHANTYPES=#@,+");
    // The announced types replace the defaults instead of joining them, which is why "&local" is
    // no channel any more.
    EXPECT_STREQ("#+", PrefixTables.channelTypes);
    EXPECT_EQ(0, IsChannelName("@custom"));
    EXPECT_EQ('+', IsChannelName("+modeless"));
    EXPECT_EQ(0, IsChannelName("&local"));
}

TEST_F(PrefixTablesTest, AnnouncementEdgeCases)
{
    // '$' goes with its letter.
    Announce("PREFIX=(qov)$@+");
    // Both '$' and the q in the same position are gone. The bits are worked out from what is left,
    // so '@' has 4 here and not 8.
    EXPECT_STREQ("@+", PrefixTables.symbols);
    EXPECT_STREQ("ov", PrefixTables.letters);
    EXPECT_EQ(4, PrefixTables.modeBits[0]);
    EXPECT_EQ(2, PrefixTables.modeBits[1]);

    // Without '(' nothing changes.
    ResetServerAnnouncements();
    Announce("PREFIX=ov)@+");
    EXPECT_STREQ("@%+", PrefixTables.symbols);
    EXPECT_EQ(0, PrefixTables.prefixAnnounced);

    // Nothing after ')': empty symbols give the defaults.
    Announce("PREFIX=(ov)");
    // With no symbols there is nothing to pair the letters with, so even the announced "ov" gives
    // way to the default "ohv".
    EXPECT_STREQ("@%+", PrefixTables.symbols);
    EXPECT_STREQ("ohv", PrefixTables.letters);

    // Symbols and letters of unequal length are kept in pairs.
    ResetServerAnnouncements();
    Announce("PREFIX=(ohv)@+");
    // Pairs are made by position: o with '@' and h with '+'. The v has no symbol left and is
    // dropped.
    EXPECT_STREQ("@+", PrefixTables.symbols);
    EXPECT_STREQ("oh", PrefixTables.letters);

    ResetServerAnnouncements();
    Announce("MODES=1 WATCH=-5");
    // A MODES value of 1 gives the default 3, and a negative WATCH gives 0.
    EXPECT_EQ(3, PrefixTables.modesPerLine);
    EXPECT_EQ(0, PrefixTables.watchCapacity);
    Announce("MODES=40 WATCH=128");
    // Too large a value is held at 15, while the 6 further down is taken as it is.
    EXPECT_EQ(15, PrefixTables.modesPerLine);
    EXPECT_EQ(128, PrefixTables.watchCapacity);
    Announce("MODES=6");
    EXPECT_EQ(6, PrefixTables.modesPerLine);
    EXPECT_EQ(1, PrefixTables.modesPerLineAnnounced);

    // Valued tokens named like valueless ones (and the reverse) do nothing.
    ResetServerAnnouncements();
    // SAFELIST has a value it should not have, WATCH and PREFIX lack theirs, and that of MODES is
    // empty. WALLCHOPS alone has the right form and takes effect.
    Announce("SAFELIST=1 WATCH PREFIX MODES= WALLCHOPS");
    EXPECT_EQ(0, PrefixTables.listFeature);
    EXPECT_EQ(0, PrefixTables.watchCapacity);
    EXPECT_EQ(3, PrefixTables.modesPerLine);
    EXPECT_EQ(1, PrefixTables.opsMessage);
}

TEST_F(PrefixTablesTest, FortySymbolsKeepPositiveBits)
{
    // Forty pairs are more than the table takes. The first entry gets 1 << 30 and the last 2,
    // which makes 30 entries; one more would need bit 31, the sign bit of an int32_t, and its
    // value would be negative.
    Announce("PREFIX=(abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN)"
             "!\"#%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOP");
    EXPECT_EQ(kMaxMemberPrefixes, (int)strlen(PrefixTables.symbols));
    EXPECT_EQ(kMaxMemberPrefixes, (int)strlen(PrefixTables.letters));
    EXPECT_EQ(1 << 30, PrefixTables.modeBits[0]);
    EXPECT_EQ(2, PrefixTables.modeBits[kMaxMemberPrefixes - 1]);
    for (int i = 0; i < kMaxMemberPrefixes; i++) EXPECT_GT(PrefixTables.modeBits[i], 0) << i;
}

TEST_F(PrefixTablesTest, LaterAnnouncementsAddToEarlierOnes)
{
    Announce("PREFIX=(qaohv)~&@%+ CHANTYPES=#& MODES=4");
    Announce("NETWORK=TestNet SAFELIST");
    // The second 005 has no PREFIX or MODES, so the values from the first must still stand.
    // Servers spread their tokens over several such lines.
    EXPECT_STREQ("~&@%+", PrefixTables.symbols);
    EXPECT_EQ(4, PrefixTables.modesPerLine);
    EXPECT_EQ(1, PrefixTables.listFeature);
    EXPECT_STREQ("TestNet", NetworkName);
    EXPECT_EQ(1, PrefixTables.networkFromAnnouncement);
    // A new connection starts from the defaults again.
    ResetServerAnnouncements();
    EXPECT_STREQ("@%+", PrefixTables.symbols);
    EXPECT_EQ(0, PrefixTables.listFeature);
    EXPECT_EQ(3, PrefixTables.modesPerLine);
}

TEST_F(PrefixTablesTest, NetworkNamesAreCheckedAndCut)
{
    Announce("NETWORK=Some/Net");
    // The slash is replaced by an underscore, and below, a name of 60 characters is cut to 50.
    EXPECT_STREQ("Some_Net", NetworkName);
    Announce(("NETWORK=" + std::string(60, 'n')).c_str());
    EXPECT_EQ(50u, strlen(NetworkName));
}

TEST_F(PrefixTablesTest, ValuelessTokensSendTheirLines)
{
    Announce("EVENT");
    // EVENT only makes the client ask whether the server knows the dialect; IRCX below switches it
    // on and rebuilds the tables with the dialect's defaults.
    EXPECT_EQ("MODE ISIRCX\n", SentLines());
    sent.clear();
    Announce("IRCX");
    EXPECT_EQ("IRCX\n", SentLines());
    EXPECT_TRUE(ServerTypeFlags & kServerExtendedChat);
    EXPECT_STREQ(".@+", PrefixTables.symbols); // the dialect's defaults
    EXPECT_STREQ("#&%", PrefixTables.channelTypes);
    Announce("IRCX"); // already known: no second line
    EXPECT_EQ("IRCX\n", SentLines());
}

TEST_F(PrefixTablesTest, VersionFamilies)
{
    // Several families depend on a number. The dal family gains the ops message from 4.4.11 and
    // the operator mode from 4.6. The ix family needs 5 or more without a leading zero, so "ix5.5"
    // and "IX12" count but "ix4" and "ix05" do not. The hybrid servers count from 6. The server
    // name can add a flag of its own, as the two efnet rows show in either case.
    struct Case {
        const char *version, *server;
        uint32_t flags;
        const char *line;
    } cases[] = {
        {"bahamut-1.4(34)", "irc.x", kServerRegisteredJoins | kServerOpsMessage | kServerOperatorMode, nullptr},
        {"dal4.4.10", "irc.x", kServerRegisteredJoins, nullptr},
        {"dal4.4.11", "irc.x", kServerRegisteredJoins | kServerOpsMessage, nullptr},
        {"dal4.5.2", "irc.x", kServerRegisteredJoins | kServerOpsMessage, nullptr},
        {"dal4.6", "irc.x", kServerRegisteredJoins | kServerOpsMessage | kServerOperatorMode, nullptr},
        {"DAL5", "irc.x", kServerRegisteredJoins | kServerOpsMessage | kServerOperatorMode, nullptr},
        {"dal3.9", "irc.x", kServerRegisteredJoins, nullptr},
        {"dal", "irc.x", kServerRegisteredJoins, nullptr},
        {"dal4", "irc.x", kServerRegisteredJoins, nullptr},
        {"u2.10.11", "irc.x", kServerPlusChannels, nullptr},
        {"U2.10.11", "irc.x", 0, nullptr}, // upper-case U is no family
        {"ix5.5", "irc.x", kServerExtendedChat, "IRCX\n"},
        {"IX12", "irc.x", kServerExtendedChat, "IRCX\n"},
        {"ix4", "irc.x", 0, nullptr},
        {"ix05", "irc.x", 0, nullptr},
        {"ix", "irc.x", 0, nullptr},
        {"2.10.3p3", "irc.x", kServerSafeChannels, nullptr},
        {"2.8/hybrid-6.3.1", "irc.x", kServerSingleWhois, nullptr},
        {"2.8/hybrid-5.3", "irc.x", 0, nullptr},
        {"2.8/HYBRID-7", "irc.efnet.org", kServerSingleWhois | kServerUncachedBans, nullptr},
        {"2.11.1", "IRC.EFNET.NL", kServerSafeChannels | kServerUncachedBans, nullptr},
        {"CR1.8.3", "irc.x", kServerLowPrefix, nullptr},
        {"other-1.0", "irc.x", 0, nullptr},
        {"", "irc.x", 0, nullptr},
        {nullptr, "irc.x", 0, nullptr},
    };
    for (const Case &c : cases) {
        // Starts as a text no row expects, so a version with nothing to send passes only if the
        // function itself writes null here.
        const char *line = "unset";
        EXPECT_EQ(c.flags, ServerTypeFromVersion(c.version, c.server, &line)) << (c.version ? c.version : "(null)");
        EXPECT_STREQ(c.line, line) << (c.version ? c.version : "(null)");
    }
}

TEST_F(PrefixTablesTest, VersionReplySetsTypeNameMarkersAndTables)
{
    // A bit from an earlier server; it must be gone after the reply, not merged with the new ones.
    ServerTypeFlags = kServerLowPrefix; // cleared by the reply
    Line line(":Sodre.FL.US.Dal.Net 004 me sodre.fl.us.dal.net u2.10.11 oiwsg biklmnopstv");
    EXPECT_EQ(3, ApplyVersionReply(&line.m));
    // The two bits have different sources: the version "u2.10.11" gives the plus channels and the
    // server's name gives the registered joins, whatever its case.
    EXPECT_EQ(kServerPlusChannels | kServerRegisteredJoins, ServerTypeFlags);
    EXPECT_STREQ("#&+", PrefixTables.channelTypes);
    int calls = StandinUpdateNetworkNameCalls;
    Line undernet(":Oslo.NO.EU.Undernet.org 004 me oslo u2.10.12 dioswkg biklmnopstv");
    ApplyVersionReply(&undernet.m);
    // The registered joins of the reply before are gone, as each 004 builds the flags anew.
    EXPECT_EQ(kServerPlusChannels, ServerTypeFlags);
    EXPECT_EQ(calls + 1, StandinUpdateNetworkNameCalls); // no network name known yet
    Line ircx(":chat.test 004 me chat.test ix5.5 o o");
    ApplyVersionReply(&ircx.m);
    EXPECT_EQ("IRCX\n", SentLines());
    EXPECT_STREQ(".@+", PrefixTables.symbols);
}

TEST_F(PrefixTablesTest, ExtendedReplyOnlyWithoutChannelWindows)
{
    Line reply(":chat.test 800 me 1 0 ANON 512 *");
    // One open channel window is enough to keep the dialect off: the reply is still accepted with
    // 3, but flags and tables stay as they were. Once the record is freed, the same reply takes
    // effect.
    WindowRecord *channel = NewWindowRecord(1);
    ASSERT_NE(nullptr, channel);
    channel->type = WT_CHANNEL;
    EXPECT_EQ(3, ApplyExtendedChatReply(&reply.m));
    EXPECT_EQ(0u, ServerTypeFlags);
    FreeWindowRecord(channel);
    EXPECT_EQ(3, ApplyExtendedChatReply(&reply.m));
    EXPECT_EQ(kServerExtendedChat, ServerTypeFlags);
    EXPECT_STREQ(".@+", PrefixTables.symbols);
    Line shortReply(":chat.test 800 me");
    // There is no word 3 to show, so the answer is -1.
    EXPECT_EQ(-1, ApplyExtendedChatReply(&shortReply.m));
}

TEST_F(PrefixTablesTest, PrefixRanks)
{
    Announce("PREFIX=(qaohv)~&@%+");
    // With five prefixes the bits are 32, 16, 8, 4 and 2. Operator rank needs 8 or higher, above
    // voice needs 4 or higher, and voice needs 2 or higher. Bit 1 alone, a plain member, has no
    // rank.
    struct Case {
        int32_t bits;
        int op, aboveVoice, voice;
    } cases[] = {
        {1, 0, 0, 0},           {2 | 1, 0, 0, 1},  {4 | 1, 0, 1, 1},  {8 | 1, 1, 1, 1},
        {32 | 1, 1, 1, 1},      {16 | 2 | 1, 1, 1, 1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.op, ModeBitsHavePrefixRank(c.bits, RANK_OPERATOR)) << c.bits;
        EXPECT_EQ(c.aboveVoice, ModeBitsHavePrefixRank(c.bits, RANK_ABOVE_VOICE)) << c.bits;
        EXPECT_EQ(c.voice, ModeBitsHavePrefixRank(c.bits, RANK_VOICE)) << c.bits;
    }
    // 16 is the bit of '&', which is in the list asked for; 8 is that of '@', which is not.
    EXPECT_EQ(1, ModeBitsHaveAnyPrefix(16 | 1, "~&"));
    EXPECT_EQ(0, ModeBitsHaveAnyPrefix(8 | 1, "~&"));

    // '+' the only symbol: voice counts for level 2, nothing ranks above it.
    ResetServerAnnouncements();
    Announce("PREFIX=(v)+");
    EXPECT_EQ(1, ModeBitsHavePrefixRank(2 | 1, RANK_VOICE));
    EXPECT_EQ(0, ModeBitsHavePrefixRank(2 | 1, RANK_ABOVE_VOICE));
    EXPECT_EQ(0, ModeBitsHavePrefixRank(2 | 1, RANK_OPERATOR));
    // Without '+' the levels fall back to the operator test.
    ResetServerAnnouncements();
    Announce("PREFIX=(o)@");
    // '@' is the only symbol and so has bit 2, the bit '+' had above. The same number now means an
    // operator, who passes the test for voice as well.
    EXPECT_EQ(1, ModeBitsHavePrefixRank(2 | 1, RANK_VOICE));
    EXPECT_EQ(0, ModeBitsHavePrefixRank(1, RANK_VOICE));
}

TEST_F(PrefixTablesTest, MemberTestsReadTheChannelMember)
{
    // The member functions need a real channel window with its member list, and the window needs
    // the frame. It is local because no other test in the suite uses it.
    MdiTestFrame frame;
    Announce("PREFIX=(qaohv)~&@%+");
    HWND window = CreateTypedWindow("#ranks", WT_CHANNEL, 0, 0);
    ASSERT_NE(nullptr, window);
    WindowRecord *channel = FindWindowRecord(window);
    // The bits fit the table announced above, so the announcement has to come first: 8 is '@' and
    // 2 is '+', each with bit 1 for being a member.
    UpdateChannelMember("Op", channel, MEMBER_CHANGE, 8 | 1);
    UpdateChannelMember("voiced", channel, MEMBER_CHANGE, 2 | 1);
    // Added as "Op" and found as "op": nicks are compared without regard to case.
    EXPECT_EQ(1, MemberHasPrefixRank("op", channel, RANK_OPERATOR));
    EXPECT_EQ(0, MemberHasPrefixRank("voiced", channel, RANK_ABOVE_VOICE));
    EXPECT_EQ(1, MemberHasPrefixRank("voiced", channel, RANK_VOICE));
    // A nick that is not in the channel, a null nick and a null channel all answer 0, so callers
    // need not check for them first.
    EXPECT_EQ(0, MemberHasPrefixRank("stranger", channel, RANK_VOICE));
    EXPECT_EQ(0, MemberHasPrefixRank(nullptr, channel, RANK_VOICE));
    EXPECT_EQ(0, MemberHasPrefixRank("op", nullptr, RANK_VOICE));
    EXPECT_EQ(1, MemberHasAnyPrefix("op", channel, "@%"));
    EXPECT_EQ(0, MemberHasAnyPrefix("voiced", channel, "@%"));
}

} // namespace
