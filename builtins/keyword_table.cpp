// The keyword table of the built-in commands (see keyword_table.h). The rows
// are kept sorted by keyword, so every chain of a first letter is one run of
// rows; the index of each run is made once, on the first lookup.
#include "builtins/keyword_table.h"

#include <cstring>

#include "builtins/builtins_standins.h"
#include "builtins/unknown_command.h"
#include "foundation/bounded_text.h"
#include "script/command_dispatch.h"
#include "script/script_labels.h"

// Resolves a lower-case command word to its handler and mode. FindCommandRow has MakeChains fill
// Chains on the first call, picks the run of rows for the word's first letter and compares the
// word along it. A word that begins with one of the two group prefixes is matched against that
// group's rows alone. Rows may share a handler and differ only in mode: clear and clearall both
// reach CmdClear, with 0 and 1. CheckCommandTable tests the rules that this lookup rests on and
// reads the table directly, without using Chains.
const CommandTableRow CommandTable[] = {
    {"act", COMPARE_WORD, CmdAction, 0},
    {"actionall", COMPARE_WORD, CmdMessageAllChannels, 1},
    {"actionto", COMPARE_WORD, CmdDescribe, 0},
    {"addline", COMPARE_WORD, CmdListLine, 0},
    {"addnickuser", COMPARE_WORD, CmdAddUserLevels, 1},
    {"addressbook", COMPARE_WORD, CmdAddressBook, 0},
    {"addresslist", COMPARE_WORD, CmdInternalAddressList, 0},
    {"addressnote", COMPARE_WORD, CmdInternalAddressList, 1},
    {"adduser", COMPARE_WORD, CmdAddUserLevels, 0},
    {"alias", COMPARE_WORD, CmdAlias, 0},
    {"altnick", COMPARE_WORD, CmdNick, 1},
    {"applynicklist", COMPARE_WORD, CmdUpdateNickList, 0},
    {"arrange", COMPARE_WORD, CmdArrange, 0},
    {"autojoin", COMPARE_WORD, CmdAutoJoinOnInviteSwitch, 0},
    {"autoop", COMPARE_WORD, CmdAutoOpList, 0},
    {"autooplist", COMPARE_WORD, CmdAutoOpList, 0},
    {"autovoice", COMPARE_WORD, CmdAutoVoiceList, 0},
    {"background", COMPARE_WORD, CmdBackground, 0},
    {"beep", COMPARE_WORD, CmdBeep, 0},
    {"bincopy", COMPARE_WORD, BinaryCopyCommand, 1},
    {"binread", COMPARE_WORD, BinaryReadCommand, 0},
    {"binreplace", COMPARE_WORD, BinaryReplaceCommand, 0},
    {"binset", COMPARE_WORD, BinaryCopyCommand, 0},
    {"binunset", COMPARE_WORD, BinaryUnsetCommand, 0},
    {"binwrite", COMPARE_WORD, BinaryWriteCommand, 0},
    {"break", COMPARE_WORD, CmdBreak, 0},
    {"channelinfo", COMPARE_WORD, CmdChannelDialog, 0},
    {"chatrequests", COMPARE_WORD, CmdChatRequestMode, 0},
    {"clear", COMPARE_WORD, CmdClear, 0},
    {"clearaddresses", COMPARE_WORD, CmdInternalAddressList, 2},
    {"clearall", COMPARE_WORD, CmdClear, 1},
    {"clipboard", COMPARE_WORD, CmdClipboard, 0},
    {"closequery", COMPARE_WORD, CmdCloseQuery, 0},
    {"closewindows", COMPARE_WORD, CmdCloseWindows, 0},
    {"colour", COMPARE_WORD, CmdColour, 0},
    {"colourline", COMPARE_WORD, CmdListLine, 5},
    {"comcreate", COMPARE_WORD, ComOpenCommand, 0},
    {"comregister", COMPARE_WORD, ComRegisterCommand, 0},
    {"comrelease", COMPARE_WORD, ComCloseCommand, 0},
    {"connaccept", COMPARE_SOCKET, ScriptSocketAcceptCommand, 0},
    {"connclose", COMPARE_SOCKET, ScriptSocketCloseCommand, 0},
    {"connlist", COMPARE_SOCKET, ScriptSocketListCommand, 0},
    {"connlisten", COMPARE_SOCKET, ScriptSocketListenCommand, 0},
    {"connmark", COMPARE_SOCKET, ScriptSocketMarkCommand, 0},
    {"connopen", COMPARE_SOCKET, ScriptSocketOpenCommand, 0},
    {"connread", COMPARE_SOCKET, ScriptSocketReadCommand, 0},
    {"connrename", COMPARE_SOCKET, ScriptSocketRenameCommand, 0},
    {"connudp", COMPARE_SOCKET, ScriptSocketUdpCommand, 0},
    {"connwrite", COMPARE_SOCKET, ScriptSocketWriteCommand, 0},
    {"continue", COMPARE_WORD, CmdContinue, 0},
    {"copy", COMPARE_WORD, CmdCopyFiles, 0},
    {"copylines", COMPARE_WORD, FilterLinesCommand, 0},
    {"ctcpanswer", COMPARE_WORD, CmdCtcpReply, 0},
    {"ctcprequest", COMPARE_WORD, CmdCtcp, 0},
    {"dcc", COMPARE_WORD, CmdDcc, 0},
    {"dde", COMPARE_WORD, CmdDde, 0},
    {"ddeserver", COMPARE_WORD, CmdDdeServer, 0},
    {"debug", COMPARE_WORD, CmdDebugSwitch, 0},
    {"decrement", COMPARE_WORD, CmdIncDecVariable, 0},
    {"defaultlevel", COMPARE_WORD, CmdDefaultUserLevel, 0},
    {"delayop", COMPARE_WORD, CmdDelayedOp, 0},
    {"deletefile", COMPARE_WORD, CmdRemoveFile, 0},
    {"deleteline", COMPARE_WORD, CmdListLine, 1},
    {"dialogcontrol", COMPARE_WORD, ScriptDialogControlCommand, 0},
    {"dialogfill", COMPARE_WORD, ScriptDialogControlCommand, 1},
    {"disablegroups", COMPARE_WORD, CmdEnableDisableGroups, 1},
    {"dropconnection", COMPARE_WORD, CmdDisconnect, 0},
    {"echo", COMPARE_WORD, CmdEcho, 0},
    {"editbox", COMPARE_WORD, CmdEditbox, 0},
    {"email", COMPARE_WORD, CmdIdentityField, 1},
    {"emote", COMPARE_WORD, CmdAction, 0},
    {"enablegroups", COMPARE_WORD, CmdEnableDisableGroups, 0},
    {"eventbeeps", COMPARE_WORD, CmdEventBeepsSwitch, 0},
    {"events", COMPARE_WORD, CmdEventsSwitch, 0},
    {"eventscripts", COMPARE_WORD, CmdEventScriptsSwitch, 0},
    {"exit", COMPARE_WORD, CmdExit, 0},
    {"fastsend", COMPARE_WORD, CmdFastSendSwitch, 0},
    {"fileedit", COMPARE_WORD, WriteFileCommand, 0},
    {"findtext", COMPARE_WORD, CmdFindText, 0},
    {"finger", COMPARE_WORD, CmdFinger, 0},
    {"flash", COMPARE_WORD, CmdFlash, 0},
    {"flood", COMPARE_WORD, CmdFlood, 0},
    {"flushini", COMPARE_WORD, CmdFlushIni, 0},
    {"font", COMPARE_WORD, CmdFont, 0},
    {"forgetaddress", COMPARE_WORD, CmdInternalAddressList, 2},
    {"fullname", COMPARE_WORD, CmdIdentityField, 0},
    {"goto", COMPARE_WORD, CmdGoto, 0},
    {"groups", COMPARE_WORD, CmdGroups, 0},
    {"halt", COMPARE_WORD, CmdHalt, 0},
    {"haltdefault", COMPARE_WORD, CmdHaltDefault, 0},
    {"help", COMPARE_WORD, CmdHelp, 0},
    {"identserver", COMPARE_WORD, CmdIdentServer, 0},
    {"ignore", COMPARE_WORD, CmdIgnore, 0},
    {"increment", COMPARE_WORD, CmdIncDecVariable, 1},
    {"iniset", COMPARE_WORD, WriteIniCommand, 0},
    {"iniunset", COMPARE_WORD, WriteIniCommand, 1},
    {"insertline", COMPARE_WORD, CmdListLine, 2},
    {"join", COMPARE_WORD, CmdJoin, 0},
    {"leave", COMPARE_WORD, CmdPart, 0},
    {"leaveall", COMPARE_WORD, CmdPartAll, 0},
    {"list", COMPARE_WORD, CmdList, 0},
    {"listenserver", COMPARE_WORD, CmdDccServer, 0},
    {"listusers", COMPARE_WORD, CmdUserList, 0},
    {"loadbuffer", COMPARE_WORD, CmdLoadBuffer, 0},
    {"loadscript", COMPARE_WORD, CmdLoadScript, 0},
    {"localhost", COMPARE_WORD, CmdLocalInfo, 0},
    {"log", COMPARE_WORD, CmdLog, 0},
    {"lookupcontact", COMPARE_WORD, CmdAddressBook, 1},
    {"lookuphost", COMPARE_WORD, CmdDns, 0},
    {"mainwindow", COMPARE_WORD, CmdShowMainWindow, 0},
    {"makefolder", COMPARE_WORD, CmdMakeRemoveDirectory, 0},
    {"messageall", COMPARE_WORD, CmdMessageAllChannels, 0},
    {"messagewindow", COMPARE_WORD, CmdSingleMessageWindow, 0},
    {"nick", COMPARE_WORD, CmdNick, 0},
    {"notice", COMPARE_WORD, CmdNotice, 0},
    {"notifylist", COMPARE_WORD, CmdNotify, 0},
    {"onconnect", COMPARE_WORD, CmdOnConnectListSwitch, 0},
    {"openquery", COMPARE_WORD, CmdMessage, 0},
    {"opsmessage", COMPARE_WORD, CmdOpsMessage, 0},
    {"opsnotice", COMPARE_WORD, CmdOpsMessage, 0},
    {"part", COMPARE_WORD, CmdPart, 0},
    {"passtext", COMPARE_WORD, CmdPassTextToDdeService, 0},
    {"piccopy", COMPARE_PICTURE, PictureCopyCommand, 0},
    {"picdot", COMPARE_PICTURE, PictureDrawShapesCommand, 1},
    {"picfill", COMPARE_PICTURE, PictureDrawShapesCommand, 4},
    {"picimage", COMPARE_PICTURE, PictureDrawImageCommand, 0},
    {"picline", COMPARE_PICTURE, PictureDrawShapesCommand, 2},
    {"picrect", COMPARE_PICTURE, PictureDrawShapesCommand, 3},
    {"picreplace", COMPARE_PICTURE, PictureDrawShapesCommand, 5},
    {"picrotate", COMPARE_PICTURE, PictureRotateCommand, 0},
    {"picsave", COMPARE_PICTURE, PictureSaveCommand, 0},
    {"picscroll", COMPARE_PICTURE, PictureScrollCommand, 0},
    {"pictext", COMPARE_PICTURE, PictureDrawTextCommand, 0},
    {"plugin", COMPARE_WORD, PluginDllCommand, 0},
    {"privmsg", COMPARE_WORD, CmdMessage, 0},
    {"protect", COMPARE_WORD, CmdProtect, 0},
    {"proxy", COMPARE_WORD, CmdFirewall, 0},
    {"pruneusers", COMPARE_WORD, CmdFlushUsers, 0},
    {"quit", COMPARE_WORD, CmdQuit, 0},
    {"rawline", COMPARE_WORD, CmdRaw, 0},
    {"realname", COMPARE_WORD, CmdIdentityField, 0},
    {"recite", COMPARE_WORD, PlayFileCommand, 0},
    {"reciteoptions", COMPARE_WORD, PlayFileCommand, 1},
    {"rejoin", COMPARE_WORD, CmdJoin, 1},
    {"reloadscript", COMPARE_WORD, CmdLoadScript, 1},
    {"removefolder", COMPARE_WORD, CmdMakeRemoveDirectory, 1},
    {"removelevel", COMPARE_WORD, CmdRemoveLevel, 0},
    {"removeuser", COMPARE_WORD, CmdRemoveUser, 0},
    {"renamefile", COMPARE_WORD, CmdRenameFile, 0},
    {"renamequery", COMPARE_WORD, CmdMessage, 0},
    {"renamewindow", COMPARE_WORD, CmdRenameWindow, 0},
    {"replaceline", COMPARE_WORD, CmdListLine, 3},
    {"requestevents", COMPARE_WORD, CmdCtcpEventsSwitch, 0},
    {"resetidle", COMPARE_WORD, CmdResetIdle, 0},
    {"return", COMPARE_WORD, CmdReturn, 0},
    {"run", COMPARE_WORD, CmdRun, 0},
    {"savebuffer", COMPARE_WORD, CmdSaveBuffer, 0},
    {"savescript", COMPARE_WORD, CmdSaveFile, 0},
    {"savesettings", COMPARE_WORD, CmdSaveIni, 0},
    {"say", COMPARE_WORD, CmdSay, 0},
    {"scriptdialog", COMPARE_WORD, ScriptDialogCommand, 0},
    {"selectline", COMPARE_WORD, CmdListLine, 4},
    {"sendahead", COMPARE_WORD, CmdDccSendAheadSwitch, 0},
    {"sendline", COMPARE_WORD, CmdRaw, 0},
    {"sendrequests", COMPARE_WORD, CmdSendRequestMode, 0},
    {"sendsound", COMPARE_WORD, CmdSound, 0},
    {"separatorline", COMPARE_WORD, CmdLineSeparator, 0},
    {"servefiles", COMPARE_WORD, CmdFileServer, 0},
    {"server", COMPARE_WORD, CmdServer, 0},
    {"set", COMPARE_WORD, CmdSetVariable, 0},
    {"setban", COMPARE_WORD, CmdBan, 0},
    {"setcolour", COMPARE_WORD, CmdColour, 0},
    {"setfilesize", COMPARE_WORD, FileTruncateCommand, 0},
    {"strip", COMPARE_WORD, CmdStripSwitch, 0},
    {"tabledrop", COMPARE_WORD, ScriptTableCommand, 1},
    {"tableload", COMPARE_WORD, ScriptTableCommand, 4},
    {"tablenew", COMPARE_WORD, ScriptTableCommand, 0},
    {"tablesave", COMPARE_WORD, ScriptTableCommand, 5},
    {"tableset", COMPARE_WORD, ScriptTableCommand, 2},
    {"tableunset", COMPARE_WORD, ScriptTableCommand, 3},
    {"ticker", COMPARE_PREFIX, ScriptTimerCommand, 0},
    {"timestamp", COMPARE_WORD, CmdTimestamp, 0},
    {"title", COMPARE_WORD, CmdTitlebar, 0},
    {"tokenize", COMPARE_WORD, CmdTokenize, 0},
    {"transparency", COMPARE_WORD, CmdSetLayer, 0},
    {"trayicon", COMPARE_WORD, CmdTrayIcon, 0},
    {"unloadscript", COMPARE_WORD, CmdUnloadScript, 0},
    {"unset", COMPARE_WORD, CmdUnsetVariable, 0},
    {"unsetall", COMPARE_WORD, CmdUnsetVariable, 1},
    {"urlwindow", COMPARE_WORD, CmdUrlWindow, 0},
    {"userinfo", COMPARE_WORD, CmdAddUserLevels, 2},
    {"window", COMPARE_WORD, CmdWindow, 0},
    {"winhelp", COMPARE_WORD, CmdHelp, 1},
};
// The count comes from the array itself, so an added row is included without another edit. The
// extern declaration in the header gives this const external linkage; without it the name would be
// private to this source file.
const int CommandTableSize = sizeof CommandTable / sizeof CommandTable[0];

