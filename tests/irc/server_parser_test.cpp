// The server-line splitter and the repair of prefix-less lines: a table of
// lines and the words they give, long and many-word lines, stray carriage
// returns, empty prefixes and lines without a trailing parameter, and the
// numeric values of command words.
#include "irc/server_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "irc/prefix_tables.h"

namespace {

struct Parsed {
    ServerMessage m;
    char *words[kServerWordSlots];
    int count;
    explicit Parsed(const char *line)
    {
        ClearServerMessage(&m, words, kServerWordSlots);
        count = SplitServerLine(&m, line);
    }
    std::vector<std::string> Words() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < count; i++) out.push_back(m.words[i] ? m.words[i] : "(null)");
        return out;
    }
    bool NullsAfterLast() const
    {
        return !m.words[m.lastIndex + 1] && !m.words[m.lastIndex + 2] && !m.words[m.lastIndex + 3];
    }
};

using Words = std::vector<std::string>;

TEST(SplitServerLine, TableOfLines)
{
    struct Case {
        const char *line;
        Words words;
        int trailing;
        int prefix;
    } cases[] = {
        {":nick!user@host PRIVMSG #chan :hello  world", {"nick!user@host", "PRIVMSG", "#chan", "hello  world"}, 3, 1},
        {"PING :irc.example.net", {"PING", "irc.example.net"}, 1, 0},
        {"NOTICE AUTH :*** Looking up your hostname", {"NOTICE", "AUTH", "*** Looking up your hostname"}, 2, 0},
        {":irc.test 001 me :Welcome to the net", {"irc.test", "001", "me", "Welcome to the net"}, 3, 1},
        // No trailing parameter.
        {":op!u@h MODE #c +ov a b", {"op!u@h", "MODE", "#c", "+ov", "a", "b"}, 0, 1},
        {":n!u@h JOIN #c", {"n!u@h", "JOIN", "#c"}, 0, 1},
        // Blanks: runs between words, around the prefix, trailing ones kept
        // in the trailing parameter only.
        {"   :nick   PRIVMSG   #c   :two  blanks  ", {"nick", "PRIVMSG", "#c", "two  blanks  "}, 3, 1},
        {":s 005 me A B   ", {"s", "005", "me", "A", "B"}, 0, 1},
        // An empty trailing parameter and a ':' inside a word.
        {":n!u@h PRIVMSG #c :", {"n!u@h", "PRIVMSG", "#c", ""}, 3, 1},
        {":n!u@h TOPIC #c a:b :t", {"n!u@h", "TOPIC", "#c", "a:b", "t"}, 4, 1},
        // An empty prefix: ':' and the blanks after it are skipped, so the
        // command is word 0.
        {": NOTICE me :hi", {"NOTICE", "me", "hi"}, 2, 1},
        // Only a prefix: one word, no command.
        {":prefix.only", {"prefix.only"}, 0, 1},
        // Stray carriage returns disappear; a line feed ends the line.
        {"PING :abc\r", {"PING", "abc"}, 1, 0},
        {":a!b@c PRIV\rMSG #c :x\r\n", {"a!b@c", "PRIVMSG", "#c", "x"}, 3, 1},
        {":a!b@c QUIT :gone\n:x!y@z JOIN #c", {"a!b@c", "QUIT", "gone"}, 2, 1},
    };
    for (const Case &c : cases) {
        Parsed p(c.line);
        EXPECT_EQ(c.words, p.Words()) << c.line;
        EXPECT_EQ((int)c.words.size(), p.count) << c.line;
        EXPECT_EQ((int)c.words.size() - 1, p.m.lastIndex) << c.line;
        EXPECT_EQ(c.trailing, p.m.trailingIndex) << c.line;
        EXPECT_EQ(c.trailing, p.m.firstPrintIndex) << c.line;
        EXPECT_EQ(c.prefix, p.m.hasPrefix) << c.line;
        EXPECT_TRUE(p.NullsAfterLast()) << c.line;
        EXPECT_EQ(p.count, SplitServerLine(nullptr, c.line)) << c.line; // counting agrees
    }
}

