// The start-up settings loader (LoadSettings, in its fixed order), the
// savers of the general settings, the current-server entry with its password
// kept scrambled, the main window's placement value and the first-run moves
// of log and sound files into sub-folders.
#include "foundation/settings_loader.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "chrome/chrome_standins.h"
#include "dcc/dcc_standins.h"
#include "dialogs/dialogs_standins.h"
#include "foundation/bounded_text.h"
#include "foundation/event_sounds.h"
#include "foundation/file_paths.h"
#include "foundation/general_settings.h"
#include "foundation/option_vectors.h"
#include "foundation/program_paths.h"
#include "foundation/program_version.h"
#include "foundation/resource_strings.h"
#include "foundation/settings_schema.h"
#include "foundation/settings_store.h"
#include "foundation/string_list.h"
#include "foundation/text_files.h"
#include "foundation/token_split.h"
#include "frame/colours.h"
#include "frame/command_line.h"
#include "frame/frame_standins.h"
#include "frame/window_list.h"
#include "frame/window_options.h"
#include "frame/window_placement.h"
#include "irc/irc_standins.h"
#include "media/media_standins.h"
#include "script/script_standins.h"

// ---- the current server entry ----

// Where the password of an entry lies: after the ':' that ends the ports, up
// to the group marker (trailing blanks before it stay with the entry).
// Returns 0 when the entry has no password field.
static int FindEntryPassword(const char *entry, size_t *colon, size_t *end)
{
    const char *rest = strstr(entry, kServerEntryMarker);
    rest = rest ? rest + strlen(kServerEntryMarker) : entry;
    const char *group = strstr(rest, kServerGroupMarker);
    size_t stop = group ? (size_t)(group - entry) : strlen(entry);
    while (stop > (size_t)(rest - entry) && entry[stop - 1] == ' ') stop--;
    size_t restStart = (size_t)(rest - entry);
    const char *hostEnd = (const char *)memchr(rest, ':', stop - restStart);
    if (!hostEnd) return 0;
    size_t portsStart = (size_t)(hostEnd - entry) + 1;
    const char *portsEnd = (const char *)memchr(entry + portsStart, ':', stop - portsStart);
    if (!portsEnd) return 0;
    *colon = (size_t)(portsEnd - entry);
    *end = stop;
    return 1;
}

// Stores the entry without its password and the password scrambled. With
// keepClear set (converting an older clear entry), the clear entry is only
// removed once its password is safely stored.
static void StoreServerEntry(const char *entry, bool keepClear)
{
    char stripped[kValueBuffer], password[kValueBuffer] = "";
    CopyText(stripped, entry);
    size_t colon, end;
    if (FindEntryPassword(stripped, &colon, &end)) {
        CopyText(password, sizeof password, "");
        size_t length = end - colon - 1;
        if (length >= sizeof password) length = sizeof password - 1;
        memcpy(password, stripped + colon + 1, length);
        password[length] = 0;
        memmove(stripped + colon, stripped + end, strlen(stripped + end) + 1);
    }
    IniWriteString(kSectionServer, kKeyCurrentServer, stripped, SettingsPath);
    int stored = IniWriteSecret(kSectionServer, kKeyCurrentServerPassword, password, SettingsPath);
    if (!keepClear || stored || !password[0])
        IniWriteString(kSectionServer, kKeyCurrentServerPlain, nullptr, SettingsPath);
}

void WriteCurrentServerEntry(const char *entry) { StoreServerEntry(entry ? entry : "", false); }

int ReadCurrentServerEntry(char *out, int size)
{
    if (!out || size <= 0) return 0;
    if (IniReadString(kSectionServer, kKeyCurrentServerPlain, nullptr, out, size, SettingsPath) > 0) {
        StoreServerEntry(out, true);
        return (int)strlen(out);
    }
    IniReadString(kSectionServer, kKeyCurrentServer, nullptr, out, size, SettingsPath);
    char password[kValueBuffer];
    IniReadSecret(kSectionServer, nullptr, kKeyCurrentServerPassword, password, sizeof password,
                  SettingsPath);
    if (!password[0] || !out[0]) return (int)strlen(out);
    // The password goes back after the ports, before the blanks and the
    // group marker that follow them.
    const char *rest = strstr(out, kServerEntryMarker);
    rest = rest ? rest + strlen(kServerEntryMarker) : out;
    const char *group = strstr(rest, kServerGroupMarker);
    size_t at = group ? (size_t)(group - out) : strlen(out);
    while (at > (size_t)(rest - out) && out[at - 1] == ' ') at--;
    char joined[kValueBuffer];
    CopyText(joined, sizeof joined, "");
    if (at < sizeof joined) {
        memcpy(joined, out, at);
        joined[at] = 0;
    }
    AppendText(joined, ":");
    AppendText(joined, password);
    AppendText(joined, out + at);
    CopyText(out, size, joined);
    return (int)strlen(out);
}

