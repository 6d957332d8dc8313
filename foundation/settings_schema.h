// The settings schema: the INI file name and every section, key, marker word
// and default list that the program stores. Loaders and savers name their
// values only through these constants, so a name is written down once.
// Each unit keeps its own block, headed by the unit's name; add new keys in
// your own block.
#pragma once

// ---- settings store (settings_store, settings_loader, option_vectors) ----

// The settings file in the program folder.
inline constexpr char kSettingsFileName[] = "ircclient.ini";

// Sections.
inline constexpr char kSectionGeneral[] = "general";      // identity, texts and general files
inline constexpr char kSectionOptions[] = "options";      // the eight option vectors
inline constexpr char kSectionServer[] = "server";        // the current server entry
inline constexpr char kSectionLocalHost[] = "localhost";  // the stored local host
inline constexpr char kSectionFolders[] = "folders";      // the six folder settings
inline constexpr char kSectionFiles[] = "files";          // list and helper files
inline constexpr char kSectionDcc[] = "dcc";              // direct-connection texts and flags
inline constexpr char kSectionFileFilter[] = "filefilter"; // incoming-file masks
inline constexpr char kSectionSockets[] = "sockets";      // local port and bind choices
inline constexpr char kSectionExtensions[] = "extensions"; // extension-module switches
inline constexpr char kSectionVersion[] = "version";      // the version that last ran
inline constexpr char kSectionIgnore[] = "ignore";        // numbered ignore list
inline constexpr char kSectionAutoOp[] = "autoop";        // numbered auto-op list
inline constexpr char kSectionAutoVoice[] = "autovoice";  // numbered auto-voice list
inline constexpr char kSectionProtect[] = "protect";      // numbered protect list
inline constexpr char kSectionFingerHistory[] = "fingerhistory"; // numbered finger targets
inline constexpr char kSectionOldAddressBook[] = "addressbook";  // old in-file address book
inline constexpr char kSectionObsoleteWindows[] = "windows-old"; // obsolete, deleted on load
inline constexpr char kSectionScripts[] = "scripts";      // alias and popup file lists

// The option vectors, value 1 to value 8, under kSectionOptions.
inline constexpr const char *kOptionVectorKeys[8] = {"n0", "n1", "n2", "n3", "n4", "n5", "n6", "n7"};

// Numbered-key list prefixes.
inline constexpr char kListKeyPrefix[] = "n";

// kSectionGeneral
inline constexpr char kKeyFullName[] = "fullname";
inline constexpr char kKeyEmail[] = "email";
inline constexpr char kKeyNick[] = "nick";
inline constexpr char kKeyAltNick[] = "altnick";
inline constexpr char kKeyOnlineStartText[] = "onlinestart";
inline constexpr char kKeyTitleText[] = "title";
inline constexpr char kKeyCommandPrefix[] = "commandprefix";
inline constexpr char kKeySeparator[] = "separator";
inline constexpr char kKeyFingerInfo[] = "fingerinfo";
inline constexpr char kKeyQuitMessage[] = "quit";
inline constexpr char kKeyTimeStampFormat[] = "timestamp";
inline constexpr char kKeyChannelListText[] = "channellist";

// kSectionServer: the current server entry is stored without its password
// (kKeyCurrentServer) and the password scrambled on its own
// (kKeyCurrentServerPassword). An entry under kKeyCurrentServerPlain is the
// older clear form with the password inside; it is converted when read.
inline constexpr char kKeyCurrentServer[] = "entry";
inline constexpr char kKeyCurrentServerPassword[] = "password";
inline constexpr char kKeyCurrentServerPlain[] = "current";
// A server entry: "description SERVER:host:ports[:password] GROUP:group".
inline constexpr char kServerEntryMarker[] = "SERVER:";
inline constexpr char kServerGroupMarker[] = "GROUP:";

// kSectionLocalHost
inline constexpr char kKeyLocalHostName[] = "host";
inline constexpr char kKeyLocalAddressText[] = "address";
inline constexpr char kKeyLocalAddressNumber[] = "number";

// kSectionSockets
inline constexpr char kKeyRandomPorts[] = "randomports";
inline constexpr char kKeyBindToAddress[] = "bind";
inline constexpr char kKeyBindAddress[] = "bindaddress";

// kSectionFiles
inline constexpr char kKeyServerListFile[] = "servers";
inline constexpr char kKeyUrlListFile[] = "urls";
inline constexpr char kKeyAddressBookFile[] = "addressbook";
inline constexpr char kKeyBrowserOld[] = "www";       // older key, moved to kKeyBrowser
inline constexpr char kKeyBrowser[] = "browser";
inline constexpr char kKeyMailProgram[] = "mail";
inline constexpr char kKeyTrayIconFile[] = "trayicon";
inline constexpr char kKeyFingerFileOld[] = "finger"; // older key, moved to kKeyFingerFile
inline constexpr char kKeyFingerFile[] = "fingerfile";

