// The clipboard's plain text: saving it to a file line by line, and putting
// a text on it (replacing or appending to what is there).
#pragma once
#include <windows.h>

#include <cstddef>

// Writes the clipboard's text to the file named in fileName (size bytes),
// one line per line (cut at its carriage return and at 949 characters). An
// empty fileName is first replaced by the first of clip1.txt, clip2.txt ...
// in the program folder that does not exist yet. line is a scratch buffer
// of kLineBuffer bytes or null. 1 when written; 0 when the clipboard holds
// no text or the file cannot be opened.
int SaveClipboardToFile(HWND owner, char *fileName, size_t size, char *line);

// Puts text on the clipboard as CF_TEXT; mode 1 appends it to the text
// already there, mode 0 replaces it. 1 on success.
int CopyTextToClipboard(const char *text, int mode);
