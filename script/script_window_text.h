// The text helpers of the script engine that need windows or run script
// text: running a command text from a menu item or a mouse section, the
// channel name of a window, the nick selected in a window, and the brace
// check of a loaded script file.
#pragma once
#include <windows.h>

struct StringListNode;
struct ScriptFileRecord;

// Runs a command text at depth 0 in the window with the line type. With a
// line node and a text that begins with '{', the text after the brace runs
// followed by the lines after the node (the rest of the block); without
// text after the brace the lines after the node run. Any other text runs as
// one line. The script file is the given one, or the owner of the first
// line from the node on that has one. Returns the run's result.
int RunCommandText(HWND window, StringListNode *line, const char *command, const char *parameters, int lineType,
                   ScriptFileRecord *scriptFile);

// Appends the window's name to out (kLineBuffer bytes) when it is a channel
// window; 1 then, else 0.
int AppendChannelName(HWND window, char *out);

// The nick selected in the window into out (100 bytes at least): the first
// selected member of a channel (prefix symbols skipped), the correspondent
// of a query, the hot-spot or newest recent nick in the message window, the
// partner of a chat, the selection of a notify or other side list. 1 when
// a nick was found.
int GetSelectedNick(HWND window, char *out);

// The line (from 1) at which the braces of a loaded script file break; 0
// when they balance.
int FindUnbalancedBraceLine(ScriptFileRecord *file);
