// Saving and clearing a window's text buffer (see buffer_commands.h).
#include "frame/buffer_commands.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "chrome/chrome_standins.h"
#include "dialogs/dialogs_standins.h"
#include "extensions/extensions_standins.h"
#include "foundation/bounded_text.h"
#include "foundation/error_sound.h"
#include "foundation/file_paths.h"
#include "foundation/general_settings.h"
#include "foundation/local_time.h"
#include "foundation/option_vectors.h"
#include "foundation/resource_strings.h"
#include "foundation/string_ids.h"
#include "foundation/string_list.h"
#include "foundation/text_limits.h"
#include "frame/colours.h"
#include "frame/frame_standins.h"
#include "frame/line_printer.h"
#include "frame/window_list.h"

// Writes a window's stored lines to a text file and empties window buffers. SaveWindowBuffer
// passes the folder and name to the file dialog through the shared FileDialogFolder and
// FileDialogName, builds a path from what comes back, completes it with AddDefaultExtension, hands
// it to WriteWindowBufferFile and reports the result. ClearWindowBuffer is separate from that path
// and works on the window record directly.
char *AddDefaultExtension(char *path, size_t size)
{
    if (!path) return path;
    const char *name = strrchr(path, '\\');
    const char *slash = strrchr(path, '/');
    // The later of the two separators starts the name, so in C:\a.b/log the dot of the folder does
    // not count and .txt is still added.
    if (slash && (!name || slash > name)) name = slash;
    name = name ? name + 1 : path;
    if (*name && !strchr(name, '.')) AppendText(path, size, kBufferFileExtension);
    return path;
}

// The current date and time as text, without the line feed; empty when the
// run time has none.
static void TimeText(char *out, size_t size)
{
    out[0] = 0;
    const char *text = ToLocalTimeText(time(nullptr));
    if (!text) return;
    CopyText(out, size, text);
    out[strcspn(out, "\r\n")] = 0;
}

// One line of a message with the name and, when there is one, the time.
static void FrameLine(char *out, size_t size, int withTime, int withoutTime, const char *name, const char *time)
{
    if (time[0]) FormatText(out, size, LoadResString(withTime), name, time);
    else FormatText(out, size, LoadResString(withoutTime), name);
}

// A failed fputs skips the line feed. The file is open in text mode, so '\n' is stored as CR LF.
static bool WriteLine(FILE *file, const char *text)
{
    return fputs(text, file) >= 0 && fputc('\n', file) != EOF;
}

int WriteWindowBufferFile(HWND window, const char *path)
{
    WindowRecord *r = FindWindowRecord(window);
    if (!r || !path || !*path) return 0;
    // Keeps Windows from showing its own error box, for example for an empty drive, while fopen
    // runs. The mode belongs to the whole process, so it is put back at once.
    UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS);
    FILE *file = fopen(path, "a");
    SetErrorMode(oldMode);
    if (!file) return 0;
    char time[kValueBuffer], line[kValueBuffer];
    TimeText(time, sizeof time);
    bool ok = true;
    FrameLine(line, sizeof line, MSG_SAVE_BUFFER_HEADER, MSG_SAVE_BUFFER_HEADER_NO_TIME, r->name, time);
    // WriteLine stands left of && so that it runs even when ok is already false; the line loop
    // below stops at its first failure instead.
    ok = WriteLine(file, line) && ok;
    if (r->type == WT_PRIVATE && r->subtype == WS_QUERY) {
        char title[kValueBuffer];
        GetWindowTextA(window, title, sizeof title);
        if (strchr(title, '@')) {
            CopyText(line, LoadResString(MSG_SAVE_BUFFER_ADDRESS));
            AppendText(line, title);
            ok = WriteLine(file, line) && ok;
        }
    }
    for (StringListNode *n = r->lineList; n && ok; n = n->next) ok = WriteLine(file, n->text);
    FrameLine(line, sizeof line, MSG_SAVE_BUFFER_FOOTER, MSG_SAVE_BUFFER_FOOTER_NO_TIME, r->name, time);
    ok = WriteLine(file, line) && ok;
    // Closing flushes buffered output, so a full disk may show up only here.
    if (fclose(file) != 0) ok = false;
    return ok ? 1 : 0;
}

