// The exit question: which reasons to ask apply (a pure decision from the
// exit options and the program's state) and the question text built from
// them. ConfirmExit (window_helpers.h) gathers the state and asks.
#pragma once
#include <cstddef>

// Reason bits, each with its line of the question.
enum ExitReason {
    EXIT_REASON_ALWAYS = 1,     // always ask (no line of its own)
    EXIT_REASON_CONNECTED = 2,  // message 3910
    EXIT_REASON_CHANNELS = 4,   // 3911
    EXIT_REASON_PRIVATE = 8,    // 3912: queries while connected, or a connected chat
    EXIT_REASON_TRANSFERS = 16, // 3913
    EXIT_REASON_MEDIA = 32,     // 3914
};

// The exit options (option value 8) and what the program is doing.
struct ExitState {
    int askAlways, askConnected, askChannels, askQueries, askChats, askTransfers, askMedia;
    int connected, channelOpen, queryOpen, chatConnected, transferRunning, mediaPlaying;
};

// The reason bits that apply; 0 means exit without asking.
int ExitReasons(const ExitState &state);

// The question for the reasons: message 3909, and unless the only reason is
// EXIT_REASON_ALWAYS a blank line and one line per reason. Returns out.
char *FormatExitQuestion(int reasons, char *out, size_t size);
