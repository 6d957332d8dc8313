#include "tests/e2e/e2e_support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frame/startup.h"

std::string BuildFolder()
{
    const char *dir = getenv("CLIENT_BUILD_DIR");
    std::string d = dir ? dir : "";
    if (!d.empty() && d[0] == '/') d = "Z:" + d;
    for (char &c : d)
        if (c == '/') c = '\\';
    if (!d.empty() && d.back() != '\\') d += '\\';
    return d;
}

int IrcServerPort()
{
    FILE *f = fopen((BuildFolder() + "ircd\\port").c_str(), "r");
    if (!f) return 0;
    int port = 0;
    if (fscanf(f, "%d", &port) != 1) port = 0;
    fclose(f);
    return port;
}

BOOL CALLBACK FrameOfProcess(HWND window, LPARAM param)
{
    FrameSearch *s = (FrameSearch *)param;
    char cls[64] = "";
    GetClassNameA(window, cls, sizeof cls);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == s->pid && !strcmp(cls, kFrameClassName)) {
        s->frame = window;
        return FALSE;
    }
    return TRUE;
}
