// The simple identifiers that the identifier dispatch computes itself:
// truth texts, copies of texts and numbers the program keeps, and values of
// the evaluation context. Each is an identifier handler without arguments
// (identifier_dispatch.h) that writes its value and returns IDENT_DONE; the
// mode constant of its table row chooses among the values of one handler.
#pragma once

#include "script/identifier_dispatch.h"

// Modes of IdentTruthValue.
enum { TRUTH_FALSE = 0, TRUTH_TRUE = 1 };
int IdentTruthValue(IdentifierCall &call);
// $empty: an empty value.
int IdentEmpty(IdentifierCall &call);

// Modes of IdentContextValue: values of the evaluation context.
enum { CONTEXT_SHOW_FLAG = 0, CONTEXT_IDENTIFIER_CALL = 1, CONTEXT_PROPERTY = 2, CONTEXT_ALIAS_RESULT = 3 };
int IdentContextValue(IdentifierCall &call);

// Modes of IdentProgramText: texts the program keeps.
enum {
    PROGRAM_TEXT_NICK = 0,
    PROGRAM_TEXT_NETWORK = 1,
    PROGRAM_TEXT_HOST_NAME = 2,
    PROGRAM_TEXT_IP_ADDRESS = 3,
    PROGRAM_TEXT_SERVER_NAME = 4, // only while connected
    PROGRAM_TEXT_VERSION = 5,
    PROGRAM_TEXT_ALTERNATE_NICK = 6,
    PROGRAM_TEXT_FULL_NAME = 7,
    PROGRAM_TEXT_EMAIL = 8,
    PROGRAM_TEXT_TITLE = 9,
    PROGRAM_TEXT_CHANNEL_MODES = 10, // the tables of the server's announcements
    PROGRAM_TEXT_CHANNEL_TYPES = 11,
    PROGRAM_TEXT_PREFIX_MODES = 12,
    PROGRAM_TEXT_PREFIX_SYMBOLS = 13,
    PROGRAM_TEXT_USER_MODES = 14,   // own user modes, cut at ']'
};
int IdentProgramText(IdentifierCall &call);

// Modes of IdentProgramFlag: yes-or-no states as truth texts.
enum { PROGRAM_FLAG_ACTIVE = 0, PROGRAM_FLAG_AWAY = 1 };
int IdentProgramFlag(IdentifierCall &call);

// Modes of IdentProgramNumber: numbers as decimals.
enum {
    NUMBER_CLOCK = 0,       // seconds since 1970
    NUMBER_SECONDS = 1,     // the same
    NUMBER_TICK_COUNT = 2,  // milliseconds since Windows started
    NUMBER_ZONE_BIAS = 3,   // seconds UTC is ahead of local time
    NUMBER_IDLE = 4,        // seconds since the last input line
    NUMBER_ONLINE = 5,      // seconds connected
    NUMBER_DIALOG_UNIT_X = 6,
    NUMBER_DIALOG_UNIT_Y = 7,
    NUMBER_SERVER_PORT = 8,
    NUMBER_MAX_MODES = 9,   // modes one MODE line may carry, 3 to 15
};
int IdentProgramNumber(IdentifierCall &call);

// $time: the local time as hh:mm:ss. $timestamp: the time-stamp text.
int IdentTimeText(IdentifierCall &call);
int IdentTimestampText(IdentifierCall &call);