namespace {

// For each lower-case letter, the first row of its chain and the row after
// the chain (equal when the letter has no chain).
struct ChainBounds {
    // A half-open range of indexes into CommandTable: first is included, end is not.
    int first, end;
};
// Indexed by letter minus 'a', so 'a' is entry 0 and 'z' is entry 25. The contents mean nothing
// until ChainsMade is true.
ChainBounds Chains[26];
bool ChainsMade = false;

// Makes one pass over the table and widens the range of each row's first letter as it goes. The
// first 17 rows begin with 'a', so that chain becomes {0, 17}; the 9 rows for 'b' follow and give
// {17, 26}. No keyword begins with 'k', so its chain stays {0, 0}.
void MakeChains()
{
    // Equal bounds mark a chain as still empty, which is the state the test for the first row
    // below depends on.
    for (ChainBounds &c : Chains) c = {0, 0};
    for (int i = 0; i < CommandTableSize; i++) {
        char c = CommandTable[i].keyword[0];
        // Keeps the index into Chains within 0 to 25. A keyword with another first character gets
        // no chain and so cannot be found.
        if (c < 'a' || c > 'z') continue;
        ChainBounds &chain = Chains[c - 'a'];
        // Only the first row of a letter finds the bounds equal. For "background" at row 17 the
        // chain goes from {0, 0} to first 17, and the next statement sets end to 18, so later 'b'
        // rows leave first alone.
        if (chain.first == chain.end) chain.first = i;
        // Moves with every row of the letter and ends up one past the last. If the rows of a
        // letter were not adjacent, the range would also cover the foreign rows between them.
        chain.end = i + 1;
    }
    // Set after the loop, so the flag stands for a complete index. The table is constant, so the
    // index needs no rebuilding.
    ChainsMade = true;
}

// Compares as many characters as the prefix has. A shorter text fails at its terminator: "pi"
// against "pic" differs at the third character. A text equal to the prefix counts as a match.
bool StartsWith(const char *text, const char *prefix) { return strncmp(text, prefix, strlen(prefix)) == 0; }

} // namespace