// ---- LoadSettings ----

// Reads one value of the settings file.
static int Read(const char *section, const char *key, char *out, int size)
{
    return IniReadString(section, key, nullptr, out, size, SettingsPath);
}
template <size_t N> static int Read(const char *section, const char *key, char (&out)[N])
{
    return Read(section, key, out, (int)N);
}

// A value moved from an older key: when the older key holds one it is
// written under the current key and the older key deleted; else the current
// key is read.
static void ReadMovedValue(const char *section, const char *oldKey, const char *key, char *out, int size)
{
    if (Read(section, oldKey, out, size) > 0) {
        IniWriteString(section, key, out, SettingsPath);
        IniWriteString(section, oldKey, nullptr, SettingsPath);
    } else {
        Read(section, key, out, size);
    }
}

// A flag stored as a word: on unless the value is the off word. Sets
// *missing when the key is not there at all.
static int ReadWordFlag(const char *section, const char *key, bool *missing)
{
    char value[kValueBuffer];
    static const char kAbsent[] = "\x01";
    IniReadString(section, key, kAbsent, value, sizeof value, SettingsPath);
    if (missing) *missing = strcmp(value, kAbsent) == 0;
    return _stricmp(value, kWordOff) != 0;
}

static void ExpandWhenSet(char *path, size_t size)
{
    if (path[0]) ExpandProgramPath(path, size);
}

static void ReadMaskList(const char *key, const char *defaults, StringListNode *&list)
{
    char value[kValueBuffer];
    if (!Read(kSectionFileFilter, key, value)) CopyText(value, defaults);
    ListFree(list);
    list = SplitTokens(value, kMaskListSeparator[0]);
}