// kSectionDcc
inline constexpr char kKeyFileServerRoot[] = "fileserverroot";
inline constexpr char kKeyFileServerWelcome[] = "fileserverwelcome";
inline constexpr char kKeyDccFlag[] = "dccflag";
inline constexpr char kKeyDccFlagOld[] = "dcc";   // older key, moved to kKeyDccFlag
inline constexpr char kKeyDccSecondFlag[] = "dccflag2";
inline constexpr char kKeyDccWarnState[] = "warnonce";

// kSectionFileFilter
inline constexpr char kKeyAllowMasks[] = "accept";
inline constexpr char kKeyDenyMasks[] = "ignore";

// kSectionFolders
inline constexpr char kKeyTransferFolder[] = "downloads";
inline constexpr char kKeyLogFolder[] = "logs";
inline constexpr char kKeyWaveFolder[] = "sounds";
inline constexpr char kKeyMidiFolder[] = "midi";
inline constexpr char kKeyMp3Folder[] = "mp3";
inline constexpr char kKeyPictureFolder[] = "pictures";

// kSectionExtensions
inline constexpr char kKeyExtensionsOld[] = "ddeserver"; // older combined value
inline constexpr char kKeyExtensionsFirst[] = "ddeon";
inline constexpr char kKeyExtensionsSecond[] = "ddecheck";

// kSectionObsoleteWindows: deleted when this key is present.
inline constexpr char kKeyObsoleteMarker[] = "main";

// kSectionVersion
inline constexpr char kKeyVersion[] = "version";

// Marker words and formats.
inline constexpr char kWordOn[] = "on";
inline constexpr char kWordOff[] = "off";
inline constexpr char kSeparatorEmptyWord[] = "none";   // a stored separator meaning "empty"
inline constexpr char kSeparatorBlankWord[] = "space";  // a stored separator meaning " "
inline constexpr char kDefaultTimeStampFormat[] = "[HH:nn]";
inline constexpr char kDefaultAllowMasks[] = "*.gif,*.jpg,*.png,*.txt,*.mp3,*.wav,*.mid,*.zip";
inline constexpr char kDefaultDenyMasks[] = "*.exe,*.com,*.bat,*.dll,*.ini,*.vbs,*.pif,*.scr,*.lnk,*.js";
inline constexpr char kMaskListSeparator[] = ",";
inline constexpr char kAddressBookFileName[] = "addrbook.ini";
inline constexpr char kFingerReplyFileName[] = "finger.txt";
inline constexpr char kServerListFileName[] = "servers.ini";
inline constexpr char kUrlListFileName[] = "urls.txt";

// IniReadList filters: 2 keeps values holding kListMarkerA, 3 those holding
// kListMarkerB; 1 converts values without kListMarkerOldForm from "a:b" to
// the kListRebuildFormat form.
inline constexpr char kListMarkerA[] = "://";
inline constexpr char kListMarkerB[] = "GROUP:";
inline constexpr char kListMarkerOldForm[] = "SERVER";
inline constexpr char kListRebuildFormat[] = "%sSERVER:%s:%s"; // description, host, port

// First-run layout: sub-folders and masks.
inline constexpr char kLogsSubfolder[] = "logs";
inline constexpr char kSoundsSubfolder[] = "sounds";
inline constexpr char kWaveSubfolder[] = "sounds\\wav";
inline constexpr char kMidiSubfolder[] = "sounds\\midi";
inline constexpr char kMp3Subfolder[] = "sounds\\mp3";
inline constexpr char kLogFileMask[] = "*.log";
inline constexpr char kWaveFileMask[] = "*.wav";
inline constexpr char kMidiFileMask[] = "*.mid";
inline constexpr char kMp3FileMask[] = "*.mp3";

// ---- end of settings store block ----

// ---- registry, text files and event sounds (registry_helpers, text_files, event_sounds) ----

// The program's registry key: under HKEY_CURRENT_USER on the new shell, under
// HKEY_CLASSES_ROOT on older systems.
inline constexpr char kRegistryKeyPath[] = "Software\\IrcClient";
inline constexpr char kRegistryKeyPathOld[] = "IrcClient.Settings";

