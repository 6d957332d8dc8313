// Path and file-name helpers (see file_paths.h). The fixed name rules are in
// file_names.cpp; this file adds the program folder and the system's own
// tests (opening a name, the DOS device names, the run-time status).
#include "foundation/file_paths.h"

#include <windows.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

#include "foundation/bounded_text.h"
#include "foundation/file_names.h"
#include "foundation/program_paths.h"
#include "foundation/text_limits.h"
#include "frame/startup.h"
#include "irc/irc_standins.h"

namespace {
void SlashesToBackslashes(char *path)
{
    for (char *p = path; *p; ++p)
        if (*p == '/') *p = '\\';
}

// The last component of a path.
const char *NamePart(const char *path)
{
    const char *part = path;
    for (const char *p = path; *p; ++p)
        if (*p == '\\' || *p == '/' || *p == ':') part = p + 1;
    return part;
}

// Runs the system's device tests on one name (no extension).
bool SystemKnowsDevice(const char *path, const char *baseName)
{
    // Keeps the system from showing error boxes while names are probed. The mode belongs to the
    // whole process, so every path must reach the call that restores it at the end.
    UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    bool device = false;
    // Access 0 asks for neither reading nor writing, and OPEN_EXISTING means that the test never
    // creates a file.
    HANDLE file = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        DWORD type = GetFileType(file) & ~FILE_TYPE_REMOTE;
        device = type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE;
        CloseHandle(file);
    }
    // Each further test runs only while the answer is still no. This one takes the bare name,
    // since DOS device names are looked up without a folder.
    if (!device && *baseName) {
        char target[1024];
        device = QueryDosDeviceA(baseName, target, sizeof target) != 0;
    }
    if (!device) {
        struct _stat status;
        if (_stat(path, &status) == 0) device = (status.st_mode & (_S_IFCHR | _S_IFIFO)) != 0;
    }
    SetErrorMode(oldMode);
    return device;
}

// The full path built by MakeFullPath and MakeFullFilePath.
int BuildFullPath(const char *path, char *out, size_t size, bool needFileName)
{
    if (!out || size == 0) return 0;
    // A path that does not fit the work buffer is refused, not cut, because a cut path would name
    // something else.
    if (!path || !*path || std::strlen(path) >= (size_t)kPathBuffer) {
        out[0] = 0;
        return 0;
    }
    // Working on a copy leaves the caller's path unchanged and lets path and out be the same
    // buffer.
    char work[kPathBuffer];
    CopyText(work, path);
    SlashesToBackslashes(work);
    char drive[_MAX_DRIVE], dir[_MAX_DIR], name[_MAX_FNAME], ext[_MAX_EXT];
    _splitpath(work, drive, dir, name, ext);
    // A path such as 'folder\' splits into a folder with neither name nor extension.
    if (needFileName && !name[0] && !ext[0]) {
        out[0] = 0;
        return 0;
    }
    std::string full;
    // The program folder is joined without adding a separator, so it has to end with one.
    // 'logs\a.txt' goes under it, while '\logs\a.txt' and 'c:a.txt' are passed on without it.
    if (work[0] == '\\' || drive[0]) full = std::string(drive) + dir + name + ext;
    else full = std::string(ProgramFolder) + dir + name + ext;
    CopyText(out, size, full.c_str());
    return 1;
}
}

int PathExists(char *path, int flags)
{
    if (!path || !*path) return 0;
    SlashesToBackslashes(path);
    if (std::strpbrk(path, "*?")) return 0;
    size_t length = std::strlen(path);
    if (length >= (size_t)kPathBuffer) return 0; // a cut path would name another file
    // The two extra bytes leave room for the one character that may be appended below, even to a
    // path of kPathBuffer - 1 characters.
    char work[kPathBuffer + 2];
    CopyText(work, sizeof work, path);
    if (work[length - 1] == '\\') AppendText(work, sizeof work, ".");
    else if (work[length - 1] == ':') AppendText(work, sizeof work, "\\");
    if (NewShell) {
        // A device is reported as existing whichever flags were asked for.
        if (IsDeviceName(work)) return 1;
        // Only a positive answer ends the search here; otherwise _stat below decides.
        if (flags & 2) {
            DWORD attributes = GetFileAttributesA(work);
            if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return 1;
        }
    }
    struct _stat status;
    if (_stat(work, &status) != 0) return 0;
    if ((flags & 1) && (status.st_mode & _S_IFREG)) return 1;
    if ((flags & 2) && (status.st_mode & _S_IFDIR)) return 1;
    return 0;
}

char *PathRelativeToProgramDir(char *path)
{
    if (!path) return path;
    SlashesToBackslashes(path);
    size_t n = std::strlen(ProgramFolder);
    // The result points into the caller's buffer and lives no longer than it. An empty program
    // folder would match every path, but path itself is returned then as well.
    if (n && strncasecmp(path, ProgramFolder, n) == 0) return path + n;
    return path;
}

char *ExpandProgramPath(char *path, size_t size)
{
    if (!path || size == 0) return path;
    SlashesToBackslashes(path);
    if (std::strchr(path, ':') || (path[0] == '\\' && path[1] == '\\')) return path;
    // Built in a separate string because path is both the source and the destination.
    std::string full = std::string(ProgramFolder) + path;
    CopyText(path, size, full.c_str());
    return path;
}

int MakeFullPath(const char *path, char *out, size_t size) { return BuildFullPath(path, out, size, false); }

int MakeFullFilePath(const char *path, char *out, size_t size) { return BuildFullPath(path, out, size, true); }

int IsDeviceName(const char *name)
{
    if (!name || !*name) return 0;
    // The fixed names are tested first, which needs no system call and also works for names too
    // long for the buffer below.
    if (IsFixedDeviceName(name)) return 1;
    if (std::strlen(name) >= (size_t)kPathBuffer) return 0;
    // The system's tests look at the name without its extension.
    char path[kPathBuffer];
    CopyText(path, name);
    char *part = const_cast<char *>(NamePart(path));
    // Cuts at the last '.', unlike the fixed-name test, which cuts at the first: 'a.b.c' is tested
    // here as 'a.b'.
    if (char *dot = std::strrchr(part, '.')) *dot = 0;
    if (!*part) return 0; // '.profile', 'folder\.': no name to test
    return SystemKnowsDevice(path, part) ? 1 : 0;
}

int AvoidDeviceFileName(char *name, size_t size)
{
    if (!name || size == 0) return 0;
    if (!IsDeviceName(name)) return 1;
    char *part = const_cast<char *>(NamePart(name));
    char *dot = std::strchr(part, '.');
    // 'com1.log' becomes 'com_.log'. The dot must lie beyond the start of the component, or the
    // write would hit the separator or the byte before the buffer.
    if (dot && dot > part) dot[-1] = '_';
    else AppendText(name, size, "_");
    // Tested again because the changed name may itself be a device, or the buffer may have had no
    // room for the '_'.
    return IsDeviceName(name) ? 0 : 1;
}

void MakeSafeFileName(char *text)
{
    if (!text) return;
    // The channel test runs on the unchanged text, before its first character can be replaced.
    // Strictness depends on whether StrictFileNames is set, not on what it points to.
    ReplaceUnsafeFileNameChars(text, IsChannelName(text) != 0, StrictFileNames != nullptr);
}
