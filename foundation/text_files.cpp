// Plain and INI-section data files (see text_files.h).
#include "foundation/text_files.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/bounded_text.h"
#include "foundation/file_paths.h"
#include "foundation/program_paths.h"
#include "foundation/safe_file_replace.h"
#include "foundation/settings_schema.h"
#include "foundation/string_list.h"
#include "script/script_standins.h"

// Loads, saves and trims text files line by line, either as plain lines or as one section of an
// INI-style file. Each operation first resolves the name into the shared DataFilePath and copies
// it to a local buffer, since the next resolve overwrites it. Loading turns lines into string list
// nodes. Saving and section removal write a replacement file, which is committed only when no
// write reported an error and is abandoned otherwise.
char DataFilePath[kPathBuffer];

// The text of the allocation error of the loader.
static const char kLoadMemoryText[] = "not enough memory to read the file";

static void LowerCase(char *text) { CharLowerBuffA(text, (DWORD)strlen(text)); }

// Network paths and names with a colon are taken as they are, others go under ProgramFolder. That
// folder must end in a backslash, because nothing is put between the parts: with "C:\App\",
// "lists/A.txt" gives "c:\app\lists\a.txt". The slashes are changed in the caller's own buffer.
// Only a bare name must already exist; after a failure DataFilePath is empty.
int ResolveDataFilePath(char *name)
{
    DataFilePath[0] = 0;
    if (!name || !*name) return 0;
    for (char *p = name; *p; p++)
        if (*p == '/') *p = '\\';
    char path[kPathBuffer];
    if ((name[0] == '\\' && name[1] == '\\') || strchr(name, ':')) {
        CopyText(path, name);
    } else if (strchr(name, '\\')) {
        const char *rest = name;
        while (*rest == '\\') rest++;
        CopyText(path, ProgramFolder);
        AppendText(path, rest);
    } else {
        CopyText(path, ProgramFolder);
        AppendText(path, name);
        if (!PathExists(path, 3)) return 0;
    }
    LowerCase(path);
    CopyText(DataFilePath, path);
    return 1;
}

// Resolves a const name through a copy.
static int ResolveName(const char *name)
{
    char copy[kPathBuffer];
    CopyText(copy, name);
    return ResolveDataFilePath(copy);
}

