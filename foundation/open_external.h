// Opening a file or folder with the program the system associates with it,
// with a text editor as the fallback.
#pragma once
#include <cstddef>

// The fallback command line for a file of the given size (-1 when unknown):
// the editor for files below 59001 bytes or of unknown size, the word
// processor for larger ones, with the path in quotes. 0 (out empty) for a
// path holding '"', which could end the quoted argument and add others.
int FormatEditorCommand(const char *path, long size, char *out, size_t outSize);

// Opens the path with its associated program (error boxes suppressed, the
// program folder as the working folder), else with the fallback command
// line. 1 when a program was started; 0 also for a path holding '"'.
int OpenFileExternally(const char *path);