// The word must already be in lower case, since the comparisons are exact and "Join" is turned
// away by its first letter. The result points into the constant table, so it stays valid and must
// not be freed. The group prefix decides before any row is looked at: "connect" begins with
// "conn", is compared with the socket rows only, matches none of them and yields null.
const CommandTableRow *FindCommandRow(const char *word)
{
    // Also covers the empty word, whose terminator is below 'a', and keeps the index into Chains
    // in range.
    if (!word || word[0] < 'a' || word[0] > 'z') return nullptr;
    // Has to come before the chain is read; until then the bounds are all zero and no word would
    // be found.
    if (!ChainsMade) MakeChains();
    // A word of a prefix group is compared with that group's rows only.
    int group = StartsWith(word, kPictureCommandPrefix)  ? COMPARE_PICTURE
                : StartsWith(word, kSocketCommandPrefix) ? COMPARE_SOCKET
                                                         : -1;
    // Holds every row that could match, because a keyword and a word it matches share their first
    // letter, for the prefix row too.
    const ChainBounds &chain = Chains[word[0] - 'a'];
    // For a letter without rows first equals end, so the loop body does not run and the result is
    // null.
    for (int i = chain.first; i < chain.end; i++) {
        const CommandTableRow &row = CommandTable[i];
        // For "picdot" the 'p' chain also holds rows such as "part" and "plugin"; their compare
        // kind differs from the group, so they are passed over without a text comparison.
        if (group >= 0) {
            if (row.compare == group && !strcmp(word, row.keyword)) return &row;
            // Keeps a grouped word away from the general comparison below, so a whole-word row
            // inside the prefix would not be reached.
            continue;
        }
        // With the row "ticker", the words "ticker" and "ticker5" both match, while "tick" does
        // not. The other rows need equality. Group rows can be compared here without harm, since a
        // word outside the groups cannot equal a keyword that carries a group prefix.
        if (row.compare == COMPARE_PREFIX ? StartsWith(word, row.keyword) : !strcmp(word, row.keyword)) return &row;
    }
    return nullptr;
}

