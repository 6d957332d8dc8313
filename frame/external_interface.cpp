// The interface for other programs (see external_interface.h). The block is
// opened by name with a handle that child processes do not inherit, and
// its size is taken from the mapped region, so neither the text read nor the
// result written can pass its end whatever the other program put there.
#include "frame/external_interface.h"

#include <cstring>

#include "foundation/bounded_text.h"
#include "foundation/text_limits.h"
#include "frame/frame_messages.h"
#include "script/script_standins.h"

int ExternalLineType(WPARAM wParam)
{
    if (wParam & 1) return (wParam & 4) ? 5 : 0;
    if (wParam & 2) return (wParam & 4) ? 7 : 3;
    return 0;
}

// Copies the block's text into out (size bytes), cut at the block's end.
static void ReadBlockText(const char *block, size_t blockSize, char *out, size_t size)
{
    size_t limit = blockSize < size - 1 ? blockSize : size - 1;
    size_t n = 0;
    while (n < limit && block[n]) n++;
    memcpy(out, block, n);
    out[n] = 0;
}

LRESULT HandleExternalBlock(HWND context, UINT message, WPARAM wParam, char *block, size_t blockSize)
{
    if (!block || blockSize == 0) return 0;
    if (message == FrameMessage(FM_EXTERNAL_RUN)) {
        char line[kLineBuffer];
        ReadBlockText(block, blockSize, line, sizeof line);
        if (!line[0]) return 0;
        return RunScriptLine(context, line, nullptr, ExternalLineType(wParam), nullptr, nullptr) ? 1 : 0;
    }
    if (message == FrameMessage(FM_EXTERNAL_EVAL)) {
        char text[kValueBuffer];
        ReadBlockText(block, blockSize, text, sizeof text);
        if (!EvaluateScriptText(context, text, nullptr, nullptr, 0, nullptr)) return 0;
        CopyText(block, blockSize, text);
        return 1;
    }
    return 0;
}

LRESULT HandleExternalRequest(HWND context, UINT message, WPARAM wParam)
{
    HANDLE mapping = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, kExternalBlockName);
    if (!mapping) return 0;
    char *view = (char *)MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0);
    if (!view) {
        CloseHandle(mapping);
        return 0;
    }
    MEMORY_BASIC_INFORMATION info = {};
    size_t size = VirtualQuery(view, &info, sizeof info) ? info.RegionSize : 0;
    LRESULT result = HandleExternalBlock(context, message, wParam, view, size);
    UnmapViewOfFile(view);
    CloseHandle(mapping);
    return result;
}
