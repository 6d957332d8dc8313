// LoadResString: the language module first, then the program's own string
// table; three rotating buffers serve callers that pass none.
#include "foundation/resource_strings.h"

#include <windows.h>

#include <cstring>

#include "foundation/bounded_text.h"
#include "foundation/text_limits.h"
#include "frame/startup.h"

namespace {
constexpr int kLongestText = 989; // a loaded text is cut here
char rotatingBuffers[3][kValueBuffer];
int nextRotatingBuffer = 0;
char workBuffer[kValueBuffer];
}

char *LoadResString(int id, char *buffer)
{
    if (!buffer) {
        buffer = rotatingBuffers[nextRotatingBuffer];
        nextRotatingBuffer = (nextRotatingBuffer + 1) % 3;
    }
    std::memset(workBuffer, 0, sizeof workBuffer);
    int length = 0;
    if (LanguageModule) length = LoadStringA(LanguageModule, (UINT)id, workBuffer, kValueBuffer);
    if (length <= 0) {
        HINSTANCE own = AppInstance ? AppInstance : GetModuleHandleA(nullptr);
        length = LoadStringA(own, (UINT)id, workBuffer, kValueBuffer);
    }
    std::memset(buffer, 0, 10);
    if (length > 0) {
        workBuffer[kLongestText] = 0;
        CopyText(buffer, kLongestText + 1, workBuffer);
    }
    return buffer;
}