// The search is case-sensitive and relies on the path having been lower-cased. The marker counts
// anywhere in the path, folder names included.
static bool IsIniStyle(const char *path) { return strstr(path, kIniFileMarker) != nullptr; }
static bool FileExists(const char *path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

static void MakeWritable(const char *path)
{
    DWORD attributes = GetFileAttributesA(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        SetFileAttributesA(path, attributes & ~FILE_ATTRIBUTE_READONLY);
}

// Reads one line into `line` (size bytes) without its line feed; the rest of
// a longer line is read and dropped. false at the end of the file.
static bool ReadLine(FILE *file, char *line, int size)
{
    if (!fgets(line, size, file)) return false;
    size_t n = strlen(line);
    if (n && line[n - 1] == '\n') {
        // With size 8, "abcdefghij" yields "abcdefg"; the full buffer without a line feed shows
        // that more may follow, so "hij" is read and dropped. Otherwise the rest would appear as a
        // separate line.
        line[n - 1] = 0;
    } else if (n == (size_t)size - 1) {
        char rest[256];
        while (fgets(rest, sizeof rest, file)) {
            size_t m = strlen(rest);
            if (m && rest[m - 1] == '\n') break;
        }
    }
    return true;
}

// Reads one whole line, of any length, without its line feed.
static bool ReadWholeLine(FILE *file, std::string &line)
{
    line.clear();
    char chunk[1024];
    // Tells a last line without a line feed, which still counts, from the end of the file. A line
    // of 2500 characters arrives as pieces of 1023, 1023 and 454.
    bool any = false;
    while (fgets(chunk, sizeof chunk, file)) {
        any = true;
        size_t n = strlen(chunk);
        if (n && chunk[n - 1] == '\n') {
            line.append(chunk, n - 1);
            return true;
        }
        line.append(chunk, n);
    }
    return any;
}

// Whether the lower-cased line holds the lower-cased section text.
static bool LineHoldsSection(const char *line, const char *section)
{
    // Works on copies, so the caller's line keeps its case.
    char a[kValueBuffer], b[kValueBuffer];
    CopyText(a, line);
    CopyText(b, section);
    LowerCase(a);
    LowerCase(b);
    return strstr(a, b) != nullptr;
}

StringListNode *LoadTextFileToList(const char *name, const char *section, int mode)
{
    if (!ResolveName(name)) return nullptr;
    char path[kPathBuffer];
    CopyText(path, DataFilePath);
    MakeWritable(path);
    // Text mode turns each CR LF into one line feed, which is why the line readers strip nothing
    // else.
    FILE *file = fopen(path, "r");
    if (!file) return nullptr;
    setvbuf(file, nullptr, _IOFBF, 4096);

    char line[kValueBuffer];
    bool ini = section && *section && IsIniStyle(path);
    if (ini) {
        bool found = false;
        // A line with '=' is an entry and cannot open a section, even if its value contains the
        // section text.
        while (!found && ReadLine(file, line, sizeof line))
            found = !strchr(line, '=') && LineHoldsSection(line, section);
        if (!found) {
            fclose(file);
            return nullptr;
        }
    }

    StringListNode *list = nullptr;
    while (ReadLine(file, line, sizeof line)) {
        char *entry = line;
        if (ini) {
            char *equals = strchr(line, '=');
            if (!equals) {
                if (strchr(line, '[')) break; // the next section
                continue;
            }
            // Only the first '=' separates, so "n3=a=b" gives "a=b". The key is ignored and
            // entries keep their order in the file.
            entry = equals + 1;
            if (!*entry) continue;
        }
        if (mode == 2 && !strstr(entry, kUrlEntryMarker)) continue;
        // Mode 1 keeps blank lines of a plain file. Those at the end are removed after the loop,
        // so a file of blank lines alone gives a null list.
        if (!*entry && mode != 1) continue;
        bool failed = false;
        list = ListAdd(list, entry, 0, 0, &failed);
        if (failed) {
            fclose(file);
            // The partial list is dropped, so the caller does not mistake it for the whole file.
            ListFree(list);
            ReportCommandError(nullptr, "", kLoadMemoryText, 2);
            return nullptr;
        }
    }
    fclose(file);
    while (list && !list->prev->text[0]) list = ListRemoveTail(list);
    return list;
}

// Copies the lines of `in` to `out` without the section (no section: all
// lines), folding runs of blank lines into one and dropping blank lines at
// the start and the end. Returns whether any line was copied; `ok` becomes
// false when a write failed.
static bool CopyWithoutSection(FILE *in, FILE *out, const char *section, bool *ok)
{
    size_t sectionLength = section ? strlen(section) : 0;
    bool copied = false, blankPending = false, skipping = false;
    std::string line;
    while (ReadWholeLine(in, line)) {
        const char *text = line.c_str();
        // Here the line must begin with the section text, in any case. Testing this before the end
        // of skipping also drops a repeated section of the same name.
        if (sectionLength && _strnicmp(text, section, sectionLength) == 0) {
            skipping = true;
            continue;
        }
        // The next header ends the skipping and is itself copied below.
        if (skipping && strchr(text, '[') && !strchr(text, '=')) skipping = false;
        if (skipping) continue;
        if (line.empty()) {
            // A blank line is only remembered, and written once another line follows. The lines
            // "", "a", "", "", "b", "" therefore become "a", "", "b".
            blankPending = copied;
            continue;
        }
        if (blankPending && fputs("\n", out) < 0) *ok = false;
        blankPending = false;
        if (fputs(text, out) < 0 || fputs("\n", out) < 0) *ok = false;
        copied = true;
    }
    // Reading stops alike at the end of the file and at an error. Without this test a partly read
    // file would pass as complete and its remaining lines would be lost on commit.
    if (ferror(in)) *ok = false;
    return copied;
}

int RemoveFileSection(const char *name, const char *section)
{
    if (!section || !*section) return 1;
    if (!ResolveName(name)) return 1;
    char path[kPathBuffer];
    CopyText(path, DataFilePath);
    MakeWritable(path);
    FILE *in = fopen(path, "r");
    if (!in) return 1;
    FileReplacement replacement;
    if (!BeginFileReplace(&replacement, path, ProgramFolder, "w")) {
        fclose(in);
        return 0;
    }
    bool ok = true;
    CopyWithoutSection(in, replacement.file, section, &ok);
    // Closed before the commit, because Windows does not let a file held open this way be
    // replaced.
    fclose(in);
    if (!ok) {
        AbandonFileReplace(&replacement);
        return 0;
    }
    return CommitFileReplace(&replacement);
}

int SaveListToTextFile(const char *name, const char *section, const StringListNode *list)
{
    // With no list there is nothing to store, so an unresolved name counts as success only then.
    if (!ResolveName(name)) return list ? 0 : 1;
    char path[kPathBuffer];
    CopyText(path, DataFilePath);
    bool exists = FileExists(path);
    // An empty list does not create a file, but an existing one is still rewritten without the old
    // entries.
    if (!list && !exists) return 1;
    bool ini = section && *section && IsIniStyle(path);

    FILE *in = nullptr;
    if (ini && exists) {
        MakeWritable(path);
        // The other sections must be copied: a file that cannot be read is
        // not overwritten.
        in = fopen(path, "r");
        if (!in) return 0;
    }
    FileReplacement replacement;
    if (!BeginFileReplace(&replacement, path, ProgramFolder, "w")) {
        if (in) fclose(in);
        return 0;
    }
    FILE *out = replacement.file;
    bool ok = true;
    if (ini) {
        // The old section is left out of the copy and the new one follows at the end, so a saved
        // section moves behind the others.
        bool copied = in && CopyWithoutSection(in, out, section, &ok);
        if (in) fclose(in);
        // Separates the section from what precedes it; a file holding only this section gets no
        // leading blank line.
        if (copied && fputs("\n", out) < 0) ok = false;
        if (fputs(section, out) < 0 || fputs("\n", out) < 0) ok = false;
        // Keys are numbered from 0 in list order. The loader ignores the numbers and skips entries
        // with an empty value, so empty texts do not come back from a section.
        int index = 0;
        for (const StringListNode *node = list; node && ok; node = node->next, index++)
            if (fprintf(out, "%s%d=%s\n", kSectionFileKeyPrefix, index, node->text) < 0) ok = false;
    } else {
        for (const StringListNode *node = list; node && ok; node = node->next)
            if (fputs(node->text, out) < 0 || fputs("\n", out) < 0) ok = false;
    }
    // Both loops stop at the first failed write, and the replacement is then given up instead of
    // being committed incomplete.
    if (!ok) {
        AbandonFileReplace(&replacement);
        return 0;
    }
    return CommitFileReplace(&replacement);
}
