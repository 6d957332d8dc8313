// Replacing a file without losing it (see safe_file_replace.h).
#include "foundation/safe_file_replace.h"

#include <windows.h>

#include <io.h>

#include "foundation/bounded_text.h"

int FileReplaceFailuresForTest;

// The folder part of a path, with its trailing '\' ("." when there is none).
static void FolderOf(const char *path, char *folder)
{
    CopyText(folder, kPathBuffer, path);
    char *cut = strrchr(folder, '\\');
    char *colon = strchr(folder, ':');
    if (cut) cut[1] = 0;
    else if (colon) colon[1] = 0;
    else CopyText(folder, kPathBuffer, ".\\");
}

// A new, empty, uniquely named file in `folder` whose name starts with
// `prefix`; its path goes to `out`. 1 when created.
static int CreateUniqueFile(const char *folder, const char *prefix, char *out)
{
    if (!folder || !*folder) return 0;
    char name[MAX_PATH];
    if (!GetTempFileNameA(folder, prefix, 0, name)) return 0;
    if (strlen(name) >= kPathBuffer) {
        DeleteFileA(name);
        return 0;
    }
    CopyText(out, kPathBuffer, name);
    return 1;
}

int BeginFileReplace(FileReplacement *replacement, const char *target, const char *fallbackFolder,
                     const char *mode)
{
    replacement->file = nullptr;
    replacement->tempPath[0] = 0;
    CopyText(replacement->targetPath, target);
    char folder[kPathBuffer];
    FolderOf(target, folder);
    if (!CreateUniqueFile(folder, "new", replacement->tempPath) &&
        !CreateUniqueFile(fallbackFolder, "new", replacement->tempPath))
        return 0;
    replacement->file = fopen(replacement->tempPath, mode);
    if (!replacement->file) {
        DeleteFileA(replacement->tempPath);
        replacement->tempPath[0] = 0;
        return 0;
    }
    return 1;
}

void AbandonFileReplace(FileReplacement *replacement)
{
    if (replacement->file) fclose(replacement->file);
    replacement->file = nullptr;
    if (replacement->tempPath[0]) DeleteFileA(replacement->tempPath);
    replacement->tempPath[0] = 0;
}

int CommitFileReplace(FileReplacement *replacement)
{
    FILE *file = replacement->file;
    if (!file) return 0;
    bool written = !ferror(file) && fflush(file) == 0 && _commit(_fileno(file)) == 0;
    if (FileReplaceFailuresForTest > 0) {
        FileReplaceFailuresForTest--;
        written = false;
    }
    replacement->file = nullptr;
    if (fclose(file) != 0) written = false;
    if (!written || !ReplaceFileSafely(replacement->tempPath, replacement->targetPath)) {
        DeleteFileA(replacement->tempPath);
        replacement->tempPath[0] = 0;
        return 0;
    }
    replacement->tempPath[0] = 0;
    return 1;
}

int ReplaceFileSafely(const char *newPath, const char *target)
{
    if (GetFileAttributesA(target) == INVALID_FILE_ATTRIBUTES &&
        MoveFileExA(newPath, target, MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH))
        return 1;
    // The one-step replacement: the target holds either the old or the new
    // content at every moment.
    if (MoveFileExA(newPath, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 1;

    // Copying over the target instead: secure a backup of it first.
    if (GetFileAttributesA(target) == INVALID_FILE_ATTRIBUTES) return 0;
    char folder[kPathBuffer], backup[kPathBuffer];
    FolderOf(target, folder);
    if (!CreateUniqueFile(folder, "bak", backup)) {
        FolderOf(newPath, folder);
        if (!CreateUniqueFile(folder, "bak", backup)) return 0;
    }
    if (!CopyFileA(target, backup, FALSE)) {
        DeleteFileA(backup);
        return 0;
    }
    if (CopyFileA(newPath, target, FALSE)) {
        DeleteFileA(newPath);
        DeleteFileA(backup);
        return 1;
    }
    // The copy failed part-way perhaps: put the old content back. Should even
    // that fail, the backup stays where it is, so the content is not lost.
    if (CopyFileA(backup, target, FALSE)) DeleteFileA(backup);
    return 0;
}