TEST(SplitServerLine, LinesWithoutWords)
{
    for (const char *line : {"", "   ", ":", ":   ", "\r", "\r\n", "\n PING"}) {
        Parsed p(line);
        EXPECT_EQ(0, p.count) << '"' << line << '"';
        EXPECT_EQ(0, SplitServerLine(nullptr, line));
    }
    EXPECT_EQ(0, SplitServerLine(nullptr, nullptr));
}

TEST(SplitServerLine, SenderAddress)
{
    Parsed p(":nick!user@host PRIVMSG #chan :hi");
    CutSenderAddress(&p.m);
    EXPECT_STREQ("nick", p.m.words[0]);
    EXPECT_STREQ("user@host", p.m.userHost);
    Parsed server(":irc.test NOTICE me :hi");
    CutSenderAddress(&server.m);
    EXPECT_STREQ("irc.test", server.m.words[0]);
    EXPECT_EQ(nullptr, server.m.userHost);
    Parsed odd(":a!b!c PRIVMSG x :y");
    CutSenderAddress(&odd.m);
    EXPECT_STREQ("a", odd.m.words[0]);
    EXPECT_STREQ("b!c", odd.m.userHost);
}

TEST(SplitServerLine, LongLinesAreCutAt999Characters)
{
    std::string text(1200, 'x');
    std::string line = ":n!u@h PRIVMSG #c :" + text;
    Parsed p(line.c_str());
    ASSERT_EQ(4, p.count);
    EXPECT_EQ(999u - strlen("n!u@h PRIVMSG #c :"), strlen(p.m.words[3]));
    // 899 characters, the longest line the reader hands on, arrives whole.
    std::string reader = ":n!u@h PRIVMSG #c :" + std::string(899 - 19, 'y');
    ASSERT_EQ(899u, reader.size());
    Parsed whole(reader.c_str());
    EXPECT_EQ(880u, strlen(whole.m.words[3]));
}

TEST(SplitServerLine, AsManyWordsAsTheLongestLineHolds)
{
    std::string line;
    for (int i = 0; i < 700; i++) line += "a ";
    Parsed p(line.c_str());
    EXPECT_EQ(kServerWordLimit, p.count); // 999 characters hold 500 words
    EXPECT_STREQ("a", p.m.words[kServerWordLimit - 1]);
    EXPECT_TRUE(p.NullsAfterLast());
    EXPECT_EQ(kServerWordLimit, SplitServerLine(nullptr, line.c_str()));

    // A record with a small word array drops the words it cannot hold.
    ServerMessage small;
    char *words[8];
    ClearServerMessage(&small, words, 8);
    EXPECT_EQ(4, SplitServerLine(&small, "a b c d e f g h i"));
    EXPECT_EQ(nullptr, words[4]);
    EXPECT_EQ(nullptr, words[7]);
}

TEST(ServerNumericValue, Words)
{
    struct Case {
        const char *word;
        int value;
    } cases[] = {{"001", 1},   {"000", 0},    {"999", 999},    {"433", 433}, {"123456789", 123456789},
                 {"1234567890", 0}, {"12a", 0}, {"PRIVMSG", 0}, {"", 0},      {nullptr, 0},
                 {"-1", 0}};
    for (const Case &c : cases) EXPECT_EQ(c.value, ServerNumericValue(c.word)) << (c.word ? c.word : "(null)");
}

struct RepairCase {
    const char *line;
    uint32_t serverType;
    int result;
    Words words;
    int trailing;
};

