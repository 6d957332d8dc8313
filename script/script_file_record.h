// ScriptFileRecord: one loaded script file with all its lines. The same
// record serves the three lists of script files: the alias files, the
// popup-menu files and the event-script files (users, variables, scripts).
// The stores that load, parse and save each list own their records; the
// engine reads them to run their lines and to tell where a failing line
// stands. No window system here.
#pragma once
#include <cstdint>

#include "foundation/text_limits.h"

struct StringListNode;

constexpr int kScriptSectionSize = 32;

struct ScriptFileRecord {
    char path[kPathBuffer];            // full path, lower case
    char section[kScriptSectionSize];  // the INI section of the INI form
    int kind;                          // alias 0; menus 0-4; event scripts 0 users, 1 variables, 2 scripts
    int startState;                    // event scripts: the load/start handlers ran
    int unloadState;                   // event scripts: unloading
    int modified;                      // lines changed in memory, not saved
    int current;                       // the file the editor shows for its list
    int reparse;                       // lines changed: read and parse again
    int handled;                       // event scripts: marks of the handler walk
    int hotwordState;                  // event scripts: hot-word handler state
    int editorMenuId;                  // the editor's menu id (500 and up), 0 none
    int reserved;                      // event scripts
    int64_t fileTime;                  // modification time on disk (seconds since 1970), 0 unknown
    int editorFirstLine;               // editor state kept across a reload
    int editorCaret;
    StringListNode *lines;             // one node per line of the file
    ScriptFileRecord *next;            // next record of the same list, load order
};
