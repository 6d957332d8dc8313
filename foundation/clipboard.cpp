// SaveClipboardToFile and CopyTextToClipboard (see clipboard.h). The
// clipboard is read into a string list first, so it is closed again before
// any file is touched.
#include "foundation/clipboard.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/bounded_text.h"
#include "foundation/file_paths.h"
#include "foundation/program_paths.h"
#include "foundation/settings_schema.h"
#include "foundation/string_list.h"
#include "foundation/text_limits.h"
#include "frame/window_list.h"

namespace {
// The clipboard's lines as a list; null when there is no text (or memory ran
// out, which frees what was read).
StringListNode *ReadClipboardLines(HWND owner, char *line)
{
    if (!OpenClipboard(owner)) return nullptr;
    StringListNode *list = nullptr;
    HANDLE data = GetClipboardData(CF_TEXT);
    const char *text = data ? static_cast<const char *>(GlobalLock(data)) : nullptr;
    if (text) {
        const char *p = text;
        while (*p) {
            const char *end = std::strchr(p, '\n');
            size_t length = end ? (size_t)(end - p) : std::strlen(p);
            // length runs to the line feed and moves p on, while keep stops at the first carriage
            // return: for "ab\r\ncd" length is 3 and keep is 2, so "ab" is stored and reading
            // resumes at "cd".
            size_t keep = std::strcspn(p, "\r\n");
            if (keep > (size_t)kMaxNodeText) keep = kMaxNodeText;
            std::memcpy(line, p, keep);
            line[keep] = 0;
            // A failed add drops the whole list, so the caller sees null and not part of the text;
            // break still reaches the unlock and close below.
            if (!ListAddNode(list, line, 0, 0)) {
                ListFree(list);
                list = nullptr;
                break;
            }
            p += length;
            if (*p == '\n') ++p;
        }
        GlobalUnlock(data);
    }
    CloseClipboard();
    return list;
}
}

int SaveClipboardToFile(HWND owner, char *fileName, size_t size, char *line)
{
    if (!fileName || size == 0) return 0;
    char ownLine[kLineBuffer];
    if (!line) line = ownLine;
    // Reading comes before fopen, so a clipboard without text leaves an existing file untouched.
    StringListNode *list = ReadClipboardLines(owner ? owner : MainWindow, line);
    if (!list) return 0;
    if (!fileName[0]) {
        for (int n = 1; n < 100000; ++n) {
            char name[kPathBuffer];
            FormatText(name, sizeof name, kClipboardFileFormat, n);
            // The chosen name stays in fileName, where the caller can read it.
            FormatText(fileName, size, "%s%s", ProgramFolder, name);
            if (!PathExists(fileName, 3)) break;
        }
    }
    FILE *file = std::fopen(fileName, "w");
    if (!file) {
        ListFree(list);
        return 0;
    }
    for (StringListNode *node = list; node; node = node->next) {
        std::fputs(node->text, file);
        std::fputc('\n', file);
    }
    std::fclose(file);
    ListFree(list);
    return 1;
}

int CopyTextToClipboard(const char *text, int mode)
{
    if (!text) text = "";
    if (!OpenClipboard(MainWindow)) return 0;
    std::string old;
    // The old text is copied out because EmptyClipboard below frees the handle it lives in.
    if (mode == 1) {
        if (HANDLE data = GetClipboardData(CF_TEXT)) {
            if (const char *p = static_cast<const char *>(GlobalLock(data))) old = p;
            GlobalUnlock(data);
        }
    }
    // The block holds the old and the new text (and 10 spare zero bytes).
    size_t length = old.size() + std::strlen(text);
    // The zero fill supplies the terminator, since the copies below leave it out: "ab" plus "cd"
    // fills 4 of 14 bytes.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, length + 10);
    char *p = block ? static_cast<char *>(GlobalLock(block)) : nullptr;
    if (!p) {
        if (block) GlobalFree(block);
        CloseClipboard();
        return 0;
    }
    std::memcpy(p, old.data(), old.size());
    std::memcpy(p + old.size(), text, std::strlen(text));
    GlobalUnlock(block);
    // Emptying waits until the new block is filled, so running out of memory leaves the old
    // contents in place.
    EmptyClipboard();
    // On success the system owns the block and it must not be freed here; only a refused block is
    // still ours.
    if (!SetClipboardData(CF_TEXT, block)) {
        GlobalFree(block);
        CloseClipboard();
        return 0;
    }
    CloseClipboard();
    return 1;
}
