// The start-up command line, server links and link files: tables of lines
// and what they yield, with fake file and folder checks.
#include "frame/command_line.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Runs the parsers on tables of input and compares every output field, so a row also proves what
// its input leaves alone. File and folder questions go through a table of function pointers, which
// the fakes here fill, so no real disk is touched. Three levels are covered: the whole command
// line, a single server link, and the text of a link file, which is first split into raw values
// and then finished into host, channels and port. A new rule usually needs just a new row, plus a
// path in the fakes if it asks about the disk.
int FakeIsChannel(const char *t) { return t[0] == '#' || t[0] == '&'; }
int FakeFolderExists(const char *p)
{
    return !strcmp(p, "C:\\chat") || !strcmp(p, "C:\\My chats") || !strcmp(p, "C:\\new\\") ||
           !strcmp(p, "C:\\prog\\sub\\");
}
int FakeFileExists(const char *p) { return !strcmp(p, "C:\\old\\mine.ini"); }
int FakeReadLinkFile(const char *file, char *host, size_t hs, char *chans, size_t cs, unsigned short *port)
{
    // Any other name counts as unreadable and leaves the outputs untouched; the other.chn row
    // relies on this.
    if (strcmp(file, "work.irc")) return 0;
    snprintf(host, hs, "link.example");
    snprintf(chans, cs, "#linked");
    *port = 7000;
    return 1;
}

// The last field is the default port, which a link without a port of its own receives.
const CommandLineServices kServices = {FakeIsChannel, FakeFolderExists, FakeFileExists, FakeReadLinkFile, 6667};

struct LineCase {
    const char *line;
    int connect;
    const char *server;
    int port;
    const char *channels;
    const char *nick;
    const char *altNick;
    const char *folder;
    const char *ini;
};

// Starts from a filled-in program folder and settings path, as the parser expects, so a row can
// tell "left alone" from "cleared". The other fields start at zero.
CommandLineResult Parse(const char *line)
{
    CommandLineResult r = {};
    strcpy(r.programFolder, "C:\\prog\\");
    strcpy(r.iniPath, "C:\\prog\\ircclient.ini");
    ParseCommandLineText(line, r, kServices);
    return r;
}

TEST(ParseCommandLineText, TableOfLines)
{
    const LineCase cases[] = {
        {"", 0, "", 0, "", "", "", "C:\\prog\\", "C:\\prog\\ircclient.ini"},
        {"#chan", 1, "", 0, "#chan", "", "", "C:\\prog\\", "C:\\prog\\ircclient.ini"},
        {"-nBob,Bobby", 0, "", 0, "", "Bob", "Bobby", "C:\\prog\\", "C:\\prog\\ircclient.ini"},
        {"-NBob", 0, "", 0, "", "Bob", "", "C:\\prog\\", "C:\\prog\\ircclient.ini"},
        {"-sirc.example.org:6668", 1, "irc.example.org:6668", 0, "", "", "", "C:\\prog\\", "C:\\prog\\ircclient.ini"},
        {"-sirc://h.example:7000/room?pw", 1, "h.example", 7000, "#room pw", "", "", "C:\\prog\\",
         "C:\\prog\\ircclient.ini"},
        {"irc://h.example", 1, "h.example", 6667, "", "", "", "C:\\prog\\", "C:\\prog\\ircclient.ini"},
        // a link with nothing after its scheme is skipped
        {"irc://", 0, "", 0, "", "", "", "C:\\prog\\", "C:\\prog\\ircclient.ini"},
        {"irc:", 0, "", 0, "", "", "", "C:\\prog\\", "C:\\prog\\ircclient.ini"},
        // the key switch before any channel adds nothing, but asks to connect
        {"-ksecret -j#a", 1, "", 0, "#a", "", "", "C:\\prog\\", "C:\\prog\\ircclient.ini"},
        {"-j#a -ksecret", 1, "", 0, "#a secret", "", "", "C:\\prog\\", "C:\\prog\\ircclient.ini"},
        // a channel word after the channel switch replaces the channels
        {"-j#a,#b #c", 1, "", 0, "#c", "", "", "C:\\prog\\", "C:\\prog\\ircclient.ini"},
        {"-dC:\\chat", 0, "", 0, "", "", "", "C:\\chat\\", "C:\\chat\\ircclient.ini"},
        {"-d\"C:\\My chats\" -nAnn", 0, "", 0, "", "Ann", "", "C:\\My chats\\", "C:\\My chats\\ircclient.ini"},
        // an unclosed quote ends the parsing after its value
        {"-d\"C:\\My chats -nAnn", 0, "", 0, "", "", "", "C:\\prog\\", "C:\\prog\\ircclient.ini"},
        {"-d\"C:\\chat -nAnn", 0, "", 0, "", "", "", "C:\\prog\\", "C:\\prog\\ircclient.ini"},
        // a folder switch naming no folder changes nothing
        {"-dC:\\missing -nAnn", 0, "", 0, "", "Ann", "", "C:\\prog\\", "C:\\prog\\ircclient.ini"},
        {"-d", 0, "", 0, "", "", "", "C:\\prog\\", "C:\\prog\\ircclient.ini"},
        // settings files: existing, new in an existing folder, in a missing folder
        {"C:\\old\\mine.ini", 0, "", 0, "", "", "", "C:\\prog\\", "C:\\old\\mine.ini"},
        {"-iC:\\new\\fresh.INI", 0, "", 0, "", "", "", "C:\\prog\\", "C:\\new\\fresh.INI"},
        {"C:\\gone\\fresh.ini", 0, "", 0, "", "", "", "C:\\prog\\", "C:\\prog\\ircclient.ini"},
        {"sub\\rel.ini", 0, "", 0, "", "", "", "C:\\prog\\", "sub\\rel.ini"},
        {"work.irc", 1, "link.example", 7000, "#linked", "", "", "C:\\prog\\", "C:\\prog\\ircclient.ini"},
        {"other.chn", 0, "", 0, "", "", "", "C:\\prog\\", "C:\\prog\\ircclient.ini"},
        // unknown switches and bare server names are ignored
        {"-zoo irc.example.org %1", 0, "", 0, "", "", "", "C:\\prog\\", "C:\\prog\\ircclient.ini"},
        {"-optfunc -nZed", 0, "", 0, "", "Zed", "", "C:\\prog\\", "C:\\prog\\ircclient.ini"},
        // double blanks make an empty word, which is skipped
        {"-nA  #x", 1, "", 0, "#x", "A", "", "C:\\prog\\", "C:\\prog\\ircclient.ini"},
    };
    for (const LineCase &c : cases) {
        // Names the failing row, since the checks below report only the differing values.
        SCOPED_TRACE(c.line);
        CommandLineResult r = Parse(c.line);
        EXPECT_EQ(c.connect, r.connect);
        EXPECT_STREQ(c.server, r.server);
        EXPECT_EQ(c.port, r.port);
        EXPECT_STREQ(c.channels, r.channels);
        EXPECT_STREQ(c.nick, r.nick);
        EXPECT_STREQ(c.altNick, r.altNick);
        EXPECT_STREQ(c.folder, r.programFolder);
        EXPECT_STREQ(c.ini, r.iniPath);
    }
}