TEST(RepairPrefixlessLine, TableOfLines)
{
    RepairCase cases[] = {
        {"PING :token", 0, PREFIXLESS_PING, {"PING", "token"}, 1},
        {"PING", 0, PREFIXLESS_PING, {"PING"}, 0},
        {"ERROR :Closing Link: me", 0, PREFIXLESS_ERROR, {"ERROR", "Closing Link: me"}, 1},
        {"error: Closing Link", 0, PREFIXLESS_ERROR, {"error:", "Closing", "Link"}, 0},
        {"NOTICE AUTH :*** Looking up", 0, PREFIXLESS_DISPATCH, {"irc.test", "NOTICE", "me", "*** Looking up"}, 3},
        {"NOTICE AUTH", 0, PREFIXLESS_DISPATCH, {"irc.test", "NOTICE", "me", "--"}, 3},
        {"NOTICE AUTH a b c d", 0, PREFIXLESS_DISPATCH, {"irc.test", "NOTICE", "me", "--"}, 3},
        {"PONG irc.test :token", 0, PREFIXLESS_DISPATCH, {"irc.test", "PONG", "irc.test", "token"}, 3},
        {"PONG", 0, PREFIXLESS_DISPATCH, {"irc.test", "PONG", "", "--"}, 3},
        // c, e, n and p words other than these stay as they are.
        {"NICK newnick", 0, PREFIXLESS_DISPATCH, {"NICK", "newnick"}, 0},
        {"PART #c", 0, PREFIXLESS_DISPATCH, {"PART", "#c"}, 0},
        {"CREATE #room", 0, PREFIXLESS_DISPATCH, {"CREATE", "#room"}, 0},
        // The extended dialect's CREATE is the own user's JOIN.
        {"CREATE #room", kServerExtendedChat, PREFIXLESS_DISPATCH, {"me!ident@irc.test", "JOIN", "#room"}, 0},
        {"CREATE :#room", kServerExtendedChat, PREFIXLESS_DISPATCH, {"me!ident@irc.test", "JOIN", "#room"}, 2},
        // Any other first letter: the server name goes in front.
        {"WALLOPS a :text here", 0, PREFIXLESS_DISPATCH, {"irc.test", "WALLOPS", "a", "text here"}, 3},
        {"XYZ a b", 0, PREFIXLESS_DISPATCH, {"irc.test", "XYZ", "a", "b"}, 0},
        {"001 me :Welcome", 0, PREFIXLESS_DISPATCH, {"irc.test", "001", "me", "Welcome"}, 3},
    };
    ServerLineContext context = {"irc.test", "me", "ident", 0};
    for (const RepairCase &c : cases) {
        Parsed p(c.line);
        context.serverType = c.serverType;
        EXPECT_EQ(c.result, RepairPrefixlessLine(&p.m, &context)) << c.line;
        std::vector<std::string> words;
        for (int i = 0; i <= p.m.lastIndex; i++) words.push_back(p.m.words[i] ? p.m.words[i] : "(null)");
        EXPECT_EQ(c.words, words) << c.line;
        EXPECT_EQ(c.trailing, p.m.trailingIndex) << c.line;
        EXPECT_EQ(c.trailing, p.m.firstPrintIndex) << c.line;
        EXPECT_TRUE(p.NullsAfterLast()) << c.line;
    }
}

TEST(RepairPrefixlessLine, WithoutAServerNameNothingMovesUp)
{
    ServerLineContext context = {"", "me", "ident", 0};
    Parsed p("XYZ a b");
    RepairPrefixlessLine(&p.m, &context);
    EXPECT_STREQ("XYZ", p.m.words[0]);
    EXPECT_EQ(2, p.m.lastIndex);
}

TEST(RepairPrefixlessLine, AddedWordsAreWritable)
{
    // Handlers change words in place (a target loses its '@'); the texts the
    // repair puts in belong to the record.
    ServerLineContext context = {"irc.test", "me", "ident", 0};
    Parsed p("NOTICE AUTH");
    RepairPrefixlessLine(&p.m, &context);
    p.m.words[3][0] = '!';
    p.m.words[0][0] = 'I';
    EXPECT_STREQ("!-", p.m.words[3]);
    EXPECT_STREQ("Irc.test", p.m.words[0]);
}

TEST(RepairPrefixlessLine, TheLongestLineStillMovesUp)
{
    std::string line;
    for (int i = 0; i < 700; i++) line += "a ";
    line[0] = 'X';
    Parsed p(line.c_str());
    ASSERT_EQ(kServerWordLimit, p.count);
    ServerLineContext context = {"irc.test", "me", "ident", 0};
    RepairPrefixlessLine(&p.m, &context);
    EXPECT_EQ(kServerWordLimit, p.m.lastIndex);
    EXPECT_STREQ("irc.test", p.m.words[0]);
    EXPECT_STREQ("X", p.m.words[1]);
    EXPECT_TRUE(p.NullsAfterLast());
}

} // namespace
