// client_driver: talks to a running client through its interface for other
// programs, for end-to-end tests and by hand.
//
//   client_driver [--pid N] [--window NAME] [--wparam N] [--no-block] run TEXT
//   client_driver [--pid N] [--window NAME] [--no-block] eval TEXT
//   client_driver [--pid N] find
//   client_driver [--pid N] close
//
// run and eval create the named shared memory block, put TEXT in it and
// send the frame (or the child window whose title is NAME) message
// WM_USER+200 or WM_USER+201. It prints "answer=N" and, for eval, the block's
// text afterwards as "text=...". With --no-block no block is made. find
// prints the frame, its MDI client and the status window; close posts
// WM_CLOSE to the frame (its close sequence runs). --pid picks the
// client of that process when several run. Exit code 0 when the frame was
// found (and, for run and eval, the message answered), else 1.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frame/external_interface.h"
#include "frame/startup.h"

namespace {

struct FindFrame {
    DWORD pid;
    HWND frame;
};

BOOL CALLBACK FindFrameProc(HWND window, LPARAM param)
{
    FindFrame *f = (FindFrame *)param;
    char cls[64] = "";
    GetClassNameA(window, cls, sizeof cls);
    if (strcmp(cls, kFrameClassName)) return TRUE;
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (f->pid && pid != f->pid) return TRUE;
    f->frame = window;
    return FALSE;
}

struct FindChild {
    const char *title;
    HWND found;
};

BOOL CALLBACK FindChildProc(HWND window, LPARAM param)
{
    FindChild *f = (FindChild *)param;
    char title[300] = "";
    GetWindowTextA(window, title, sizeof title);
    if (!strcmp(title, f->title)) {
        f->found = window;
        return FALSE;
    }
    return TRUE;
}

int Usage()
{
    fprintf(stderr, "usage: client_driver [--pid N] [--window NAME] [--wparam N] [--no-block] run|eval TEXT\n"
                    "       client_driver [--pid N] find|close\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    DWORD pid = 0;
    const char *windowName = nullptr;
    WPARAM wParam = 1;
    bool block = true;
    int i = 1;
    for (; i < argc && argv[i][0] == '-' && argv[i][1] == '-'; i++) {
        if (!strcmp(argv[i], "--pid") && i + 1 < argc) pid = strtoul(argv[++i], nullptr, 10);
        else if (!strcmp(argv[i], "--window") && i + 1 < argc) windowName = argv[++i];
        else if (!strcmp(argv[i], "--wparam") && i + 1 < argc) wParam = strtoul(argv[++i], nullptr, 10);
        else if (!strcmp(argv[i], "--no-block")) block = false;
        else return Usage();
    }
    if (i >= argc) return Usage();
    const char *command = argv[i++];

    FindFrame ff = {pid, nullptr};
    EnumWindows(FindFrameProc, (LPARAM)&ff);
    if (!ff.frame) {
        printf("frame=none\n");
        return 1;
    }
    HWND mdi = FindWindowExA(ff.frame, nullptr, "MDIClient", nullptr);
    if (!strcmp(command, "find")) {
        char title[300] = "";
        GetWindowTextA(ff.frame, title, sizeof title);
        printf("frame=%p\ntitle=%s\nmdiclient=%p\n", (void *)ff.frame, title, (void *)mdi);
        FindChild fc = {"Status", nullptr};
        if (mdi) EnumChildWindows(mdi, FindChildProc, (LPARAM)&fc);
        printf("status=%p\n", (void *)fc.found);
        return 0;
    }
    if (!strcmp(command, "close")) {
        PostMessageA(ff.frame, WM_CLOSE, 0, 0);
        printf("closed=%p\n", (void *)ff.frame);
        return 0;
    }
    bool run = !strcmp(command, "run");
    if (!run && strcmp(command, "eval")) return Usage();
    if (i >= argc) return Usage();
    const char *text = argv[i];

    HWND target = ff.frame;
    if (windowName) {
        FindChild fc = {windowName, nullptr};
        EnumChildWindows(ff.frame, FindChildProc, (LPARAM)&fc);
        if (!fc.found) {
            printf("window=none\n");
            return 1;
        }
        target = fc.found;
    }

    const DWORD blockSize = 4096;
    HANDLE mapping = nullptr;
    char *view = nullptr;
    if (block) {
        mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, blockSize, kExternalBlockName);
        if (!mapping) {
            printf("block=failed\n");
            return 1;
        }
        view = (char *)MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0);
        if (!view) {
            CloseHandle(mapping);
            printf("block=failed\n");
            return 1;
        }
        size_t n = strlen(text);
        if (n >= blockSize) n = blockSize - 1;
        memcpy(view, text, n);
        view[n] = 0;
    }
    DWORD_PTR answer = 0;
    UINT message = WM_USER + (run ? 200 : 201);
    LRESULT sent = SendMessageTimeoutA(target, message, run ? wParam : 0, 0, SMTO_ABORTIFHUNG, 20000, &answer);
    printf("answer=%lu\n", (unsigned long)answer);
    if (!run && view) printf("text=%s\n", view);
    if (view) UnmapViewOfFile(view);
    if (mapping) CloseHandle(mapping);
    return sent ? 0 : 1;
}