TEST(ParseCommandLineText, NullAndOverlongLinesAreSafe)
{
    CommandLineResult r = Parse(nullptr);
    EXPECT_EQ(0, r.connect);
    // The nick switch starts after more than 3000 characters, far past what is read, while the
    // channel at the front is still used, cut to fit its buffer.
    std::string longLine = "-j#" + std::string(3000, 'x') + " -nLate";
    r = Parse(longLine.c_str());
    EXPECT_EQ(1, r.connect);
    EXPECT_LT(strlen(r.channels), sizeof r.channels);
    EXPECT_STREQ("", r.nick); // beyond the 949 characters that are read
    // Nothing but quotes: the parser must still come to an end and find nothing to connect to.
    std::string quotes(2000, '"');
    r = Parse(quotes.c_str());
    EXPECT_EQ(0, r.connect);
}

struct LinkCase {
    const char *link;
    int result;
    const char *host;
    const char *channels;
    int port;
};

// An empty, zero or too large port falls back to the default passed in. The key is split off at
// the last question mark, so x?y?z gives channel #x?y and key z, and a comma ends the channel.
// Line breaks are dropped, which keeps the channel text on one line: c, CR, LF, QUIT becomes
// #cQUIT. A link without a host returns 0 and sets no port, not even the default.
TEST(ParseServerLink, TableOfLinks)
{
    const LinkCase cases[] = {
        {"irc://irc.example.net:6669/chat?k3y", 1, "irc.example.net", "#chat k3y", 6669},
        {"irc://irc.example.net:6669", 1, "irc.example.net", "", 6669},
        {"irc://irc.example.net:", 1, "irc.example.net", "", 6667},
        {"irc://irc.example.net:0/", 1, "irc.example.net", "", 6667},
        {"irc://irc.example.net:99999", 1, "irc.example.net", "", 6667},
        {"irc:irc.example.net/a,needpass", 1, "irc.example.net", "#a", 6667},
        {"irc://irc.example.net///", 1, "irc.example.net", "", 6667},
        {"IRC://h/x?y?z", 1, "h", "#x?y z", 6667},
        {"irc:// h.example junk/c", 1, "h.example", "#c", 6667},
        {"irc://h/c\r\nQUIT", 1, "h", "#cQUIT", 6667},
        {"irc://", 0, "", "", 0},
        {"irc:/", 0, "", "", 0},
        {"irc", 0, "", "", 0},
        {"", 0, "", "", 0},
    };
    for (const LinkCase &c : cases) {
        SCOPED_TRACE(c.link);
        char host[100] = "", chans[100] = "";
        unsigned short port = 0;
        EXPECT_EQ(c.result, ParseServerLink(c.link, host, sizeof host, chans, sizeof chans, &port, 6667));
        EXPECT_STREQ(c.host, host);
        EXPECT_STREQ(c.channels, chans);
        EXPECT_EQ(c.port, port);
    }
    // With no link the null outputs are not written to.
    EXPECT_EQ(0, ParseServerLink(nullptr, nullptr, 0, nullptr, 0, nullptr, 6667));
}