void LoadSettings()
{
    char value[kValueBuffer];

    // 1. Identity; the command line's nicks stand when it gave them.
    Read(kSectionGeneral, kKeyFullName, FullName);
    Read(kSectionGeneral, kKeyEmail, EmailAddress);
    if (StartupNick[0]) CopyText(Nick, StartupNick);
    else Read(kSectionGeneral, kKeyNick, Nick);
    if (StartupAltNick[0]) CopyText(AltNick, StartupAltNick);
    else Read(kSectionGeneral, kKeyAltNick, AltNick);

    // 2. The current server.
    ReadCurrentServerEntry(value, sizeof value);
    ParseServerEntry(value);
    if (!TargetHost[0]) CopyText(TargetHost, CurrentServerHost);

    // 3. The stored local host.
    Read(kSectionLocalHost, kKeyLocalHostName, LocalHostName);
    Read(kSectionLocalHost, kKeyLocalAddressText, LocalAddressText);
    Read(kSectionLocalHost, kKeyLocalAddressNumber, value);
    LocalAddressNumber = value[0] ? strtoul(value, nullptr, 10) : 0;

    // 4. Ident server.
    LoadIdentSettings();

    // 5. Local ports and the address to bind to.
    Read(kSectionSockets, kKeyRandomPorts, value);
    RandomLocalPorts = _stricmp(value, kWordOn) == 0;
    Read(kSectionSockets, kKeyBindToAddress, value);
    BindToConfiguredAddress = _stricmp(value, kWordOn) == 0;
    Read(kSectionSockets, kKeyBindAddress, BindAddressText);

    // 6. Server-list and URL-list files; the URL list is loaded.
    Read(kSectionFiles, kKeyServerListFile, ServerListFile);
    ResolveScriptFileSetting(ServerListFile, kServerListFileName, nullptr, 1);
    Read(kSectionFiles, kKeyUrlListFile, UrlListFile);
    ResolveScriptFileSetting(UrlListFile, kUrlListFileName, nullptr, 1);
    ListFree(UrlList);
    UrlList = LoadTextFileToList(UrlListFile, nullptr, 2);

    // 7. Address book.
    Read(kSectionFiles, kKeyAddressBookFile, AddressBookFile);
    if (!AddressBookFile[0]) {
        CopyText(AddressBookFile, ProgramFolder);
        AppendText(AddressBookFile, kAddressBookFileName);
        MigrateAddressBookSection();
        IniWriteString(kSectionFiles, kKeyAddressBookFile, kAddressBookFileName, SettingsPath);
    }
    ExpandProgramPath(AddressBookFile);

    // 8. Browser (moved from its older key).
    ReadMovedValue(kSectionFiles, kKeyBrowserOld, kKeyBrowser, BrowserPath, sizeof BrowserPath);
    ExpandWhenSet(BrowserPath, sizeof BrowserPath);

    // 9. Mail program and tray icon.
    Read(kSectionFiles, kKeyMailProgram, MailProgramPath);
    FindMailProgramPath(MailProgramPath);
    Read(kSectionFiles, kKeyTrayIconFile, TrayIconFile);
    ExpandWhenSet(TrayIconFile, sizeof TrayIconFile);

    // 10. Finger reply file.
    ReadMovedValue(kSectionFiles, kKeyFingerFileOld, kKeyFingerFile, FingerReplyFile,
                   sizeof FingerReplyFile);
    if (!FingerReplyFile[0]) {
        CopyText(FingerReplyFile, ProgramFolder);
        AppendText(FingerReplyFile, kFingerReplyFileName);
    }
    ExpandProgramPath(FingerReplyFile);

    // 11. Online timer start text, title text, command prefix.
    Read(kSectionGeneral, kKeyOnlineStartText, OnlineStartText);
    Read(kSectionGeneral, kKeyTitleText, TitleText);
    Read(kSectionGeneral, kKeyCommandPrefix, value);
    CommandPrefix = value[0] ? value[0] : '/';

    // 12. Masks of the incoming-file filter.
    ReadMaskList(kKeyAllowMasks, kDefaultAllowMasks, AllowMaskList);
    ReadMaskList(kKeyDenyMasks, kDefaultDenyMasks, DenyMaskList);

    // 13. Separator text.
    Read(kSectionGeneral, kKeySeparator, SeparatorText);
    if (_stricmp(SeparatorText, kSeparatorEmptyWord) == 0) SeparatorText[0] = 0;
    else if (_stricmp(SeparatorText, kSeparatorBlankWord) == 0) CopyText(SeparatorText, " ");
    SeparatorText[kSeparatorLength] = 0;

    // 14. Finger information, quit message, time-stamp format.
    Read(kSectionGeneral, kKeyFingerInfo, FingerInfoText);
    Read(kSectionGeneral, kKeyQuitMessage, QuitMessage);
    Read(kSectionGeneral, kKeyTimeStampFormat, TimeStampFormat);
    if (!TimeStampFormat[0]) CopyText(TimeStampFormat, kDefaultTimeStampFormat);
    TimeStampFormat[kTimeStampFormatLength] = 0;
    size_t n = strlen(TimeStampFormat);
    if (n && TimeStampFormat[n - 1] == ' ') TimeStampFormat[n - 1] = 0;

    // 15. File-server paths. An empty one stays empty: expanding it would
    // serve the program folder, settings file included.
    Read(kSectionDcc, kKeyFileServerRoot, FileServerRoot);
    ExpandWhenSet(FileServerRoot, sizeof FileServerRoot);
    n = strlen(FileServerRoot);
    if (n && FileServerRoot[n - 1] == '\\') FileServerRoot[n - 1] = 0;
    Read(kSectionDcc, kKeyFileServerWelcome, FileServerWelcome);
    ExpandWhenSet(FileServerWelcome, sizeof FileServerWelcome);

    // 16. Direct-connection flags; the first moves from its older key.
    bool missing = false;
    DccOptionFlag = ReadWordFlag(kSectionDcc, kKeyDccFlag, &missing);
    if (missing) {
        DccOptionFlag = ReadWordFlag(kSectionDcc, kKeyDccFlagOld, nullptr);
        IniWriteString(kSectionDcc, kKeyDccFlag, DccOptionFlag ? kWordOn : kWordOff, SettingsPath);
        IniWriteString(kSectionDcc, kKeyDccFlagOld, nullptr, SettingsPath);
    }
    DccSecondOptionFlag = ReadWordFlag(kSectionDcc, kKeyDccSecondFlag, nullptr);
    Read(kSectionDcc, kKeyDccWarnState, value);
    DccWarnOnceState = value[0] ? atoi(value) : 0;

    // 17. The six folders.
    Read(kSectionFolders, kKeyTransferFolder, TransferFolder);
    NormaliseDirSetting(TransferFolder);
    Read(kSectionFolders, kKeyLogFolder, LogFolder);
    NormaliseDirSetting(LogFolder);
    Read(kSectionFolders, kKeyWaveFolder, WaveFolder);
    NormaliseDirSetting(WaveFolder);
    if (!Read(kSectionFolders, kKeyMidiFolder, MidiFolder)) CopyText(MidiFolder, WaveFolder);
    NormaliseDirSetting(MidiFolder);
    if (!Read(kSectionFolders, kKeyMp3Folder, Mp3Folder)) CopyText(Mp3Folder, WaveFolder);
    NormaliseDirSetting(Mp3Folder);
    Read(kSectionFolders, kKeyPictureFolder, PictureFolder);
    NormaliseDirSetting(PictureFolder);

    // 18. Extension-module switches (an older combined value is split).
    if (Read(kSectionExtensions, kKeyExtensionsOld, value) > 0) {
        const char *flag = _stricmp(value, kWordOn) == 0 ? "1" : "0";
        IniWriteString(kSectionExtensions, kKeyExtensionsOld, nullptr, SettingsPath);
        IniWriteString(kSectionExtensions, kKeyExtensionsFirst, flag, SettingsPath);
        IniWriteString(kSectionExtensions, kKeyExtensionsSecond, flag, SettingsPath);
    }
    Read(kSectionExtensions, kKeyExtensionsFirst, value);
    DdeServerOn = atoi(value);
    Read(kSectionExtensions, kKeyExtensionsSecond, value);
    DdeServerOption = atoi(value);

    // 19. Channel-list text; the obsolete section goes.
    Read(kSectionGeneral, kKeyChannelListText, ChannelListText);
    if (Read(kSectionObsoleteWindows, kKeyObsoleteMarker, value) > 0)
        IniWriteString(kSectionObsoleteWindows, nullptr, nullptr, SettingsPath);

    // 20. Global per-channel option block, then the option vectors.
    ReadChannelOptionBlock(nullptr);
    LoadOptionVectors();

    // 21. The modules' own loaders.
    LoadDoubleClickCommands();
    LoadEntryHistory();
    LoadNotifyList();
    LoadEventSoundFiles();
    LoadChannelListSettings();
    LoadProxySettings();
    LoadOnConnectList();
    LoadDropCommands();
    LoadFileTypeRules();
    LoadColourScheme();
    LoadListenServerSettings();
    LoadHighlightRules();
    LoadLineMarkerSettings();
    LoadNickColourRules();
    LoadAgentSettings();
    LoadTransparencySettings();

    // 22. Numbered-key lists.
    IgnoreList = IniReadList(kSectionIgnore, kListKeyPrefix, IgnoreList, SettingsPath, 0);
    AutoOpList = IniReadList(kSectionAutoOp, kListKeyPrefix, AutoOpList, SettingsPath, 0);
    AutoVoiceList = IniReadList(kSectionAutoVoice, kListKeyPrefix, AutoVoiceList, SettingsPath, 0);
    ProtectList = IniReadList(kSectionProtect, kListKeyPrefix, ProtectList, SettingsPath, 0);
    FingerHistory = IniReadList(kSectionFingerHistory, kListKeyPrefix, FingerHistory, SettingsPath, 0);

    // 23. Alias files and popup-menu files.
    LoadAliasFileList();
    LoadMenuFileList();

    // 24. A new version switches the URL catcher options on again.
    Read(kSectionVersion, kKeyVersion, value);
    if (_stricmp(value, PROGRAM_VERSION) != 0) {
        IniWriteString(kSectionVersion, kKeyVersion, PROGRAM_VERSION, SettingsPath);
        OptionSetting(OPT_URL_CATCHER_OPTION) = 1;
        OptionSetting(OPT_URL_OPEN_BROWSER) = 1;
    }
}

