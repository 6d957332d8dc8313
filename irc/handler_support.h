// Small services that the handlers of server commands share: finding a
// channel or query window by name, the own-nick test, firing a handler's
// script event, where a channel shows each kind of event, cleaning a text
// that another user sent, message texts with arguments, the event sounds,
// and the test that a word the server sent may go into a line the client
// sends. Handlers never evaluate server text: it is printed as a value.
#pragma once
#include <windows.h>

#include <cstddef>

#include "frame/window_options.h"

struct ServerMessage;
struct WindowRecord;

// The channel window of that name (type 1, case-insensitive), or null.
WindowRecord *FindChannelWindow(const char *name);
// The query window (type 2, subtype query) of that nick, or null.
WindowRecord *FindQueryWindow(const char *nick);
// 1 when the texts are equal without regard to ASCII case (null counts as
// the empty text).
int SameNick(const char *a, const char *b);
// 1 when nick is the current nick.
int IsOwnNick(const char *nick);

// Fires script event `event` in `mode` with `window` as the event window
// (restored afterwards) and the halt flag cleared first. While event scripts
// are off nothing fires and the result is 1. 0 means a handler halted.
int FireServerEvent(ServerMessage *message, const char *text, int event, int mode, HWND window);
// The raw-line event 2 with the command word, only while raw-line events
// are on; its continue flag (1 when it did not fire).
int FireRawEvent(ServerMessage *message);

// Where a channel shows each kind of event (CHANNEL_EVENT_JOIN ... of
// window_options.h).
enum ChannelEventPlace { SHOW_HIDDEN = -1, SHOW_IN_CHANNEL = 0, SHOW_IN_STATUS = 1 };
// Where the channel shows an event of the kind: the window's entry 0
// follows the global entry (0 channel, 1 status, other hidden); a window
// entry 1 is the channel, 2 the status window, other values hide it.
int ChannelEventPlace(const WindowRecord *channel, int kind);
// The window of that place for the channel: the channel window, the status
// window, or 0 when hidden.
HWND ChannelEventWindow(const WindowRecord *channel, int kind);

// Cleans a text another user sent (the buffer holds at least kLineBuffer
// bytes): ANSI colour sequences become colour codes when that option is on;
// then every formatting code goes when the sender is ignored for `codes`,
// else the configured strip setting applies unless the sender is the user.
void CleanIncomingText(ServerMessage *message, char *text);

// Takes the '@' and '+' marks in front of a message's target (word 2) into
// the message's target flags (2 and 4); the target, or null when it is empty.
const char *TakeMessageTarget(ServerMessage *message);

// 1 when a word from the server may stand as one parameter of a line the
// client sends: not empty, and no blank, comma or control character.
int IsProtocolWord(const char *text);

// Message text `id` formatted with the arguments (printf style) into out
// (size bytes); server texts only ever go in as arguments.
char *FormatTextByIdIn(char *out, size_t size, int id, ...);
template <size_t N, typename... Args> inline char *FormatTextById(char (&out)[N], int id, Args... args)
{
    return FormatTextByIdIn(out, N, id, args...);
}

// The print options of a handler's line: wrap at the window width (0),
// the indent, and the beep, highlight, time-stamp and alert permissions.
void SetLinePrintOptions(int indent, int beep, int highlight, int timeStamp, int alert);

// Plays an event's sound by its sound mode while event sounds are on: 1 the
// repeated beep with the configured count, 2 the event kind's sound file.
// Returns 1 when the mode was 1 or 2, else 0.
int PlayEventSound(int mode, int kind);
