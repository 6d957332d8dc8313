// Script event numbers (0-74), passed to FireScriptEvent.
#pragma once

enum ScriptEventId : int {
    EVENT_RAW_LINE = 2,       // a server line, by its command word (raw-line handlers)
    EVENT_WINDOW_FOCUS = 6,   // a child window got the focus
    EVENT_APP_FOCUS = 7,      // the application became active or inactive
    EVENT_WINDOW_CLOSE = 11,  // a window closes (mode 1 before, mode 0 after)
    EVENT_CTCP_REPLY = 13,    // a CTCP reply in a notice (mode 0 only)
    EVENT_DISCONNECT = 20,    // the server connection ended
    EVENT_LOOKUP_DONE = 21,   // a host lookup of the lookup queue finished
    EVENT_ERROR = 22,         // the server's ERROR line
    EVENT_EXIT = 23, // the program is closing
    EVENT_INPUT = 29,         // a line entered in an input box (LastEnteredLine)
    EVENT_INVITE = 30,        // an invitation
    EVENT_JOIN = 31,          // a join (the own one included)
    EVENT_KEY_DOWN = 32,      // a key went down in a custom window
    EVENT_KEY_UP = 33,        // a key went up in a custom window
    EVENT_KICK = 34,          // a kick
    EVENT_LOAD = 35,          // a script file was loaded (start-type, RunEventHandlers)
    EVENT_MIDI_FINISHED = 36,
    EVENT_USER_MODE = 37,     // a channel mode change by a user
    EVENT_MP3_FINISHED = 38,
    EVENT_NICK = 39,          // a nick change
    EVENT_USER_NOTICE = 41,   // a notice from a user
    EVENT_QUERY_OPEN = 44,    // a query window about to open (mode 1) and opened (mode 0)
    EVENT_PART = 46,          // a part (the own one included)
    EVENT_PING = 47,          // the server's PING (answered before it fires)
    EVENT_PONG = 49,          // a server's PONG
    EVENT_QUIT = 50,          // a quit
    EVENT_SERVER_MODE = 54,   // a channel mode change by a server
    EVENT_SERVER_NOTICE = 56, // a notice from a server
    EVENT_SOCKET_DRAINED = 61,
    EVENT_TEXT = 63,          // a channel, private or server-mask message
    EVENT_TOPIC = 64,         // a topic change
    EVENT_OWN_USER_MODE = 70, // the own user modes changed
    EVENT_WALLOPS = 73,       // a WALLOPS line
    EVENT_WAVE_FINISHED = 74,
};
