// Stand-ins for services of this folder's modules that are not built yet
// (see builtins_standins.h).
#include "builtins/builtins_standins.h"

// ---- used by window creation ----
int TakePendingJoin(const char *channel) { return 0; }

// ---- used by the server connection ----
void FreePendingJoins() {}

// ---- used by the numeric replies ----
char PendingJoinText[950];

// ---- used by the handlers of server commands ----
#include "foundation/bounded_text.h"
// The arguments of the latest AddPendingJoins call, declared in the header so that other code can
// look at them.
char StandinPendingJoinChannels[950];
int StandinPendingJoinValue = 0;
// Overwrites the stored pair on each call and does not split the text: "#a,#b" stays one string.
// The pair is not connected to TakePendingJoin, which still answers 0 for a channel that was just
// added here, nor does FreePendingJoins clear it.
void AddPendingJoins(const char *channels, int value)
{
    CopyText(StandinPendingJoinChannels, channels);
    StandinPendingJoinValue = value;
}

// ---- used by the keyword table ----
#include "script/script_errors.h"
#include "foundation/string_ids.h"
#include "foundation/text_limits.h"
// The common body of the command handlers below. It builds the message in a local buffer, passes
// it to ReportCommandError as finished text, and returns that function's result unchanged, so the
// value the script runner sees is decided there.
int CommandNotAvailable(CommandCall &call)
{
    char text[kValueBuffer];
    // Both the word array and its first entry may be null; the message then gets an empty command
    // word. The word comes from the call and not from the handler, so one message serves every
    // command.
    FormatStringMessage(text, sizeof text, MSG_COMMAND_NOT_AVAILABLE, call.words && call.words[0] ? call.words[0] : "",
                        nullptr);
    return ReportCommandError(nullptr, text, nullptr, CMD_ERROR_READY_TEXT);
}
// From here on each handler only forwards its call. They are separate functions so that the
// keyword table can refer to each by its final name and signature. When a real handler is added,
// its line here must go at the same time, because two definitions of one function do not link.
int BinaryCopyCommand(CommandCall &call) { return CommandNotAvailable(call); }
int BinaryReadCommand(CommandCall &call) { return CommandNotAvailable(call); }
int BinaryReplaceCommand(CommandCall &call) { return CommandNotAvailable(call); }
int BinaryUnsetCommand(CommandCall &call) { return CommandNotAvailable(call); }
int BinaryWriteCommand(CommandCall &call) { return CommandNotAvailable(call); }
// The handlers do not look at their parameters, so a call with wrong or absent parameters gives
// the same report as a correct one.
int CmdAction(CommandCall &call) { return CommandNotAvailable(call); }
int CmdAddUserLevels(CommandCall &call) { return CommandNotAvailable(call); }
int CmdAddressBook(CommandCall &call) { return CommandNotAvailable(call); }
int CmdAlias(CommandCall &call) { return CommandNotAvailable(call); }
int CmdArrange(CommandCall &call) { return CommandNotAvailable(call); }
int CmdAutoJoinOnInviteSwitch(CommandCall &call) { return CommandNotAvailable(call); }
int CmdAutoOpList(CommandCall &call) { return CommandNotAvailable(call); }
int CmdAutoVoiceList(CommandCall &call) { return CommandNotAvailable(call); }
int CmdBackground(CommandCall &call) { return CommandNotAvailable(call); }
int CmdBan(CommandCall &call) { return CommandNotAvailable(call); }
int CmdBeep(CommandCall &call) { return CommandNotAvailable(call); }
int CmdChannelDialog(CommandCall &call) { return CommandNotAvailable(call); }
int CmdChatRequestMode(CommandCall &call) { return CommandNotAvailable(call); }
int CmdClear(CommandCall &call) { return CommandNotAvailable(call); }
int CmdClipboard(CommandCall &call) { return CommandNotAvailable(call); }
int CmdCloseQuery(CommandCall &call) { return CommandNotAvailable(call); }
int CmdCloseWindows(CommandCall &call) { return CommandNotAvailable(call); }
int CmdColour(CommandCall &call) { return CommandNotAvailable(call); }
int CmdCopyFiles(CommandCall &call) { return CommandNotAvailable(call); }
int CmdCtcp(CommandCall &call) { return CommandNotAvailable(call); }
int CmdCtcpEventsSwitch(CommandCall &call) { return CommandNotAvailable(call); }
int CmdCtcpReply(CommandCall &call) { return CommandNotAvailable(call); }
int CmdDcc(CommandCall &call) { return CommandNotAvailable(call); }
int CmdDccSendAheadSwitch(CommandCall &call) { return CommandNotAvailable(call); }
int CmdDccServer(CommandCall &call) { return CommandNotAvailable(call); }
int CmdDde(CommandCall &call) { return CommandNotAvailable(call); }
int CmdDdeServer(CommandCall &call) { return CommandNotAvailable(call); }
int CmdDebugSwitch(CommandCall &call) { return CommandNotAvailable(call); }
int CmdDefaultUserLevel(CommandCall &call) { return CommandNotAvailable(call); }
int CmdDelayedOp(CommandCall &call) { return CommandNotAvailable(call); }
int CmdDescribe(CommandCall &call) { return CommandNotAvailable(call); }
int CmdDisconnect(CommandCall &call) { return CommandNotAvailable(call); }
int CmdDns(CommandCall &call) { return CommandNotAvailable(call); }
int CmdEcho(CommandCall &call) { return CommandNotAvailable(call); }
int CmdEditbox(CommandCall &call) { return CommandNotAvailable(call); }
// Where one handler serves several command words, the report still tells them apart, because it
// shows the word that was typed and not the handler's name.
int CmdEnableDisableGroups(CommandCall &call) { return CommandNotAvailable(call); }
int CmdEventBeepsSwitch(CommandCall &call) { return CommandNotAvailable(call); }
int CmdEventScriptsSwitch(CommandCall &call) { return CommandNotAvailable(call); }
int CmdEventsSwitch(CommandCall &call) { return CommandNotAvailable(call); }
int CmdFastSendSwitch(CommandCall &call) { return CommandNotAvailable(call); }
int CmdFileServer(CommandCall &call) { return CommandNotAvailable(call); }
int CmdFindText(CommandCall &call) { return CommandNotAvailable(call); }
int CmdFinger(CommandCall &call) { return CommandNotAvailable(call); }
int CmdFirewall(CommandCall &call) { return CommandNotAvailable(call); }
int CmdFlash(CommandCall &call) { return CommandNotAvailable(call); }
int CmdFlood(CommandCall &call) { return CommandNotAvailable(call); }
int CmdFlushIni(CommandCall &call) { return CommandNotAvailable(call); }
int CmdFlushUsers(CommandCall &call) { return CommandNotAvailable(call); }
int CmdFont(CommandCall &call) { return CommandNotAvailable(call); }
int CmdGroups(CommandCall &call) { return CommandNotAvailable(call); }
int CmdHelp(CommandCall &call) { return CommandNotAvailable(call); }
int CmdIdentServer(CommandCall &call) { return CommandNotAvailable(call); }
int CmdIdentityField(CommandCall &call) { return CommandNotAvailable(call); }
int CmdIgnore(CommandCall &call) { return CommandNotAvailable(call); }
int CmdIncDecVariable(CommandCall &call) { return CommandNotAvailable(call); }
int CmdInternalAddressList(CommandCall &call) { return CommandNotAvailable(call); }
int CmdJoin(CommandCall &call) { return CommandNotAvailable(call); }
int CmdLineSeparator(CommandCall &call) { return CommandNotAvailable(call); }
int CmdList(CommandCall &call) { return CommandNotAvailable(call); }
int CmdListLine(CommandCall &call) { return CommandNotAvailable(call); }
int CmdLoadBuffer(CommandCall &call) { return CommandNotAvailable(call); }
int CmdLoadScript(CommandCall &call) { return CommandNotAvailable(call); }
int CmdLocalInfo(CommandCall &call) { return CommandNotAvailable(call); }
int CmdLog(CommandCall &call) { return CommandNotAvailable(call); }
int CmdMakeRemoveDirectory(CommandCall &call) { return CommandNotAvailable(call); }
int CmdMessage(CommandCall &call) { return CommandNotAvailable(call); }
int CmdMessageAllChannels(CommandCall &call) { return CommandNotAvailable(call); }
int CmdNick(CommandCall &call) { return CommandNotAvailable(call); }
int CmdNotice(CommandCall &call) { return CommandNotAvailable(call); }
int CmdNotify(CommandCall &call) { return CommandNotAvailable(call); }
int CmdOnConnectListSwitch(CommandCall &call) { return CommandNotAvailable(call); }
int CmdOpsMessage(CommandCall &call) { return CommandNotAvailable(call); }
int CmdPart(CommandCall &call) { return CommandNotAvailable(call); }
int CmdPartAll(CommandCall &call) { return CommandNotAvailable(call); }
int CmdPassTextToDdeService(CommandCall &call) { return CommandNotAvailable(call); }
int CmdProtect(CommandCall &call) { return CommandNotAvailable(call); }
int CmdQuit(CommandCall &call) { return CommandNotAvailable(call); }
int CmdRaw(CommandCall &call) { return CommandNotAvailable(call); }
int CmdRemoveFile(CommandCall &call) { return CommandNotAvailable(call); }
int CmdRemoveLevel(CommandCall &call) { return CommandNotAvailable(call); }
int CmdRemoveUser(CommandCall &call) { return CommandNotAvailable(call); }
int CmdRenameFile(CommandCall &call) { return CommandNotAvailable(call); }
int CmdRenameWindow(CommandCall &call) { return CommandNotAvailable(call); }
int CmdResetIdle(CommandCall &call) { return CommandNotAvailable(call); }
int CmdRun(CommandCall &call) { return CommandNotAvailable(call); }
int CmdSaveBuffer(CommandCall &call) { return CommandNotAvailable(call); }
int CmdSaveFile(CommandCall &call) { return CommandNotAvailable(call); }
int CmdSaveIni(CommandCall &call) { return CommandNotAvailable(call); }
int CmdSendRequestMode(CommandCall &call) { return CommandNotAvailable(call); }
int CmdServer(CommandCall &call) { return CommandNotAvailable(call); }
int CmdSetLayer(CommandCall &call) { return CommandNotAvailable(call); }
int CmdSetVariable(CommandCall &call) { return CommandNotAvailable(call); }
int CmdShowMainWindow(CommandCall &call) { return CommandNotAvailable(call); }
int CmdSingleMessageWindow(CommandCall &call) { return CommandNotAvailable(call); }
int CmdSound(CommandCall &call) { return CommandNotAvailable(call); }
int CmdStripSwitch(CommandCall &call) { return CommandNotAvailable(call); }
int CmdTimestamp(CommandCall &call) { return CommandNotAvailable(call); }
int CmdTitlebar(CommandCall &call) { return CommandNotAvailable(call); }
int CmdTrayIcon(CommandCall &call) { return CommandNotAvailable(call); }
int CmdUnloadScript(CommandCall &call) { return CommandNotAvailable(call); }
int CmdUnsetVariable(CommandCall &call) { return CommandNotAvailable(call); }
int CmdUpdateNickList(CommandCall &call) { return CommandNotAvailable(call); }
int CmdUrlWindow(CommandCall &call) { return CommandNotAvailable(call); }
int CmdUserList(CommandCall &call) { return CommandNotAvailable(call); }
int CmdWindow(CommandCall &call) { return CommandNotAvailable(call); }
// Opening, registering and closing all end in the same report, so no object is created that a
// later call would have to release.
int ComCloseCommand(CommandCall &call) { return CommandNotAvailable(call); }
int ComOpenCommand(CommandCall &call) { return CommandNotAvailable(call); }
int ComRegisterCommand(CommandCall &call) { return CommandNotAvailable(call); }
int FileTruncateCommand(CommandCall &call) { return CommandNotAvailable(call); }
int FilterLinesCommand(CommandCall &call) { return CommandNotAvailable(call); }
int PictureCopyCommand(CommandCall &call) { return CommandNotAvailable(call); }
int PictureDrawImageCommand(CommandCall &call) { return CommandNotAvailable(call); }
int PictureDrawShapesCommand(CommandCall &call) { return CommandNotAvailable(call); }
int PictureDrawTextCommand(CommandCall &call) { return CommandNotAvailable(call); }
int PictureRotateCommand(CommandCall &call) { return CommandNotAvailable(call); }
int PictureSaveCommand(CommandCall &call) { return CommandNotAvailable(call); }
int PictureScrollCommand(CommandCall &call) { return CommandNotAvailable(call); }
int PlayFileCommand(CommandCall &call) { return CommandNotAvailable(call); }
int PluginDllCommand(CommandCall &call) { return CommandNotAvailable(call); }
int ScriptDialogCommand(CommandCall &call) { return CommandNotAvailable(call); }
int ScriptDialogControlCommand(CommandCall &call) { return CommandNotAvailable(call); }
// The socket handlers keep no state between calls either: opening one records nothing, and
// reading, writing or closing is refused in the same way whatever was called before.
int ScriptSocketAcceptCommand(CommandCall &call) { return CommandNotAvailable(call); }
int ScriptSocketCloseCommand(CommandCall &call) { return CommandNotAvailable(call); }
int ScriptSocketListCommand(CommandCall &call) { return CommandNotAvailable(call); }
int ScriptSocketListenCommand(CommandCall &call) { return CommandNotAvailable(call); }
int ScriptSocketMarkCommand(CommandCall &call) { return CommandNotAvailable(call); }
int ScriptSocketOpenCommand(CommandCall &call) { return CommandNotAvailable(call); }
int ScriptSocketReadCommand(CommandCall &call) { return CommandNotAvailable(call); }
int ScriptSocketRenameCommand(CommandCall &call) { return CommandNotAvailable(call); }
int ScriptSocketUdpCommand(CommandCall &call) { return CommandNotAvailable(call); }
int ScriptSocketWriteCommand(CommandCall &call) { return CommandNotAvailable(call); }
int ScriptTableCommand(CommandCall &call) { return CommandNotAvailable(call); }
int ScriptTimerCommand(CommandCall &call) { return CommandNotAvailable(call); }
int WriteFileCommand(CommandCall &call) { return CommandNotAvailable(call); }
int WriteIniCommand(CommandCall &call) { return CommandNotAvailable(call); }

