// The start-up command line applied to the program (see
// command_line_apply.h). The port of a link that names none is the
// configured default server port, or its built-in default while the
// settings are not loaded yet.
#include "frame/command_line_apply.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "foundation/bounded_text.h"
#include "foundation/file_paths.h"
#include "foundation/option_vectors.h"
#include "foundation/program_paths.h"
#include "foundation/settings_store.h"
#include "frame/command_line.h"
#include "irc/irc_standins.h"

// Connects the text parser to the program's globals, files and options. ParseCommandLine copies
// the current start-up values and paths into a result, lets ParseCommandLineText change it through
// the small adapters defined here, and copies everything back. ReadStartupLinkFile is the
// link-file adapter's target and can also be called directly; it picks the INI or the plain-text
// form and leaves the final checks to FinishLinkFile.
static unsigned short DefaultServerPort()
{
    unsigned short port = OptionPort(OPT_SERVER_PORT);
    return port ? port : (unsigned short)OptionDefault(OPT_SERVER_PORT);
}

// PathExists gets a bounded copy, not the caller's text; its second argument is 2 for a folder and
// 1 for a file.
static int FolderExists(const char *path)
{
    char copy[kPathBuffer];
    CopyText(copy, path);
    return PathExists(copy, 2);
}

static int FileExists(const char *path)
{
    char copy[kPathBuffer];
    CopyText(copy, path);
    return PathExists(copy, 1);
}

static int ChannelName(const char *text) { return IsChannelName(text); }

int ReadStartupLinkFile(const char *file, char *host, size_t hostSize, char *channels, size_t channelsSize,
                        unsigned short *port)
{
    if (!file || !file[0]) return 0;
    char path[kPathBuffer];
    CopyText(path, file);
    // Expanded first, so that the existence check, the INI reads and fopen all use the same path.
    ExpandProgramPath(path);
    if (!PathExists(path, 1)) return 0;

    // Starts zeroed, and the section supplies no channel key: a key comes only from the plain-text
    // form.
    LinkFileValues values = {};
    IniReadString(kLinkFileSection, kLinkKeyHost, "", values.host, sizeof values.host, path);
    IniReadString(kLinkFileSection, kLinkKeyPort, "", values.port, sizeof values.port, path);
    IniReadString(kLinkFileSection, kLinkKeyChannel, "", values.channel, sizeof values.channel, path);
    // A port alone does not count as the INI form; it is discarded and the file is read again as
    // plain lines.
    if (!values.host[0] && !values.channel[0]) {
        // The plain-text form; a link file is small, at most 16 KB is read.
        values = LinkFileValues{};
        FILE *f = fopen(path, "rb");
        if (!f) return 0;
        // Static to keep 16 KB off the stack, so calls must not overlap. One byte is held back for
        // the terminator that ParseLinkFileText relies on.
        static char text[16384];
        size_t n = fread(text, 1, sizeof text - 1, f);
        fclose(f);
        text[n] = 0;
        ParseLinkFileText(text, values);
    }
    return FinishLinkFile(values, host, hostSize, channels, channelsSize, port, DefaultServerPort());
}

static int ReadLinkFileService(const char *file, char *host, size_t hostSize, char *channels, size_t channelsSize,
                               unsigned short *port)
{
    return ReadStartupLinkFile(file, host, hostSize, channels, channelsSize, port);
}

void ParseCommandLine(const char *commandLine)
{
    if (!commandLine) return;
    CommandLineServices services = {ChannelName, FolderExists, FileExists, ReadLinkFileService, DefaultServerPort()};
    static CommandLineResult result;
    // The result is static because of its large buffers, so it is reset on each call before the
    // current values go in.
    result = CommandLineResult{};
    // Starting from the current values means that whatever the line leaves out is stored back as
    // it was: a line with only "-nBob" changes just StartupNick.
    result.connect = StartupConnect;
    CopyText(result.server, StartupServer);
    result.port = StartupPort;
    CopyText(result.channels, StartupChannels);
    CopyText(result.nick, StartupNick);
    CopyText(result.altNick, StartupAltNick);
    CopyText(result.programFolder, ProgramFolder);
    CopyText(result.iniPath, SettingsPath);

    ParseCommandLineText(commandLine, result, services);

    StartupConnect = result.connect;
    CopyText(StartupServer, result.server);
    StartupPort = result.port;
    CopyText(StartupChannels, result.channels);
    CopyText(StartupNick, result.nick);
    CopyText(StartupAltNick, result.altNick);
    // A folder switch moves both paths, which is why this must happen before the settings are
    // loaded from SettingsPath.
    CopyText(ProgramFolder, result.programFolder);
    CopyText(SettingsPath, result.iniPath);
}
