// The services the server-command handlers share (see handler_support.h).
#include "irc/handler_support.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "foundation/bounded_text.h"
#include "foundation/error_sound.h"
#include "foundation/event_sounds.h"
#include "foundation/option_vectors.h"
#include "foundation/resource_strings.h"
#include "foundation/string_list.h"
#include "foundation/text_limits.h"
#include "foundation/text_utils.h"
#include "frame/line_printer.h"
#include "frame/window_list.h"
#include "frame/window_options.h"
#include "irc/irc_standins.h"
#include "irc/server_dispatch.h"
#include "media/media_standins.h"
#include "script/event_ids.h"
#include "script/script_standins.h"

// Shared helpers that stand between a parsed server message and what the user sees, hears or has
// scripted. Window searches walk WindowList, and the placement pair turns a channel's setting into
// a window or null. The event functions lend the global EventWindow to the script for one call,
// then put the former value back. Text helpers edit the caller's buffer or the message's word
// pointers in place, so later readers of the same message see the changed form.
WindowRecord *FindChannelWindow(const char *name)
{
    // An empty name is refused here because a record with an empty name would compare equal to it.
    if (!name || !*name) return nullptr;
    for (WindowRecord *r = WindowList; r; r = r->next)
        if (r->type == WT_CHANNEL && r->window && CompareListText(r->name, name) == 0) return r;
    return nullptr;
}

WindowRecord *FindQueryWindow(const char *nick)
{
    if (!nick || !*nick) return nullptr;
    // Without the subtype test another kind of private window with the same name could be
    // returned.
    for (WindowRecord *r = WindowList; r; r = r->next)
        if (r->type == WT_PRIVATE && r->subtype == WS_QUERY && r->window && CompareListText(r->name, nick) == 0)
            return r;
    return nullptr;
}

int SameNick(const char *a, const char *b) { return CompareListText(a, b) == 0; }

// The empty test comes first, so an empty nick is not taken for the user's own while CurrentNick
// is empty.
int IsOwnNick(const char *nick) { return nick && *nick && SameNick(nick, CurrentNick); }

int FireServerEvent(ServerMessage *message, const char *text, int event, int mode, HWND window)
{
    if (!EventScriptsSwitch) return 1;
    // Saved and restored rather than cleared, so an event fired during another one leaves the
    // outer event's window in place.
    HWND saved = EventWindow;
    EventWindow = window;
    ScriptHaltFlag = 0;
    int result = FireScriptEvent(message, text, event, mode);
    EventWindow = saved;
    return result;
}

int FireRawEvent(ServerMessage *message)
{
    if (!OptionSetting(OPT_RAW_EVENTS_ON) || !message || !message->words || !message->words[1]) return 1;
    CopyText(ReplyOutputText, message->words[1]);
    HWND saved = EventWindow;
    EventWindow = StatusWindow;
    ScriptHaltFlag = 0;
    int result = FireScriptEvent(message, ReplyOutputText, EVENT_RAW_LINE, 0);
    EventWindow = saved;
    return result;
}

int ChannelEventPlace(const WindowRecord *channel, int kind)
{
    if (kind < 0 || kind >= CHANNEL_EVENT_ENTRIES) return SHOW_HIDDEN;
    int entry = channel ? channel->channelOptions[kind] : 0;
    if (entry == 0) {
        // The two settings are numbered one apart, because 0 in a window means "follow the global
        // entry". Window 0 with global 1 gives the status window, while window 1 gives the channel
        // whatever the global entry says.
        int global = GlobalChannelOptions[kind];
        return global == 0 ? SHOW_IN_CHANNEL : global == 1 ? SHOW_IN_STATUS : SHOW_HIDDEN;
    }
    return entry == 1 ? SHOW_IN_CHANNEL : entry == 2 ? SHOW_IN_STATUS : SHOW_HIDDEN;
}

HWND ChannelEventWindow(const WindowRecord *channel, int kind)
{
    switch (ChannelEventPlace(channel, kind)) {
    case SHOW_IN_CHANNEL: return channel ? channel->window : nullptr;
    case SHOW_IN_STATUS: return StatusWindow;
    default: return nullptr;
    }
}

void CleanIncomingText(ServerMessage *message, char *text)
{
    if (!text) return;
    // Conversion runs before stripping, so colour codes it produces can still be stripped. A text
    // made up of nothing but sequences can come out empty, hence the second test.
    if (OptionSetting(OPT_MESSAGE_HANDLER_OPTION) && text[0]) ConvertAnsiColours(text);
    if (!text[0]) return;
    if (OptionSetting(OPT_IGNORE_ON) && IsSenderIgnored(message, "codes"))
        StripControlCodes(text, kStripAllCodes);
    else if (!(message && message->words && IsOwnNick(message->words[0])))
        StripControlCodes(text, -1);
}

// Advances words[2] itself. The marks are tested in a fixed order: "@+#a" sets flags 6 and leaves
// "#a", but "+@#a" sets 4 and leaves "@#a".
const char *TakeMessageTarget(ServerMessage *message)
{
    char **w = message->words;
    if (!w[2]) return nullptr;
    if (w[2][0] == '@') {
        message->targetFlags |= 2;
        w[2]++;
    }
    if (w[2][0] == '+') {
        message->targetFlags |= 4;
        w[2]++;
    }
    return w[2][0] ? w[2] : nullptr;
}

int IsProtocolWord(const char *text)
{
    if (!text || !*text) return 0;
    // Read as unsigned, so bytes above 127 pass; as negative signed values they would fail the
    // test against the blank.
    for (const unsigned char *p = (const unsigned char *)text; *p; p++)
        if (*p <= ' ' || *p == ',' || *p == 127) return 0;
    return 1;
}

char *FormatTextByIdIn(char *out, size_t size, int id, ...)
{
    if (!out || !size) return out;
    char format[kValueBuffer];
    LoadResString(id, format);
    va_list args;
    va_start(args, id);
    int n = std::vsnprintf(out, size, format, args);
    va_end(args);
    if (n < 0) out[0] = 0;
    return out;
}

void SetLinePrintOptions(int indent, int beep, int highlight, int timeStamp, int alert)
{
    PrintOptions.wrapWidth = 0;
    PrintOptions.indent = indent;
    PrintOptions.beepMode = beep;
    PrintOptions.highlight = highlight;
    PrintOptions.timeStamp = timeStamp;
    PrintOptions.alert = alert;
}

int PlayEventSound(int mode, int kind)
{
    // The result tells whether the event has a sound mode, not whether anything was heard: modes 1
    // and 2 give 1 even with sounds off or no file set.
    if (mode != 1 && mode != 2) return 0;
    if (!OptionSetting(OPT_EVENT_SOUNDS_ON)) return 1;
    if (mode == 1) {
        StartRepeatedBeep(OptionSetting(OPT_BEEP_REPEAT_COUNT));
    } else {
        char file[kPathBuffer];
        GetEventSoundFile(kind, file);
        char scratch[kPathBuffer];
        if (file[0]) PlaySoundFile(file, scratch, 1);
    }
    return 1;
}
