// The INI settings store: the one writer of settings values (IniWriteString,
// which keeps control codes and line breaks out of the file), readers, the
// numbered-key lists (key prefix0, prefix1, ...) and stored secrets.
// The file is the settings path unless a caller names another INI file.
#pragma once

struct StringListNode;

// Writes one value. A null or empty value deletes the key, a null key the
// whole section, and null section, key and value flush the system's cached
// copy of the file. Control codes (mask 15) are removed first: a value that
// becomes empty writes nothing and the key keeps its old value. Line feeds
// and carriage returns become blanks. Returns 1 when the file was changed.
int IniWriteString(const char *section, const char *key, const char *value, const char *file);

// Reads one value into out (empty when missing, or defaultValue when given).
// Returns the length read.
int IniReadString(const char *section, const char *key, const char *defaultValue,
                  char *out, int size, const char *file);
// 1 when the file holds the section (with at least one key).
int IniSectionExists(const char *section, const char *file);

// Stored secrets (passwords) are kept scrambled, never in the clear.
// IniWriteSecret scrambles the value before writing it; a value whose
// scrambled bytes the file cannot keep as they are is written in a marked
// hexadecimal form of those bytes, so no secret is lost; 0 only when even that
// does not fit a value (the key is then deleted). IniReadSecret unscrambles the value of key; a
// value found under plainKey (an older setting held in the clear; may be
// null) is taken as it is, written scrambled under key and then deleted from
// plainKey. Returns the length of the plain text.
int IniWriteSecret(const char *section, const char *key, const char *plain, const char *file);
int IniReadSecret(const char *section, const char *plainKey, const char *key, char *out, int size,
                  const char *file);

// Frees old, then reads key prefix0, prefix1, ... until the first missing or
// empty value into a new list (mode 0 appends). Filter 0 keeps every value,
// 2 only values holding kListMarkerA, 3 only values holding kListMarkerB,
// 1 converts "a:b" entries of the older form (kListMarkerOldForm absent) and
// drops those without ':' or with nothing after it. The caller owns the list.
StringListNode *IniReadList(const char *section, const char *prefix, StringListNode *old,
                            const char *file, int filter);
// Deletes the section, then writes each node's text as prefix0, prefix1, ...
// in list order. A node whose text is empty after control codes are removed
// is skipped without taking an index, so the stored keys have no gap. With
// limit N > 0 at most N + 1 keys (0..N) are written.
void IniWriteList(StringListNode *list, const char *section, const char *prefix, int limit,
                  const char *file);

// 1 when the line is an INI section header: '[' first, a ']' and after it
// only blanks up to the end, a carriage return or a line feed.
int IsSectionHeader(const char *line);
