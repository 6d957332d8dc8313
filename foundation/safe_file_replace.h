// Replacing a file without ever losing it. The new content is written in
// full to a temporary file beside the target, flushed to the disk, and only
// then put in the target's place by one rename that replaces it. When that
// rename cannot be done (another volume, a target held open elsewhere), the
// target is copied to a backup first and restored from it if copying the
// new content over the target fails. Until the target holds the complete new
// content, the old content survives in the target or in the backup.
#pragma once
#include <cstdio>

#include "foundation/text_limits.h"

// One replacement in progress.
struct FileReplacement {
    FILE *file;                     // the temporary file receiving the new content
    char tempPath[kPathBuffer];     // its path
    char targetPath[kPathBuffer];   // the file it will replace
};

// Creates a temporary file for the new content of `target`, in the target's
// folder or, when that fails, in `fallbackFolder` (may be null), and opens it
// with the stdio mode `mode` ("w" text, "wb" binary). 1 when opened.
int BeginFileReplace(FileReplacement *replacement, const char *target, const char *fallbackFolder,
                     const char *mode);

// Flushes the temporary file to the disk, closes it and puts it in the
// target's place. 1 when the target now holds the new content; 0 when a write,
// the flush or the replacement failed: the temporary file is removed and the
// target keeps its old content.
int CommitFileReplace(FileReplacement *replacement);

// Closes and removes the temporary file; the target is not touched.
void AbandonFileReplace(FileReplacement *replacement);

// Puts the finished file `newPath` in place of `target` (which need not
// exist); on success newPath is gone. 0 when it could not be done: the target
// then keeps its old content and newPath is left for the caller.
int ReplaceFileSafely(const char *newPath, const char *target);

// Test hook: while above 0, each CommitFileReplace counts it down and fails
// as a full disk would, before touching the target.
extern int FileReplaceFailuresForTest;
