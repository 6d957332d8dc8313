// Reading a window's text buffer in tests: its display pieces, and its
// logical lines joined from their pieces (without the indent blanks of
// continuation pieces). BufferedWindow gives a plain window a record, so
// that what is printed into it lands in a real buffer.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "frame/line_printer.h"
#include "frame/window_list.h"

// The texts of the window's display lines, oldest first.
inline std::vector<std::string> BufferPieces(HWND window)
{
    std::vector<std::string> out;
    WindowRecord *r = FindWindowRecord(window);
    for (StringListNode *p = r ? r->lineList : nullptr; p; p = p->next) out.push_back(p->text ? p->text : "");
    return out;
}

// The logical lines, oldest first; separator and marker lines are left out
// unless keepSeparators is set.
inline std::vector<std::string> BufferLines(HWND window, bool keepSeparators = false)
{
    std::vector<std::string> out;
    WindowRecord *r = FindWindowRecord(window);
    for (StringListNode *p = r ? r->lineList : nullptr; p;) {
        if (WindowLineFlagOf(p) == LINE_MARKER || (!keepSeparators && IsSeparatorText(p->text))) {
            p = p->next;
            continue;
        }
        std::string line = p->text ? p->text : "";
        StringListNode *q = p->next;
        for (; q && q->words1[LINE_SERIAL] == p->words1[LINE_SERIAL] && WindowLineFlagOf(q) != LINE_MARKER;
             q = q->next) {
            const char *s = q->text ? q->text : "";
            for (int i = 0; i < q->words1[LINE_INDENT] && *s == ' '; ++i) ++s;
            line += s;
        }
        out.push_back(line);
        p = q;
    }
    return out;
}

// The newest logical line (separators left out), or "" when there is none.
inline std::string NewestLine(HWND window)
{
    std::vector<std::string> lines = BufferLines(window);
    return lines.empty() ? std::string() : lines.back();
}

class BufferedWindow {
public:
    // A hidden plain window with a record of the given type (not the status
    // window's, so nothing frames its lines).
    explicit BufferedWindow(int type = WT_PRIVATE, HWND existing = nullptr)
    {
        window_ = existing ? existing
                           : CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 400, 200, nullptr, nullptr,
                                             GetModuleHandleA(nullptr), nullptr);
        owned_ = existing == nullptr;
        record_ = NewWindowRecord(1);
        record_->window = window_;
        record_->type = (unsigned char)type;
        record_->charUnit = 8;
    }
    ~BufferedWindow()
    {
        FreeWindowRecord(record_);
        if (owned_) DestroyWindow(window_);
    }
    BufferedWindow(const BufferedWindow &) = delete;
    BufferedWindow &operator=(const BufferedWindow &) = delete;
    HWND get() const { return window_; }
    WindowRecord *record() const { return record_; }

private:
    HWND window_;
    WindowRecord *record_;
    bool owned_;
};