// A data file is INI-style when its lower-cased path holds this marker.
inline constexpr char kIniFileMarker[] = ".ini";
// Key prefix of the numbered entries of a section in an INI-style data file.
inline constexpr char kSectionFileKeyPrefix[] = "n";
// Loading in mode 2 keeps only entries holding this text (the separator
// between the description and the address of a URL-list entry).
inline constexpr char kUrlEntryMarker[] = " <> ";

// The event sound files, one key per event kind 0-7.
inline constexpr char kSectionEventSounds[] = "sounds";
inline constexpr const char *kEventSoundKeys[8] = {
    "private", "notice", "invite", "disconnect", "fileoffer", "highlight", "alert", "transferend"};

// ---- end of registry, text files and event sounds block ----

// ---- window placements, fonts and creation (frame/window_placement,
// window_fonts, window_create) ----
// Keys made from window names go through EncodeWindowKey (frame/window_keys.h);
// the fixed keys below begin with '%' and two characters that are not both
// hex digits, a form no encoded name takes.

// Placements: seven comma-separated integers per key (x, width, y, height,
// state, MDI flag, on-top flag).
inline constexpr char kSectionPlacements[] = "windows";
inline constexpr char kPlacementKeyMain[] = "%main";              // the frame window
inline constexpr char kPlacementKeyStatus[] = "%status";
inline constexpr char kPlacementKeyAllChannels[] = "%channels";   // default of every channel
inline constexpr char kPlacementKeyChannelSize[] = "%channelsize"; // size only, channels
inline constexpr char kPlacementKeyAllQueries[] = "%queries";     // default of every query
inline constexpr char kPlacementKeyQuerySize[] = "%querysize";    // size only, queries
inline constexpr char kPlacementKeyMessage[] = "%message";        // the single-message window
inline constexpr char kPlacementKeyChats[] = "%chats";
inline constexpr char kPlacementKeyChatSize[] = "%chatsize";
inline constexpr char kPlacementKeyFileServers[] = "%fileservers";
inline constexpr char kPlacementKeyFileServerSize[] = "%fileserversize";
inline constexpr char kPlacementKeySend[] = "%send";
inline constexpr char kPlacementKeyReceive[] = "%receive";
inline constexpr char kPlacementKeyChannelList[] = "%chanlist";
inline constexpr char kPlacementKeyFinger[] = "%finger";
inline constexpr char kPlacementKeyUrlList[] = "%urls";
inline constexpr char kPlacementKeyNotifyList[] = "%notify";
inline constexpr char kPlacementKeyLinks[] = "%links";
inline constexpr char kPlacementKeyScriptEditor[] = "%scripteditor"; // x, width, y, height only
inline constexpr char kPlacementKeyPlayback[] = "%playback";         // x, width, y, height only

// Fonts: "face,weight+size[,charset]" per kind of window, and per channel
// under the channel's encoded name.
inline constexpr char kSectionFonts[] = "fonts";
inline constexpr char kFontKeyStatus[] = "%status";
inline constexpr char kFontKeyChannels[] = "%channels";
inline constexpr char kFontKeyQueries[] = "%queries";
inline constexpr char kFontKeyMessage[] = "%message";
inline constexpr char kFontKeySend[] = "%send";
inline constexpr char kFontKeyReceive[] = "%receive";
inline constexpr char kFontKeyChannelList[] = "%chanlist";
inline constexpr char kFontKeyFinger[] = "%finger";
inline constexpr char kFontKeyUrlList[] = "%urls";
inline constexpr char kFontKeyNotifyList[] = "%notify";
inline constexpr char kFontKeyLinks[] = "%links";
inline constexpr char kFontKeyCustom[] = "%custom";
inline constexpr char kFontKeyOther[] = "%other";

// ---- end of window placements, fonts and creation block ----

// ---- frame: start-up, close sequence and colours (frame/startup, frame/colours) ----

// The palette: one key per entry that differs from its default,
// kPaletteKeyPrefix + the palette number (0-15), the colour as a decimal
// 0x00BBGGRR value.
inline constexpr char kSectionPalette[] = "palette";
inline constexpr char kPaletteKeyPrefix[] = "colour";
// The colour scheme: the slots' palette numbers joined by ','.
inline constexpr char kSectionColours[] = "colours";
inline constexpr char kKeyColourScheme[] = "scheme";

// Start-up and close options read straight from the settings file.
inline constexpr char kSectionFrame[] = "frame";
// kWordOn: the frame closes without the exit question.
inline constexpr char kKeyExitWithoutAsking[] = "exitwithoutasking";
// kRichEditOn: rich-edit input boxes (read before all other settings).
inline constexpr char kKeyRichEdit[] = "richedit";
inline constexpr char kRichEditOn[] = "on";

