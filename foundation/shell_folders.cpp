// Shell and network helpers for paths (see shell_folders.h): the canonical
// path through the desktop folder, the folder chooser, and the mapped-drive
// lookup through the network provider's list of connected disk resources.
#include "foundation/shell_folders.h"

#include <shlobj.h>
#include <winnetwk.h>

#include <cstdlib>
#include <cstring>

#include "foundation/bounded_text.h"
#include "foundation/window_helpers.h"

// Set at start-up (frame/startup.h, whose handle named ShellLibrary clashes
// with the shell headers' class of that name, so it is not included here).
extern int NewShell;

char FolderChooserPath[kPathBuffer];
char FolderChooserStart[kPathBuffer];
int FolderChooserPlacement;
HWND FolderChooserOwner;

// The chooser's prompt around the start folder, and the status text shown
// when a typed folder name is not valid.
static const char kFolderPromptFormat[] = "Choose a folder (now: %s)";
static const char kInvalidFolderText[] = "That is not a folder that can be chosen.";

// Frees an item list with the shell's allocator.
static void FreeItemList(LPITEMIDLIST items)
{
    IMalloc *malloc = nullptr;
    if (items && SUCCEEDED(SHGetMalloc(&malloc))) {
        malloc->Free(items);
        malloc->Release();
    }
}

int GetCanonicalPath(const char *path, char *out)
{
    out[0] = 0;
    IShellFolder *desktop = nullptr;
    if (FAILED(SHGetDesktopFolder(&desktop)) || !desktop) return 0;
    WCHAR wide[kPathBuffer];
    if (path && MultiByteToWideChar(CP_ACP, 0, path, -1, wide, kPathBuffer) > 0) {
        LPITEMIDLIST items = nullptr;
        ULONG eaten = 0;
        if (SUCCEEDED(desktop->ParseDisplayName(nullptr, nullptr, wide, &eaten, &items, nullptr)) && items) {
            if (!SHGetPathFromIDListA(items, out)) out[0] = 0;
            FreeItemList(items);
        }
    }
    desktop->Release();
    return 1;
}

int CALLBACK BrowseFolderCallback(HWND dialog, UINT message, LPARAM param, LPARAM data)
{
    switch (message) {
    case BFFM_INITIALIZED: {
        const char *select = FolderChooserStart[0] ? FolderChooserStart : FolderChooserPath;
        if (*select) SendMessageA(dialog, BFFM_SETSELECTIONA, TRUE, (LPARAM)select);
        PositionDialog(dialog, FolderChooserPlacement);
        FolderChooserOwner = nullptr;
        break;
    }
    case BFFM_SELCHANGED: {
        char path[kPathBuffer] = "";
        if (!param || !SHGetPathFromIDListA((LPITEMIDLIST)param, path)) path[0] = 0;
        SendMessageA(dialog, BFFM_SETSTATUSTEXTA, 0, (LPARAM)path);
        break;
    }
    case BFFM_VALIDATEFAILEDA:
        SendMessageA(dialog, BFFM_SETSTATUSTEXTA, 0, (LPARAM)kInvalidFolderText);
        return 1; // keep the dialog open
    }
    return 0;
}

int BrowseForFolder(HWND owner, char *text)
{
    if (!NewShell) return 0;
    CopyText(FolderChooserStart, text);
    FormatText(text, kPathBuffer, kFolderPromptFormat, FolderChooserStart);
    FolderChooserOwner = owner;

    char display[kPathBuffer] = "";
    BROWSEINFOA info = {};
    info.hwndOwner = owner;
    info.pszDisplayName = display;
    info.lpszTitle = text;
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT | BIF_EDITBOX | BIF_VALIDATE;
    info.lpfn = BrowseFolderCallback;
    LPITEMIDLIST chosen = SHBrowseForFolderA(&info);

    FolderChooserPath[0] = 0;
    if (chosen) {
        if (!SHGetPathFromIDListA(chosen, FolderChooserPath)) FolderChooserPath[0] = 0;
        FreeItemList(chosen);
    }
    size_t n = strlen(FolderChooserPath);
    if (n && FolderChooserPath[n - 1] != '\\') AppendText(FolderChooserPath, "\\");
    FolderChooserOwner = nullptr;
    return 1;
}

// Looks for the connected disk resource of drive `letter` (upper case) and
// copies its remote name to `remote` (kPathBuffer bytes); 1 when found.
static int FindConnectedDrive(char letter, char *remote)
{
    HANDLE enumeration;
    if (WNetOpenEnumA(RESOURCE_CONNECTED, RESOURCETYPE_DISK, 0, nullptr, &enumeration) != NO_ERROR) return 0;
    DWORD size = 1600;
    void *buffer = malloc(size);
    int found = 0;
    while (buffer && !found) {
        DWORD count = (DWORD)-1;
        DWORD asked = size;
        DWORD r = WNetEnumResourceA(enumeration, &count, buffer, &asked);
        if (r == ERROR_MORE_DATA && asked > size) {
            void *larger = realloc(buffer, asked);
            if (!larger) break;
            buffer = larger;
            size = asked;
            continue;
        }
        if (r != NO_ERROR) break; // the end of the entries, or an error
        const NETRESOURCEA *entries = (const NETRESOURCEA *)buffer;
        for (DWORD i = 0; i < count; i++) {
            const char *local = entries[i].lpLocalName;
            char first = local ? local[0] : 0;
            if (first >= 'a' && first <= 'z') first = (char)(first - 'a' + 'A');
            if (first && first == letter) {
                CopyText(remote, kPathBuffer, entries[i].lpRemoteName);
                found = 1;
                break;
            }
        }
    }
    free(buffer);
    WNetCloseEnum(enumeration);
    return found;
}

int MapDriveToUnc(char *out, const char *path)
{
    if (!path) return 0;
    // Only a drive path ('x:...') names a drive; anything else is not mapped.
    char letter = path[0];
    if (letter >= 'a' && letter <= 'z') letter = (char)(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z' || path[1] != ':') return 0;
    char remote[kPathBuffer];
    if (!FindConnectedDrive(letter, remote)) return 0;
    if (path[2] == '\\') AppendText(remote, path + 2);
    CharLowerA(remote);
    CopyText(out, kPathBuffer, remote);
    return 1;
}
