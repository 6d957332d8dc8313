// Script event numbers (0-74), passed to FireScriptEvent.
#pragma once

enum ScriptEventId : int {
    EVENT_EXIT = 23, // the program is closing
};
