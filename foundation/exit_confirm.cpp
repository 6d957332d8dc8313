// The exit question (see exit_confirm.h) and ConfirmExit, which reads the
// exit options and the state of the windows, the connection, the direct
// connections and the media, and asks with a Yes/No box.
#include "foundation/exit_confirm.h"

#include <windows.h>

#include <string>

#include "dcc/dcc_standins.h"
#include "foundation/bounded_text.h"
#include "foundation/option_vectors.h"
#include "foundation/resource_strings.h"
#include "foundation/text_limits.h"
#include "foundation/window_helpers.h"
#include "frame/window_list.h"
#include "irc/irc_standins.h"
#include "media/media_standins.h"

namespace {
constexpr char kReasonSeparator[] = "\r\n\r\n"; // between the question and the reasons
constexpr char kReasonLineBreak[] = "\r\n";

// A negative subtype matches every subtype. Records whose window is null are passed over, so a
// listed entry without a window does not count as open.
bool WindowOfTypeExists(int type, int subtype)
{
    for (WindowRecord *record = WindowList; record; record = record->next)
        if (record->window && record->type == type && (subtype < 0 || record->subtype == subtype)) return true;
    return false;
}
}

// Works on the given state alone, so each option and program state can be tried here without
// windows or a connection.
int ExitReasons(const ExitState &s)
{
    int reasons = 0;
    if (s.askAlways) reasons |= EXIT_REASON_ALWAYS;
    // Channels and queries count only while connected; chats, transfers and media are tested
    // outside this block. With connected 0, askChannels and channelOpen 1, askTransfers and
    // transferRunning 1, the result is 16 alone.
    if (s.connected) {
        if (s.askConnected) reasons |= EXIT_REASON_CONNECTED;
        if (s.askChannels && s.channelOpen) reasons |= EXIT_REASON_CHANNELS;
        if (s.askQueries && s.queryOpen) reasons |= EXIT_REASON_PRIVATE;
    }
    // Sets the same bit as an open query, so a query and a chat together still give one line in
    // the question.
    if (s.askChats && s.chatConnected) reasons |= EXIT_REASON_PRIVATE;
    if (s.askTransfers && s.transferRunning) reasons |= EXIT_REASON_TRANSFERS;
    if (s.askMedia && s.mediaPlaying) reasons |= EXIT_REASON_MEDIA;
    return reasons;
}

char *FormatExitQuestion(int reasons, char *out, size_t size)
{
    char text[kValueBuffer];
    // The string takes its own copy, which frees text to be the load buffer for each reason line
    // below.
    std::string question = LoadResString(MSG_EXIT_QUESTION, text);
    // Masking out the always bit decides whether a list follows: reasons 1 gives the bare
    // question, reasons 17 (1 + 16) adds the transfers line.
    if (reasons & ~EXIT_REASON_ALWAYS) {
        static const struct { int bit; int message; } lines[] = {
            {EXIT_REASON_CONNECTED, MSG_EXIT_CONNECTED}, {EXIT_REASON_CHANNELS, MSG_EXIT_CHANNELS},
            {EXIT_REASON_PRIVATE, MSG_EXIT_PRIVATE},     {EXIT_REASON_TRANSFERS, MSG_EXIT_TRANSFERS},
            {EXIT_REASON_MEDIA, MSG_EXIT_MEDIA},
        };
        // Whichever reason comes first gets the blank line, and later ones a plain line break.
        // Reasons 10 (2 + 8) gives the question, a blank line, the connected line, a line break
        // and the private line.
        const char *before = kReasonSeparator;
        for (const auto &line : lines) {
            if (!(reasons & line.bit)) continue;
            question += before;
            question += LoadResString(line.message, text);
            before = kReasonLineBreak;
        }
    }
    return CopyText(out, size, question.c_str());
}

int ConfirmExit(HWND owner)
{
    ExitState state = {};
    state.askAlways = OptionSetting(OPT_CONFIRM_EXIT_ALWAYS);
    state.askConnected = OptionSetting(OPT_CONFIRM_EXIT_CONNECTED);
    state.askChannels = OptionSetting(OPT_CONFIRM_EXIT_CHANNELS);
    state.askQueries = OptionSetting(OPT_CONFIRM_EXIT_QUERIES);
    state.askChats = OptionSetting(OPT_CONFIRM_EXIT_CHATS);
    state.askTransfers = OptionSetting(OPT_CONFIRM_EXIT_TRANSFERS);
    state.askMedia = OptionSetting(OPT_CONFIRM_EXIT_MEDIA);
    state.connected = RequireServerConnection(2);
    state.channelOpen = WindowOfTypeExists(WT_CHANNEL, -1);
    state.queryOpen = WindowOfTypeExists(WT_PRIVATE, WS_QUERY);
    state.chatConnected = DccChatsOpen();
    state.transferRunning = DccTransfersRunning();
    state.mediaPlaying = MediaPlaying();
    int reasons = ExitReasons(state);
    // With no reason set no box appears and the caller is told to go ahead.
    if (!reasons) return 1;
    char question[kValueBuffer * 2];
    char title[kValueBuffer];
    FormatExitQuestion(reasons, question, sizeof question);
    LoadResString(MSG_EXIT_TITLE, title);
    // Only the No button gives 0. Every other result counts as yes, including the 0 that
    // MessageBoxA returns when it cannot show the box.
    return MessageBoxA(owner, question, title, MB_YESNO | MB_ICONEXCLAMATION) == IDNO ? 0 : 1;
}