// ---- end of frame start-up block ----

// ---- shared utilities (file_paths, clipboard, window_helpers) ----

// The help file in the program folder.
inline constexpr char kHelpFileName[] = "ircclient.hlp";
// Clipboard saves without a name: the first of clip1.txt, clip2.txt, ...
// in the program folder that does not exist yet.
inline constexpr char kClipboardFileFormat[] = "clip%d.txt";

// ---- end of shared utilities block ----

// ---- stored-string scrambling (stored_string_scramble) ----

// kSectionGeneral: the key text of the older scrambled form of stored
// strings; the built-in text is its default.
inline constexpr char kKeyOldScrambleKey[] = "storedtextkey";
inline constexpr char kDefaultOldScrambleKey[] = "kq7Zp2mWx9RvT4bL";

// ---- end of stored-string scrambling block ----

// ---- line sorting (line_sorting) ----

// Server-list order (key type 1): the group follows kListMarkerB; inside a
// group, entries whose text holds this word (any case) come first.
inline constexpr char kServerSortFirstWord[] = "random";

// ---- end of line sorting block ----

// ---- server-line dispatch (irc/server_dispatch) ----

// The raw-traffic log in the program folder: every line received (and sent)
// while the raw-traffic log switch is on.
inline constexpr char kRawTrafficLogFile[] = "rawlog.txt";

// ---- end of server-line dispatch block ----

// ---- member list (frame/member_list) ----

// The side of each channel's member list, one value per channel under its
// encoded name: a position word, optionally ',' and the width in pixels
// ("left,140"). The words of positions 0 (right), 1 (left) and 2 (none).
inline constexpr char kSectionMemberLists[] = "memberlists";
inline constexpr const char *kMemberListPositionWords[3] = {"right", "left", "off"};

// ---- end of member list block ----

// ---- per-window options (frame/window_options) ----

// One section per option; the key is the window's option key: a fixed key
// below for the windows of one kind, else the window name (for chats and
// file servers the text after the first blank) made into a key by
// EncodeWindowKey. The on-off options store kWordOn (absent = off); time
// stamps kWordOn or kWordOff (absent = follow the global option); line
// spacing the mode number (absent = 2); the channel event block eight
// comma-separated numbers.
inline constexpr char kSectionWindowOnTop[] = "ontop";
inline constexpr char kSectionWindowBeep[] = "beep";
inline constexpr char kSectionWindowAlert[] = "alert";
inline constexpr char kSectionWindowUrlCatch[] = "urlcatch";
inline constexpr char kSectionWindowTimeStamps[] = "timestamps";
inline constexpr char kSectionWindowLineSpacing[] = "linespacing";
inline constexpr char kSectionChannelEvents[] = "channelevents";
inline constexpr char kOptionKeyStatus[] = "%status";
inline constexpr char kOptionKeyMessage[] = "%message";
inline constexpr char kOptionKeySend[] = "%send";
inline constexpr char kOptionKeyReceive[] = "%receive";
inline constexpr char kOptionKeyChannelList[] = "%chanlist";
inline constexpr char kOptionKeyFinger[] = "%finger";
inline constexpr char kOptionKeyUrlList[] = "%urls";
inline constexpr char kOptionKeyNotifyList[] = "%notify";
inline constexpr char kOptionKeyLinks[] = "%links";
// kSectionChannelEvents: the global event block.
inline constexpr char kChannelEventsGlobalKey[] = "%global";

// ---- end of per-window options block ----

// ---- line printer, last-read marker and highlight rules (frame/line_marker,
// frame/highlight_rules) ----

// The last-read marker: on (any text but kWordOff; absent is on), band
// width, colour index, style 0/1 and the picture file (relative to the
// program folder).
inline constexpr char kSectionMarker[] = "marker";
inline constexpr char kKeyMarkerOn[] = "on";
inline constexpr char kKeyMarkerWidth[] = "width";
inline constexpr char kKeyMarkerColour[] = "colour";
inline constexpr char kKeyMarkerStyle[] = "style";
inline constexpr char kKeyMarkerPicture[] = "picture";

// Highlight rules: numbered values kHighlightRulePrefix0, 1, ... each
// "colour+1,alert,mode,flash,sound,message,pattern,...". The older single
// value kKeyHighlightOldWords ("[colour,]pattern,pattern,...": a leading
// integer is a palette index) becomes rule 0 when read and is deleted.
inline constexpr char kSectionHighlight[] = "highlight";
inline constexpr char kHighlightRulePrefix[] = "n";
inline constexpr char kKeyHighlightOldWords[] = "words";

// ---- end of line printer, last-read marker and highlight rules block ----