// Counts each offending row once, however many rules it breaks. The text in first is written only
// when there is a fault, so a caller should look at the returned count before reading it.
int CheckCommandTable(char *first)
{
    int faults = 0;
    auto fault = [&](const char *keyword) {
        // The count rises even when first is null, because the increment stands on the left of the
        // condition. Only the first fault sees a count of zero, so later ones do not overwrite the
        // copied keyword.
        if (!faults++ && first) CopyText(first, 100, keyword);
    };
    for (int i = 0; i < CommandTableSize; i++) {
        const CommandTableRow &row = CommandTable[i];
        const char *k = row.keyword;
        // An empty keyword could not be reached by any word, and a row without a handler would
        // give the caller nothing to run.
        bool bad = !k[0] || !row.handler;
        // Letters only: a digit or a hyphen in a keyword counts as a fault just like a capital.
        for (const char *p = k; *p; p++)
            if (*p < 'a' || *p > 'z') bad = true;
        // Of two rows in the wrong order the later one is reported. Equality is caught as well,
        // since the second of two equal whole-word rows would never be reached.
        if (i > 0 && strcmp(CommandTable[i - 1].keyword, k) >= 0) bad = true; // sorted and unique
        // Tests both directions. A picture row without "pic" would be missed because its word
        // selects no group, and a whole-word row such as "picture" would be skipped because its
        // word does select one.
        if ((row.compare == COMPARE_PICTURE) != StartsWith(k, kPictureCommandPrefix)) bad = true;
        if ((row.compare == COMPARE_SOCKET) != StartsWith(k, kSocketCommandPrefix)) bad = true;
        // A keyword that extends a prefix row sorts after it, so the lookup would stop at the
        // prefix row first: "tickerlist" would run the timer command. The row itself is left out,
        // as every keyword begins with itself.
        for (int j = 0; j < CommandTableSize; j++)
            if (j != i && CommandTable[j].compare == COMPARE_PREFIX && StartsWith(k, CommandTable[j].keyword)) bad = true;
        // Reported once after all the tests, which keeps the result a number of rows and not of
        // broken rules.
        if (bad) fault(k);
    }
    return faults;
}
