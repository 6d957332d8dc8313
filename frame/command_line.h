// The start-up command line and server links, as pure text functions: which
// nick, server, channels, settings folder or file and link the line names.
// Everything that touches files or the settings reaches this code through
// CommandLineServices, so the parser runs without a window system;
// command_line_apply.cpp feeds it the real services and stores the results.
//
// Switches (case-insensitive, the value glued to the switch):
//   -nNICK[,ALT]   nick and alternative nick      -sHOST[:PORT]  server
//   -jCHANNELS     channels to join               -kKEY          channel key
//   -dFOLDER       settings folder (may be quoted: -d"C:\My chats")
//   -iFILE         a settings file (.ini) or a link file (.irc, .chn); the
//                  switch is optional: a bare file name works the same way
//   #channel       a word that is a channel name joins it
//   irc://host[:port][/channel[?key]]  a server link
//   %1             a placeholder left unfilled by a shortcut; ignored
// Handled before parsing, as whole arguments only: -uninstall, -optfunc.
#pragma once
#include <cstddef>

#include "foundation/text_limits.h"

// Switch texts. kSwitchUninstall and kSwitchOptionalFunction are matched
// against whole arguments by the entry point (HasWholeArgument).
inline constexpr char kSwitchUninstall[] = "-uninstall";     // 10 characters
inline constexpr char kSwitchOptionalFunction[] = "-optfunc"; // 8 characters
inline constexpr char kSwitchNick[] = "-n";
inline constexpr char kSwitchServer[] = "-s";
inline constexpr char kSwitchChannel[] = "-j";
inline constexpr char kSwitchChannelKey[] = "-k";
inline constexpr char kSwitchFolder[] = "-d";
inline constexpr char kSwitchFile[] = "-i";
inline constexpr char kIgnoredPlaceholder[] = "%1";
inline constexpr char kLinkScheme[] = "irc:";                // 4 characters
inline constexpr char kIniExtension[] = ".ini";
inline constexpr char kLinkFileExtension1[] = ".irc";
inline constexpr char kLinkFileExtension2[] = ".chn";
inline constexpr char kChannelFormat[] = "#%s";
inline constexpr char kChannelKeySeparator = ' ';
inline constexpr char kDefaultPortText[] = "6667";
// The link file: an INI section with three keys, or plain lines of a
// keyword, blanks or tabs, and a value.
inline constexpr char kLinkFileSection[] = "link";
inline constexpr char kLinkKeyHost[] = "host";
inline constexpr char kLinkKeyPort[] = "port";
inline constexpr char kLinkKeyChannel[] = "channel";
inline constexpr char kLinkKeyChannelKey[] = "key";

constexpr int kStartupServerSize = kPathBuffer; // host, or host:port
constexpr int kStartupNickSize = 100;

// The start-up values the command line fills; cleared by process
// initialisation before the line is read (ClearStartupValues). The
// connection code reads them when it connects; StartupChannels is joined once
// the registration completes and then cleared.
extern int StartupConnect;                         // the line asked to connect at start-up
extern char StartupServer[kStartupServerSize];     // empty: the configured server
extern unsigned short StartupPort;                 // 0: none given
extern char StartupChannels[kLineBuffer];          // "#a,#b" or "#a key"
extern char StartupNick[kStartupNickSize];         // empty: the configured nick
extern char StartupAltNick[kStartupNickSize];
void ClearStartupValues();

// What the parser needs from the rest of the program.
struct CommandLineServices {
    int (*isChannelName)(const char *text);  // the word begins with a channel-type character
    int (*folderExists)(const char *path);
    int (*fileExists)(const char *path);
    // ReadStartupLinkFile: 1 when the file gave a host or channel.
    int (*readLinkFile)(const char *file, char *host, size_t hostSize, char *channels,
                        size_t channelsSize, unsigned short *port);
    unsigned short defaultPort;               // stands for a port of 0
};

// The parser's results. The caller fills programFolder and iniPath with the
// current paths; every other field starts empty.
struct CommandLineResult {
    int connect;
    char server[kStartupServerSize];
    unsigned short port;
    char channels[kLineBuffer];
    char nick[kStartupNickSize];
    char altNick[kStartupNickSize];
    char programFolder[kPathBuffer]; // ends with '\'
    char iniPath[kPathBuffer];
};

// Parses a command line (null does nothing) into result. Bad input is never
// an error: an unknown word, a missing folder or file, an unreadable link
// file or a link with nothing after its scheme is skipped; an unclosed quote
// ends the parsing after its value.
void ParseCommandLineText(const char *line, CommandLineResult &result, const CommandLineServices &services);

// Parses a server link "irc://host[:port][/channel[?key]]": host (at most 90
// characters) and port, and the channel with '#' put in front, its key after
// a blank. Port 0, or none, gives defaultPort. Returns 0 when nothing is left
// after the scheme and its slashes (the outputs are then unchanged), else 1.
// Carriage returns and line feeds never reach the outputs.
int ParseServerLink(const char *link, char *host, size_t hostSize, char *channels, size_t channelsSize,
                    unsigned short *port, unsigned short defaultPort);

// The values a link file gives (before the defaults are applied).
struct LinkFileValues {
    char host[100];
    char port[10];
    char channel[100];
    char key[100];
};
// Reads the plain-text form of a link file into values: lines of a keyword
// (host, port, channel, key; case-insensitive), blanks or tabs, and a value.
void ParseLinkFileText(const char *text, LinkFileValues &values);
// The last steps of reading a link file: cuts the values at their first
// blank, applies the default port and the '#', and writes host, channels and
// port. Returns 0 when neither a host nor a channel was given.
int FinishLinkFile(LinkFileValues &values, char *host, size_t hostSize, char *channels, size_t channelsSize,
                   unsigned short *port, unsigned short defaultPort);

// 1 when one of the command line's arguments (split at blanks and tabs,
// double quotes grouping) equals word, ignoring case. Text that merely
// contains the word, such as a link, does not count.
int HasWholeArgument(const char *commandLine, const char *word);
