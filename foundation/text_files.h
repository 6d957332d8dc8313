// Data files of two forms, read into string lists and written back: a plain
// text file with one entry per line, or an INI-style file (its path holds
// kIniFileMarker) whose entries are the values of one section, one numbered
// key per entry (kSectionFileKeyPrefix and the index from 0). Writing an
// INI-style file replaces only the list's own section and keeps every other
// section. Every rewrite goes through a complete temporary file, so a failed
// write leaves the old file as it was.
#pragma once
#include "foundation/text_limits.h"

struct StringListNode;

// The path that the last ResolveDataFilePath produced (lower case).
extern char DataFilePath[kPathBuffer];

// Resolves a data file name into DataFilePath: a network path ('\\...') or a
// path with a drive stands as it is; a path with a folder but no drive is
// taken under the program folder; a bare name is taken in the program folder
// and must exist there as a file or folder. '/' becomes '\' in `name`. The
// result is lower-cased. 1 when resolved, 0 when not.
int ResolveDataFilePath(char *name);

// Reads a data file into a new list (the caller owns it), or null when the
// file cannot be read, the section is missing or no entry is left. With a
// section (its header text, brackets included) an INI-style file gives the
// non-empty values of that section; otherwise each line is an entry. Mode 0
// skips empty lines, mode 1 keeps them (but not at the end), mode 2 keeps
// only entries holding kUrlEntryMarker. Lines are read up to 998 characters
// (the rest of a longer line is dropped); entries are cut at 949. The file
// loses its read-only attribute. Running out of memory reports command
// error kind 2 and gives null.
StringListNode *LoadTextFileToList(const char *name, const char *section, int mode);

// Removes the section (its lines from the one beginning with the header text,
// without regard to case, up to the next line holding '[' and no '=') from
// the file. Runs of blank lines are folded into one and blank lines at the
// start and end of the file dropped. 1 when done or nothing was to be done
// (no section given, no file); 0 when the file could not be rewritten (it is
// then unchanged).
int RemoveFileSection(const char *name, const char *section);

// Writes the list in the file's form: an INI-style file with a section gets
// the section replaced by the header and the numbered entries (other sections
// kept, blank lines folded as RemoveFileSection does, one blank line before
// the new section); any other file is rewritten with one line per entry.
// Nothing is written when the list is empty and the file does not exist.
// 1 on success, 0 when writing failed (the old file is then unchanged).
int SaveListToTextFile(const char *name, const char *section, const StringListNode *list);
