// OpenFileExternally (see open_external.h): ShellExecute with the default
// verb, then WinExec of a quoted editor command line.
#include "foundation/open_external.h"

#include <windows.h>

#include <sys/stat.h>

#include <cstring>

#include "foundation/bounded_text.h"
#include "foundation/program_paths.h"
#include "foundation/text_limits.h"
#include "frame/window_list.h"

namespace {
// Opens a path through the shell's association and, when that fails, builds a quoted editor
// command chosen by file size and runs it.
constexpr long kLargeFileSize = 59001; // from this size on the word processor opens it
constexpr char kSmallFileCommand[] = "notepad.exe \"%s\"";
constexpr char kLargeFileCommand[] = "write.exe \"%s\"";
}

int FormatEditorCommand(const char *path, long size, char *out, size_t outSize)
{
    if (!out || outSize == 0) return 0;
    out[0] = 0;
    // A quote cannot occur in a Windows file name, and here it would end the quoted argument
    // early.
    if (!path || !*path || std::strchr(path, '"')) return 0;
    FormatText(out, outSize, size >= 0 && size >= kLargeFileSize ? kLargeFileCommand : kSmallFileCommand, path);
    return 1;
}

int OpenFileExternally(const char *path)
{
    if (!path || !*path || std::strchr(path, '"')) return 0;
    // The error mode belongs to the whole process, so the old one is restored right after the
    // call.
    UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HINSTANCE result = ShellExecuteA(MainWindow, nullptr, path, nullptr, ProgramFolder, SW_SHOW);
    SetErrorMode(oldMode);
    // ShellExecute reports success as a value above 32; WinExec's success values start at 32,
    // hence the different limit below.
    if ((INT_PTR)result > 32) return 1;
    struct _stat status;
    // A failed _stat leaves the size at -1, which selects the small-file editor.
    long size = _stat(path, &status) == 0 ? (long)status.st_size : -1;
    char command[kPathBuffer + 32];
    if (!FormatEditorCommand(path, size, command, sizeof command)) return 0;
    return WinExec(command, SW_SHOWDEFAULT) > 31 ? 1 : 0;
}