// ---- savers ----

// Writes a path relative to the program folder when it lies inside it.
static void WriteRelative(const char *section, const char *key, const char *path)
{
    char work[kLongPathBuffer];
    CopyText(work, path);
    IniWriteString(section, key, PathRelativeToProgramDir(work), SettingsPath);
}

void SaveDirectorySettings()
{
    struct { char *folder; const char *key; } folders[] = {
        {TransferFolder, kKeyTransferFolder}, {LogFolder, kKeyLogFolder},
        {WaveFolder, kKeyWaveFolder},         {MidiFolder, kKeyMidiFolder},
        {Mp3Folder, kKeyMp3Folder},           {PictureFolder, kKeyPictureFolder},
    };
    for (auto &f : folders) {
        NormaliseDirSetting(f.folder);
        WriteRelative(kSectionFolders, f.key, f.folder);
    }
}

// Joins a mask list with the separator; joining stops after the item with
// which the text reaches kLongPathBuffer characters.
static void JoinMaskList(const StringListNode *list, char *out, size_t size)
{
    CopyText(out, size, "");
    for (; list; list = list->next) {
        if (out[0]) AppendText(out, size, kMaskListSeparator);
        AppendText(out, size, list->text);
        if (strlen(out) >= (size_t)kLongPathBuffer) break;
    }
}

