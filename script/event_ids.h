// Script event numbers (0-74), passed to FireScriptEvent.
#pragma once

enum ScriptEventId : int {
    EVENT_WINDOW_FOCUS = 6,   // a child window got the focus
    EVENT_APP_FOCUS = 7,      // the application became active or inactive
    EVENT_WINDOW_CLOSE = 11,  // a window closes (mode 1 before, mode 0 after)
    EVENT_EXIT = 23, // the program is closing
    EVENT_KEY_DOWN = 32,      // a key went down in a custom window
    EVENT_KEY_UP = 33,        // a key went up in a custom window
    EVENT_LOAD = 35,          // a script file was loaded (start-type, RunEventHandlers)
    EVENT_MIDI_FINISHED = 36,
    EVENT_MP3_FINISHED = 38,
    EVENT_SOCKET_DRAINED = 61,
    EVENT_WAVE_FINISHED = 74,
};
