// Two commands on a window's text buffer: saving it to a text file chosen
// in the file dialog (appended, between a header and a footer line, every
// display line as stored with its control codes) and clearing it (custom
// list and picture windows clear their list or picture instead).
#pragma once
#include <windows.h>

#include <cstddef>

// The extension a chosen file name without one gets.
inline constexpr char kBufferFileExtension[] = ".txt";

// Asks for a file (starting in the log folder with the window's log name)
// and appends the buffer to it; prints the outcome in the status window.
// The error sound when the window has no lines or the log folder does not
// exist. Returns 1 when the file was written completely, else 0.
int SaveWindowBuffer(HWND window);
// Writes the buffer of the window to path (appended, created when missing):
// header, the correspondent's address line of a query whose title holds
// '@', every display line, footer. 1 when every write succeeded.
int WriteWindowBufferFile(HWND window, const char *path);
// Appends kBufferFileExtension to the file name in path when its last part
// has no extension. Returns path.
char *AddDefaultExtension(char *path, size_t size);

// Empties the window's buffer: activity cleared, lines freed, the last-read
// marker forgotten, scroll bar and window redrawn; the member list stays. A
// list-only custom window has its list emptied too; a custom window with a
// side list, given listFlag, has only its list emptied; a picture window
// only its picture cleared (picture is handed to the picture module as its
// repaint flag).
void ClearWindowBuffer(HWND window, int listFlag, int picture);