void SaveGeneralTextSettings()
{
    char value[kValueBuffer];
    IniWriteString(kSectionGeneral, kKeyOnlineStartText, OnlineStartText, SettingsPath);
    IniWriteString(kSectionGeneral, kKeyTitleText, TitleText, SettingsPath);
    char prefix[2] = {CommandPrefix, 0};
    IniWriteString(kSectionGeneral, kKeyCommandPrefix, prefix, SettingsPath);
    const char *separator = !SeparatorText[0] ? kSeparatorEmptyWord
                            : strcmp(SeparatorText, " ") == 0 ? kSeparatorBlankWord
                                                               : SeparatorText;
    IniWriteString(kSectionGeneral, kKeySeparator, separator, SettingsPath);
    IniWriteString(kSectionGeneral, kKeyFingerInfo, FingerInfoText, SettingsPath);
    IniWriteString(kSectionGeneral, kKeyQuitMessage, QuitMessage, SettingsPath);
    IniWriteString(kSectionGeneral, kKeyTimeStampFormat, TimeStampFormat, SettingsPath);
    JoinMaskList(AllowMaskList, value, sizeof value);
    IniWriteString(kSectionFileFilter, kKeyAllowMasks, value, SettingsPath);
    JoinMaskList(DenyMaskList, value, sizeof value);
    IniWriteString(kSectionFileFilter, kKeyDenyMasks, value, SettingsPath);
    WriteRelative(kSectionFiles, kKeyServerListFile, ServerListFile);
    WriteRelative(kSectionFiles, kKeyBrowser, BrowserPath);
    WriteRelative(kSectionFiles, kKeyMailProgram, MailProgramPath);
    WriteRelative(kSectionFiles, kKeyTrayIconFile, TrayIconFile);
    WriteRelative(kSectionFiles, kKeyFingerFile, FingerReplyFile);
    WriteRelative(kSectionFiles, kKeyUrlListFile, UrlListFile);
    WriteRelative(kSectionFiles, kKeyAddressBookFile, AddressBookFile);
}

void SaveLocalHostSetting()
{
    if (!LocalAddressNumber) {
        IniWriteString(kSectionLocalHost, nullptr, nullptr, SettingsPath);
        return;
    }
    char number[16];
    FormatText(number, sizeof number, "%lu", LocalAddressNumber);
    IniWriteString(kSectionLocalHost, kKeyLocalHostName, LocalHostName, SettingsPath);
    IniWriteString(kSectionLocalHost, kKeyLocalAddressText, LocalAddressText, SettingsPath);
    IniWriteString(kSectionLocalHost, kKeyLocalAddressNumber, number, SettingsPath);
}

int MainWindowPlacementState(int trayOption, int hidden, int minimised, int maximised, int shiftHeld)
{
    if (shiftHeld) return trayOption ? 3 : 1;
    if (trayOption && hidden) return 3;
    if (minimised) return 1;
    if (maximised) return 2;
    return 0;
}

void SaveMainWindowPlacement()
{
    if (!MainWindow) return;
    int fields[7] = {};
    ReadWindowPlacement(nullptr, kPlacementKeyMain, &fields[0], &fields[1], &fields[2], &fields[3],
                        &fields[4], &fields[5], &fields[6]);
    int state = MainWindowPlacementState(OptionSetting(OPT_MINIMISE_TO_TRAY) != 0,
                                         !IsWindowVisible(MainWindow), IsIconic(MainWindow) != 0,
                                         IsZoomed(MainWindow) != 0, GetKeyState(VK_SHIFT) < 0);
    RECT r;
    if (state == 0) {
        GetWindowRect(MainWindow, &r);
    } else {
        WINDOWPLACEMENT placement = {};
        placement.length = sizeof placement;
        GetWindowPlacement(MainWindow, &placement);
        r = placement.rcNormalPosition;
    }
    char value[128];
    FormatText(value, sizeof value, "%ld,%ld,%ld,%ld,%d,%d,%d", r.left, r.right - r.left, r.top,
               r.bottom - r.top, state, fields[5], fields[6]);
    IniWriteString(kSectionPlacements, kPlacementKeyMain, value, SettingsPath);
}

