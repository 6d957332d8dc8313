// Stand-ins for services of this folder's modules that are not built yet.
// Each keeps the real name and signature, does the least that lets its
// callers run, and goes when the real module lands.
#pragma once

// ---- used by window creation ----
// The value of the last pending-join entry equal to the channel name (1 open
// minimised, 2 maximised), 0 when none; removes every such entry. The
// stand-in has no pending joins.
int TakePendingJoin(const char *channel);

// ---- used by the server connection ----
// Frees the pending joins (channels waiting for their windows' open mode).
void FreePendingJoins();

// ---- used by the numeric replies ----
// The channels that the join command could not send before registration;
// joined and emptied at the end of the message of the day.
extern char PendingJoinText[950];

// ---- used by the handlers of server commands ----
// Pushes each of the comma-separated channels onto the pending-join list
// with value (1 the window opens minimised, 2 maximised). The stand-in
// keeps the last call.
void AddPendingJoins(const char *channels, int value);
extern char StandinPendingJoinChannels[950];
extern int StandinPendingJoinValue;

// ---- used by the keyword table ----
// The handlers of built-in commands that are not built yet. Each reports
// "not available yet" with the command word as a script error and returns
// 0, so the script stops there; nothing is sent and nothing breaks.
#include "script/command_dispatch.h"
int CommandNotAvailable(CommandCall &call);
int BinaryCopyCommand(CommandCall &call);
int BinaryReadCommand(CommandCall &call);
int BinaryReplaceCommand(CommandCall &call);
int BinaryUnsetCommand(CommandCall &call);
int BinaryWriteCommand(CommandCall &call);
int CmdAction(CommandCall &call);
int CmdAddUserLevels(CommandCall &call);
int CmdAddressBook(CommandCall &call);
int CmdAlias(CommandCall &call);
int CmdArrange(CommandCall &call);
int CmdAutoJoinOnInviteSwitch(CommandCall &call);
int CmdAutoOpList(CommandCall &call);
int CmdAutoVoiceList(CommandCall &call);
int CmdBackground(CommandCall &call);
int CmdBan(CommandCall &call);
int CmdBeep(CommandCall &call);
int CmdChannelDialog(CommandCall &call);
int CmdChatRequestMode(CommandCall &call);
int CmdClear(CommandCall &call);
int CmdClipboard(CommandCall &call);
int CmdCloseQuery(CommandCall &call);
int CmdCloseWindows(CommandCall &call);
int CmdColour(CommandCall &call);
int CmdCopyFiles(CommandCall &call);
int CmdCtcp(CommandCall &call);
int CmdCtcpEventsSwitch(CommandCall &call);
int CmdCtcpReply(CommandCall &call);
int CmdDcc(CommandCall &call);
int CmdDccSendAheadSwitch(CommandCall &call);
int CmdDccServer(CommandCall &call);
int CmdDde(CommandCall &call);
int CmdDdeServer(CommandCall &call);
int CmdDebugSwitch(CommandCall &call);
int CmdDefaultUserLevel(CommandCall &call);
int CmdDelayedOp(CommandCall &call);
int CmdDescribe(CommandCall &call);
int CmdDisconnect(CommandCall &call);
int CmdDns(CommandCall &call);
int CmdEcho(CommandCall &call);
int CmdEditbox(CommandCall &call);
int CmdEnableDisableGroups(CommandCall &call);
int CmdEventBeepsSwitch(CommandCall &call);
int CmdEventScriptsSwitch(CommandCall &call);
int CmdEventsSwitch(CommandCall &call);
int CmdFastSendSwitch(CommandCall &call);
int CmdFileServer(CommandCall &call);
int CmdFindText(CommandCall &call);
int CmdFinger(CommandCall &call);
int CmdFirewall(CommandCall &call);
int CmdFlash(CommandCall &call);
int CmdFlood(CommandCall &call);
int CmdFlushIni(CommandCall &call);
int CmdFlushUsers(CommandCall &call);
int CmdFont(CommandCall &call);
int CmdGroups(CommandCall &call);
int CmdHelp(CommandCall &call);
int CmdIdentServer(CommandCall &call);
int CmdIdentityField(CommandCall &call);
int CmdIgnore(CommandCall &call);
int CmdIncDecVariable(CommandCall &call);
int CmdInternalAddressList(CommandCall &call);
int CmdJoin(CommandCall &call);
int CmdLineSeparator(CommandCall &call);
int CmdList(CommandCall &call);
int CmdListLine(CommandCall &call);
int CmdLoadBuffer(CommandCall &call);
int CmdLoadScript(CommandCall &call);
int CmdLocalInfo(CommandCall &call);
int CmdLog(CommandCall &call);
int CmdMakeRemoveDirectory(CommandCall &call);
int CmdMessage(CommandCall &call);
int CmdMessageAllChannels(CommandCall &call);
int CmdNick(CommandCall &call);
int CmdNotice(CommandCall &call);
int CmdNotify(CommandCall &call);
int CmdOnConnectListSwitch(CommandCall &call);
int CmdOpsMessage(CommandCall &call);
int CmdPart(CommandCall &call);
int CmdPartAll(CommandCall &call);
int CmdPassTextToDdeService(CommandCall &call);
int CmdProtect(CommandCall &call);
int CmdQuit(CommandCall &call);
int CmdRaw(CommandCall &call);
int CmdRemoveFile(CommandCall &call);
int CmdRemoveLevel(CommandCall &call);
int CmdRemoveUser(CommandCall &call);
int CmdRenameFile(CommandCall &call);
int CmdRenameWindow(CommandCall &call);
int CmdResetIdle(CommandCall &call);
int CmdRun(CommandCall &call);
int CmdSaveBuffer(CommandCall &call);
int CmdSaveFile(CommandCall &call);
int CmdSaveIni(CommandCall &call);
int CmdSendRequestMode(CommandCall &call);
int CmdServer(CommandCall &call);
int CmdSetLayer(CommandCall &call);
int CmdSetVariable(CommandCall &call);
int CmdShowMainWindow(CommandCall &call);
int CmdSingleMessageWindow(CommandCall &call);
int CmdSound(CommandCall &call);
int CmdStripSwitch(CommandCall &call);
int CmdTimestamp(CommandCall &call);
int CmdTitlebar(CommandCall &call);
int CmdTrayIcon(CommandCall &call);
int CmdUnloadScript(CommandCall &call);
int CmdUnsetVariable(CommandCall &call);
int CmdUpdateNickList(CommandCall &call);
int CmdUrlWindow(CommandCall &call);
int CmdUserList(CommandCall &call);
int CmdWindow(CommandCall &call);
int ComCloseCommand(CommandCall &call);
int ComOpenCommand(CommandCall &call);
int ComRegisterCommand(CommandCall &call);
int FileTruncateCommand(CommandCall &call);
int FilterLinesCommand(CommandCall &call);
int PictureCopyCommand(CommandCall &call);
int PictureDrawImageCommand(CommandCall &call);
int PictureDrawShapesCommand(CommandCall &call);
int PictureDrawTextCommand(CommandCall &call);
int PictureRotateCommand(CommandCall &call);
int PictureSaveCommand(CommandCall &call);
int PictureScrollCommand(CommandCall &call);
int PlayFileCommand(CommandCall &call);
int PluginDllCommand(CommandCall &call);
int ScriptDialogCommand(CommandCall &call);
int ScriptDialogControlCommand(CommandCall &call);
int ScriptSocketAcceptCommand(CommandCall &call);
int ScriptSocketCloseCommand(CommandCall &call);
int ScriptSocketListCommand(CommandCall &call);
int ScriptSocketListenCommand(CommandCall &call);
int ScriptSocketMarkCommand(CommandCall &call);
int ScriptSocketOpenCommand(CommandCall &call);
int ScriptSocketReadCommand(CommandCall &call);
int ScriptSocketRenameCommand(CommandCall &call);
int ScriptSocketUdpCommand(CommandCall &call);
int ScriptSocketWriteCommand(CommandCall &call);
int ScriptTableCommand(CommandCall &call);
int ScriptTimerCommand(CommandCall &call);
int WriteFileCommand(CommandCall &call);
int WriteIniCommand(CommandCall &call);

// ---- used by the evaluator and the identifier dispatch ----
struct IdentifierCall;
// $(text [, N]) / $evaluate / $evaluatevalue: the text evaluated once more.
// The stand-in evaluates it once (N is not read).
int IdentEvaluate(IdentifierCall &call);
// A user-defined identifier: the value the alias of that name returns. The
// stand-in runs no alias: its arguments are consumed and the value is empty.
int IdentCallUserDefined(IdentifierCall &call);
// The parameter prompt $?...: the stand-in asks nothing and gives an empty
// value (result 1 = a value stored; 0 abort; 2 not ready).
int IdentPositionalParameter(IdentifierCall &call);
