// Whole-file helpers on the C run time's streams: appending one line to a
// text file and copying a file's bytes. No window system here.
#pragma once

// Appends text to the file (text mode; created when missing), followed by a
// line feed when the text holds none. A file that cannot be opened is
// skipped.
void AppendLineToFile(const char *path, const char *text);

// Results of CopyFileContents.
enum CopyFileResult {
    COPY_DONE = 0,
    COPY_SOURCE_NOT_OPENED = 1,
    COPY_TARGET_NOT_OPENED = 2,
    COPY_WRITE_ERROR = 3,
};

// Copies the source's bytes to the target in 512-byte blocks through buffer
// (512 bytes; null uses one of its own); the target is truncated first, or
// appended to with append. Returns a CopyFileResult.
int CopyFileContents(const char *source, const char *target, char *buffer, int append);
