// AppendLineToFile and CopyFileContents (see file_helpers.h).
#include "foundation/file_helpers.h"

#include <cstdio>
#include <cstring>

namespace {
constexpr size_t kBlock = 512;
constexpr size_t kStreamBuffer = 8192;
}

void AppendLineToFile(const char *path, const char *text)
{
    if (!path || !text) return;
    FILE *file = std::fopen(path, "a");
    if (!file) return;
    std::fputs(text, file);
    // The line feed is looked for anywhere in the text, not just at its end: "a" is written with
    // one added, "a\nb" as it stands.
    if (!std::strchr(text, '\n')) std::fputc('\n', file);
    std::fclose(file);
}

int CopyFileContents(const char *source, const char *target, char *buffer, int append)
{
    char own[kBlock];
    if (!buffer) buffer = own;
    // The source is opened before the target, so a missing source leaves an existing target
    // untouched instead of truncated.
    FILE *in = std::fopen(source, "rb");
    if (!in) return COPY_SOURCE_NOT_OPENED;
    FILE *out = std::fopen(target, append ? "ab" : "wb");
    if (!out) {
        std::fclose(in);
        return COPY_TARGET_NOT_OPENED;
    }
    // The buffer size must be set before the first read or write on a stream.
    std::setvbuf(in, nullptr, _IOFBF, kStreamBuffer);
    std::setvbuf(out, nullptr, _IOFBF, kStreamBuffer);
    int result = COPY_DONE;
    for (;;) {
        // A short block ends the loop. 1300 bytes are read as 512, 512 and 276; 1024 bytes take a
        // third read of 0, for which the write is skipped.
        size_t n = std::fread(buffer, 1, kBlock, in);
        if (n && std::fwrite(buffer, 1, n, out) != n) {
            result = COPY_WRITE_ERROR;
            break;
        }
        if (n < kBlock) break;
    }
    std::fclose(in);
    // The last blocks reach the file only when the stream is closed.
    if (std::fclose(out) != 0 && result == COPY_DONE) result = COPY_WRITE_ERROR;
    return result;
}