int SaveWindowBuffer(HWND window)
{
    WindowRecord *r = FindWindowRecord(window);
    char folder[kPathBuffer];
    CopyText(folder, LogFolder);
    if (!r || !r->lineList || !folder[0] || !PathExists(folder, 2)) {
        PlayErrorSound(0);
        return 0;
    }
    char name[kValueBuffer];
    CopyText(FileDialogFolder, LogFolder);
    CopyText(FileDialogName, LogNameForWindow(r->name, name, sizeof name));
    if (!ShowFileDialog(window, 3, LoadResString(MSG_SAVE_BUFFER_TITLE), kBufferFileExtension + 1, 7)) return 0;
    // The window may have gone while the dialog was open. r->window may be read only after
    // IsWindowRecordAlive has accepted r.
    if (!FileDialogName[0] || !IsWindowRecordAlive(r) || r->window != window) return 0;

    // The chosen file: a name with a drive or a leading '\' stands alone,
    // any other is inside the chosen folder.
    char path[kValueBuffer];
    const char *chosen = FileDialogName;
    if (strchr(chosen, ':') || chosen[0] == '\\' || chosen[0] == '/' || !FileDialogFolder[0]) {
        CopyText(path, chosen);
    } else {
        CopyText(path, FileDialogFolder);
        size_t n = strlen(path);
        if (n && path[n - 1] != '\\' && path[n - 1] != '/') AppendText(path, "\\");
        AppendText(path, chosen);
    }
    // With folder C:\logs and the name chat, the path is C:\logs\chat here and becomes
    // C:\logs\chat.txt.
    AddDefaultExtension(path, sizeof path);

    int ok = WriteWindowBufferFile(window, path);
    char text[kValueBuffer];
    if (ok) FormatText(text, sizeof text, LoadResString(MSG_SAVE_BUFFER_DONE), r->name, path);
    else FormatText(text, sizeof text, LoadResString(MSG_SAVE_BUFFER_FAILED), path);
    if (StatusWindow) {
        PrintOptions.wrapWidth = 0;
        PrintLine(StatusWindow, text, InfoColour);
    }
    return ok;
}

void ClearWindowBuffer(HWND window, int listFlag, int picture)
{
    WindowRecord *r = FindWindowRecord(window);
    if (!r) return;
    r->activityLevel = 0;
    if (OptionSetting(OPT_SWITCHBAR_SHOWN)) RedrawSwitchbarButton(r);
    if (r->type == WT_CUSTOM) {
        if (r->pictureFlag) {
            ClearPictureWindow(r, picture);
            return;
        }
        // A list-only window goes on to the line freeing below, while a text-and-list window with
        // listFlag returns early and keeps its text.
        if (r->subtype == WS_CUSTOM_LIST && r->sideList) {
            SendMessageA(r->sideList, LB_RESETCONTENT, 0, 0);
        } else if (r->subtype == WS_CUSTOM_TEXT_AND_LIST && listFlag) {
            if (r->sideList) SendMessageA(r->sideList, LB_RESETCONTENT, 0, 0);
            return;
        }
    }
    ListFree(r->lineList);
    r->lineList = nullptr;
    r->lineCount = 0;
    r->markerLine = nullptr;
    r->markerJumpBack = nullptr;
    if (r->scrollBar) UpdateWindowScrollBar(r, 0);
    else r->scrollPosition = r->lastScrollPosition = 0;
    // With a background bitmap the erase is left out. UpdateWindow then has the window painted at
    // once instead of when the queue is empty.
    InvalidateRect(window, nullptr, r->backgroundBitmap ? FALSE : TRUE);
    UpdateWindow(window);
}