// ---- used by the evaluator and the identifier dispatch ----
#include "script/identifier_dispatch.h"
#include "script/script_nodes.h"
#include "script/script_text.h"

namespace {
// Removes the argument tokens of the call's identifier and clears its count.
void RemoveStandinArguments(IdentifierCall &call)
{
    // The count is read once, before any node goes. Removing the node after the identifier moves
    // the next argument into its place, so the loop always removes token->next: with a count of 2
    // and the tokens identifier, A, B, C, it takes A, then B, and leaves C. It stops early if the
    // list ends. The head is stored again after each removal because ListRemoveNode returns it.
    for (int n = TokenArgumentCount(call.token); n > 0 && call.token->next; n--)
        *call.head = ListRemoveNode(*call.head, call.token->next);
    // A zero count is what IdentEvaluate and IdentCallUserDefined read as "arguments not parsed
    // yet", so it must not outlive the removed nodes as a nonzero number.
    TokenArgumentCount(call.token) = 0;
}
} // namespace

// Works over more than one call, with the token's argument count telling the stages apart. While
// the count is zero, it parses the arguments into tokens after the identifier and returns 1
// without a value, or 0 if parsing fails. Once there is a count, it waits for the arguments to be
// ready, copies the first one into call.result, removes the argument tokens and returns 2 or 3.
int IdentEvaluate(IdentifierCall &call)
{
    if (!TokenArgumentCount(call.token)) {
        if (!ParseIdentifierArguments(*call.head, call.token, call.work1, call.work2, 99)) return 0;
        // One or two arguments are accepted, the text and N; a third is reported as an error.
        if (TokenArgumentCount(call.token) > 2) return ReportIdentifierError(call.token, call.work1, 6);
        // A name containing "value" leaves the first argument's state alone; for other names that
        // argument is marked as already evaluated. So $evaluate marks its text here and
        // $evaluatevalue does not. A second argument keeps its state in both cases.
        if (!strstr(call.name, "value") && call.token->next) TokenState(call.token->next) = TOKEN_EVALUATED;
        return 1;
    }
    // Returning here leaves the argument tokens and their count in place, so a later call skips
    // the parsing and comes back to this check.
    if (CheckIdentifierArguments(call.token, 0) == 1) return 1;
    StringListNode *text = call.token->next;
    // The text must be copied before the arguments are removed, because it lies in one of the
    // nodes that go. An absent argument or a null value becomes an empty string.
    CopyText(call.result, kLineBuffer, text && !TokenNullValue(text) ? text->text : "");
    RemoveStandinArguments(call);
    // Both results mean that call.result is filled; 3 is given when HasVariableToken finds a
    // variable token in the copied text, so that the caller can tell it from plain text.
    return HasVariableToken(call.result, ' ') ? 3 : 2;
}

// Clears the result first, so every path leaves it empty. A name without a parenthesis and without
// parsed arguments goes straight to 2. With a parenthesis, the first call parses the arguments and
// hands back the parser's own result; a later call, seeing the count, waits until they are ready,
// removes them and returns 2.
int IdentCallUserDefined(IdentifierCall &call)
{
    call.result[0] = 0;
    // The zero count keeps the arguments from being parsed again on a later call, as the token's
    // text is still tested for its parenthesis each time.
    if (strchr(call.token->text, '(') && !TokenArgumentCount(call.token))
        return ParseIdentifierArguments(*call.head, call.token, call.work1, call.work2, 99);
    if (TokenArgumentCount(call.token)) {
        // The arguments are still checked although no alias receives them, so they are not removed
        // while the check answers 1.
        if (CheckIdentifierArguments(call.token, 0) == 1) return 1;
        RemoveStandinArguments(call);
    }
    return 2;
}

// Leaves the token list as it is and finishes in one call. Its result codes are not those of
// IdentEvaluate: here 1 means that the value is stored, while there 1 comes back before a value
// exists.
int IdentPositionalParameter(IdentifierCall &call)
{
    call.result[0] = 0;
    return 1;
}
