// The simple identifiers of the identifier dispatch (see inline_identifiers.h).
#include "builtins/inline_identifiers.h"

#include <windows.h>

#include <cstring>
#include <ctime>

#include "foundation/bounded_text.h"
#include "foundation/local_time.h"
#include "foundation/general_settings.h"
#include "frame/frame_window.h"
#include "frame/one_second_tick.h"
#include "frame/startup.h"
#include "irc/irc_standins.h"
#include "irc/numeric_replies.h"
#include "irc/prefix_tables.h"
#include "irc/server_connection.h"
#include "script/evaluation_context.h"

namespace {
// The common ending for text values: copies into call.result within kLineBuffer, so that buffer
// must be at least this large. A null text gives an empty value.
int Done(IdentifierCall &call, const char *text)
{
    CopyText(call.result, kLineBuffer, text ? text : "");
    return IDENT_DONE;
}
// Turns a condition into the script's own true or false text, so callers do not spell these out.
int Truth(IdentifierCall &call, bool yes) { return Done(call, yes ? kTrueText : kFalseText); }
} // namespace

// One handler serves both constants; any mode other than TRUTH_TRUE gives the false text.
int IdentTruthValue(IdentifierCall &call) { return Truth(call, call.mode == TRUTH_TRUE); }

int IdentEmpty(IdentifierCall &call) { return Done(call, ""); }

// The four modes read call.context directly, so it must not be null for them. An unknown mode
// gives an empty value.
int IdentContextValue(IdentifierCall &call)
{
    EvaluationContext *c = call.context;
    switch (call.mode) {
    case CONTEXT_SHOW_FLAG: return Truth(call, c->show != 0);
    case CONTEXT_IDENTIFIER_CALL: return Truth(call, c->identifierCall != 0);
    case CONTEXT_PROPERTY: return Done(call, c->extraData);
    case CONTEXT_ALIAS_RESULT: return Done(call, c->lastReturned);
    }
    return Done(call, "");
}

int IdentProgramText(IdentifierCall &call)
{
    switch (call.mode) {
    case PROGRAM_TEXT_NICK: return Done(call, CurrentNick);
    case PROGRAM_TEXT_NETWORK: return Done(call, NetworkName);
    case PROGRAM_TEXT_HOST_NAME: return Done(call, LocalHostName);
    case PROGRAM_TEXT_IP_ADDRESS: return Done(call, LocalAddressText);
    // ServerName may hold text while there is no connection, so the flag decides whether it is
    // shown.
    case PROGRAM_TEXT_SERVER_NAME: return Done(call, ServerConnectedFlag ? ServerName : "");
    case PROGRAM_TEXT_VERSION: return Done(call, ProgramVersion);
    case PROGRAM_TEXT_ALTERNATE_NICK: return Done(call, AltNick);
    case PROGRAM_TEXT_FULL_NAME: return Done(call, FullName);
    case PROGRAM_TEXT_EMAIL: return Done(call, EmailAddress);
    case PROGRAM_TEXT_TITLE: return Done(call, TitleText);
    case PROGRAM_TEXT_CHANNEL_MODES: return Done(call, PrefixTables.channelModes);
    case PROGRAM_TEXT_CHANNEL_TYPES: return Done(call, PrefixTables.channelTypes);
    case PROGRAM_TEXT_PREFIX_MODES: return Done(call, PrefixTables.letters);
    case PROGRAM_TEXT_PREFIX_SYMBOLS: return Done(call, PrefixTables.symbols);
    case PROGRAM_TEXT_USER_MODES: {
        // The caption keeps the modes in brackets: the value is what is inside.
        Done(call, OwnUserModes[0] == '[' ? OwnUserModes + 1 : OwnUserModes);
        // The cut is made in the copy, so OwnUserModes keeps its brackets. "[+iw]" is copied from
        // its second character as "+iw]" and ends as "+iw"; text without brackets passes
        // unchanged.
        char *end = strchr(call.result, ']');
        if (end) *end = 0;
        return IDENT_DONE;
    }
    }
    return Done(call, "");
}

// An unknown mode counts as false, not as an empty value.
int IdentProgramFlag(IdentifierCall &call)
{
    switch (call.mode) {
    case PROGRAM_FLAG_ACTIVE: return Truth(call, AppActiveWindow != nullptr);
    case PROGRAM_FLAG_AWAY: return Truth(call, OwnAwayFlag != 0);
    }
    return Truth(call, false);
}

// Each mode sets one wide integer that is formatted once at the end; an unknown mode leaves it 0.
int IdentProgramNumber(IdentifierCall &call)
{
    long long value = 0;
    switch (call.mode) {
    case NUMBER_CLOCK:
    case NUMBER_SECONDS: value = (long long)time(nullptr); break;
    case NUMBER_TICK_COUNT: value = GetTickCount(); break;
    case NUMBER_ZONE_BIAS: value = ZoneBias; break;
    case NUMBER_IDLE: value = IdleSeconds; break;
    // Whole seconds since ConnectTime, rounded down: 90,500 ms gives 90. The value is 0 when not
    // connected or when no connect time is set.
    case NUMBER_ONLINE: value = ServerConnectedFlag && ConnectTime ? (GetTickCount() - ConnectTime) / 1000 : 0; break;
    // GetDialogBaseUnits packs two numbers into one result, the horizontal unit in the low word
    // and the vertical in the high word.
    case NUMBER_DIALOG_UNIT_X: value = LOWORD(GetDialogBaseUnits()); break;
    case NUMBER_DIALOG_UNIT_Y: value = HIWORD(GetDialogBaseUnits()); break;
    case NUMBER_SERVER_PORT: value = ServerPort; break;
    case NUMBER_MAX_MODES:
        // Held within 3 to 15: a stored 0 gives 3, 6 stays 6, and 20 gives 15.
        value = PrefixTables.modesPerLine < 3 ? 3 : PrefixTables.modesPerLine > 15 ? 15 : PrefixTables.modesPerLine;
        break;
    }
    FormatText(call.result, kLineBuffer, "%lld", value);
    return IDENT_DONE;
}

int IdentTimeText(IdentifierCall &call)
{
    time_t now = time(nullptr);
    struct tm *t = localtime(&now);
    // localtime returns null for a time it cannot convert; the value is then empty.
    if (!t) return Done(call, "");
    FormatText(call.result, kLineBuffer, "%02d:%02d:%02d", t->tm_hour, t->tm_min, t->tm_sec);
    return IDENT_DONE;
}

// FormatTimeStamp writes straight into call.result, so Done is not needed to copy it.
int IdentTimestampText(IdentifierCall &call)
{
    FormatTimeStamp(call.result, kLineBuffer);
    return IDENT_DONE;
}