// ---- first-run file layout ----

static bool IsProgramFolder(const char *folder) { return _stricmp(folder, ProgramFolder) == 0; }

// The layout question of the mode: 1 asks (nothing is done when the test
// folder already exists or the user says No), 2 goes on, 0 does nothing.
static bool LayoutMayMove(const char *testFolder, int question, int title)
{
    int mode = OptionSetting(OPT_FILE_LAYOUT_MODE);
    if (mode == 0) return false;
    if (mode == 1) {
        char folder[kPathBuffer];
        CopyText(folder, testFolder);
        if (PathExists(folder, 2)) return false;
        char text[kValueBuffer], caption[kValueBuffer];
        LoadResString(question, text);
        LoadResString(title, caption);
        if (MessageBoxA(MainWindow, text, caption, MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
    }
    return true;
}

// Creates the folder; 1 when it exists afterwards.
static int MakeFolder(const char *path)
{
    CreateDirectoryA(path, nullptr);
    char folder[kPathBuffer];
    CopyText(folder, path);
    return PathExists(folder, 2);
}

// Moves every file of the program folder that matches the mask into the
// folder (ending with '\'); a file that cannot be moved stays.
static void MoveMatchingFiles(const char *mask, const char *folder)
{
    char pattern[kPathBuffer];
    CopyText(pattern, ProgramFolder);
    AppendText(pattern, mask);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        char from[kPathBuffer], to[kPathBuffer];
        CopyText(from, ProgramFolder);
        AppendText(from, found.cFileName);
        CopyText(to, folder);
        AppendText(to, found.cFileName);
        MoveFileA(from, to);
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

// ProgramFolder + name, with or without a trailing '\'.
static void SubFolder(char *out, size_t size, const char *name, bool slash)
{
    CopyText(out, size, ProgramFolder);
    AppendText(out, size, name);
    if (slash) AppendText(out, size, "\\");
}

void MoveLogsToSubfolder()
{
    if (!IsProgramFolder(LogFolder)) return;
    char folder[kPathBuffer];
    SubFolder(folder, sizeof folder, kLogsSubfolder, false);
    if (!LayoutMayMove(folder, MSG_MOVE_LOGS_QUESTION, MSG_MOVE_LOGS_TITLE)) return;
    if (!MakeFolder(folder)) return;
    SubFolder(LogFolder, sizeof LogFolder, kLogsSubfolder, true);
    WriteRelative(kSectionFolders, kKeyLogFolder, LogFolder);
    WindowRecord *status = StatusWindow ? FindWindowRecord(StatusWindow) : nullptr;
    bool logging = status && status->logHandle != -1;
    if (logging) CloseWindowLog(status);
    MoveMatchingFiles(kLogFileMask, LogFolder);
    if (logging) OpenWindowLog(status);
}

void MoveFilesToSubfolders()
{
    if (!IsProgramFolder(WaveFolder) && !IsProgramFolder(MidiFolder) && !IsProgramFolder(Mp3Folder))
        return;
    char folder[kPathBuffer];
    SubFolder(folder, sizeof folder, kSoundsSubfolder, false);
    if (!LayoutMayMove(folder, MSG_MOVE_SOUNDS_QUESTION, MSG_MOVE_SOUNDS_TITLE)) return;
    if (!MakeFolder(folder)) return;
    struct { char *folder; const char *sub; const char *mask; } kinds[] = {
        {WaveFolder, kWaveSubfolder, kWaveFileMask},
        {MidiFolder, kMidiSubfolder, kMidiFileMask},
        {Mp3Folder, kMp3Subfolder, kMp3FileMask},
    };
    for (auto &k : kinds) {
        if (!IsProgramFolder(k.folder)) continue;
        SubFolder(folder, sizeof folder, k.sub, false);
        if (!MakeFolder(folder)) break;
        SubFolder(k.folder, kPathBuffer, k.sub, true);
        MoveMatchingFiles(k.mask, k.folder);
    }
    SaveDirectorySettings();
}