TEST(ParseServerLink, LongHostIsCutAt90)
{
    // The host buffer holds 400, so the cut at 90 is the parser's own limit and not the buffer's.
    // The channel is still found because it is taken from the full link.
    std::string link = "irc://" + std::string(300, 'h') + ":7000/c";
    char host[400] = "", chans[100] = "";
    unsigned short port = 0;
    EXPECT_EQ(1, ParseServerLink(link.c_str(), host, sizeof host, chans, sizeof chans, &port, 6667));
    EXPECT_EQ(90u, strlen(host));
    EXPECT_EQ(6667, port); // the port fell beyond the 90 characters
    EXPECT_STREQ("#c", chans);
}

struct LinkFileCase {
    const char *text;
    int result;
    const char *host;
    const char *channels;
    int port;
};

// The default passed in is 6666, not 6667, to tell two cases apart: a port line without a usable
// number gives 6666, while a text with no port line gives 6667. Keywords match in any case, a
// value ends at the first blank, and a host or a channel alone is enough for a result of 1.
TEST(LinkFile, PlainTextForm)
{
    const LinkFileCase cases[] = {
        {"host irc.example.org\nport 7001\nchannel lobby\nkey pw\n", 1, "irc.example.org", "#lobby pw", 7001},
        {"  HOST\t\tirc.example.org extra\r\nChannel #x\r\n", 1, "irc.example.org", "#x", 6667},
        {"channel only", 1, "", "#only", 6667},
        {"port 0\nhost h", 1, "h", "", 6666},
        {"port abc\nhost h", 1, "h", "", 6666},
        {"host\nchannel\n", 0, "", "", 0},
        {"colour blue\n", 0, "", "", 0},
        {"", 0, "", "", 0},
    };
    for (const LinkFileCase &c : cases) {
        SCOPED_TRACE(c.text);
        LinkFileValues v = {};
        ParseLinkFileText(c.text, v);
        char host[100] = "", chans[100] = "";
        unsigned short port = 0;
        EXPECT_EQ(c.result, FinishLinkFile(v, host, sizeof host, chans, sizeof chans, &port, 6666));
        EXPECT_STREQ(c.host, host);
        EXPECT_STREQ(c.channels, chans);
        EXPECT_EQ(c.port, port);
    }
}

TEST(LinkFile, LongValuesAreCut)
{
    // The last line has no line break, so the channel also shows that the end of the text closes a
    // value.
    std::string text = "host " + std::string(500, 'a') + "\nport 123456789\nchannel " + std::string(500, 'c');
    LinkFileValues v = {};
    ParseLinkFileText(text.c_str(), v);
    EXPECT_EQ(90u, strlen(v.host));
    EXPECT_STREQ("1234567", v.port);
    EXPECT_EQ(90u, strlen(v.channel));
}

TEST(HasWholeArgument, MatchesWholeArgumentsOnly)
{
    EXPECT_EQ(1, HasWholeArgument("-uninstall", kSwitchUninstall));
    EXPECT_EQ(1, HasWholeArgument("-nBob  -UNINSTALL #x", kSwitchUninstall));
    EXPECT_EQ(1, HasWholeArgument("\"-uninstall\"", kSwitchUninstall));
    EXPECT_EQ(0, HasWholeArgument("irc://host/-uninstall", kSwitchUninstall));
    EXPECT_EQ(0, HasWholeArgument("-uninstaller", kSwitchUninstall));
    // Blanks inside quotes do not separate arguments, so the switch here is just part of a path.
    EXPECT_EQ(0, HasWholeArgument("\"C:\\a -uninstall b\\x.irc\"", kSwitchUninstall));
    EXPECT_EQ(0, HasWholeArgument("", kSwitchUninstall));
    EXPECT_EQ(0, HasWholeArgument(nullptr, kSwitchUninstall));
    EXPECT_EQ(1, HasWholeArgument("x\t-optfunc", kSwitchOptionalFunction));
}

} // namespace
