// Registry texts under the program's key (see registry_helpers.h). The
// classic 16-bit-style calls (RegCreateKey, RegSetValue, RegQueryValue) are
// used because they work on a subkey's default value in one step.
#include "foundation/registry_helpers.h"

#include <windows.h>

#include "foundation/settings_schema.h"
#include "foundation/text_limits.h"
#include "frame/startup.h"

// The root and the program's key path under it, chosen by the system version.
static HKEY ProgramKeyRoot() { return NewShell ? HKEY_CURRENT_USER : HKEY_CLASSES_ROOT; }
static const char *ProgramKeyPath() { return NewShell ? kRegistryKeyPath : kRegistryKeyPathOld; }

int RegistryWriteString(const char *name, const char *text)
{
    if (!name || !*name) return 0;
    if (!text) text = "";
    HKEY key;
    if (RegCreateKeyA(ProgramKeyRoot(), ProgramKeyPath(), &key) != ERROR_SUCCESS) return 0;
    LONG r = RegSetValueA(key, name, REG_SZ, text, (DWORD)lstrlenA(text) + 1);
    RegCloseKey(key);
    return r == ERROR_SUCCESS;
}

int RegistryReadString(const char *name, char *buffer)
{
    if (!buffer) return 0;
    buffer[0] = 0;
    if (!name || !*name) return 0;
    HKEY key;
    if (RegOpenKeyA(ProgramKeyRoot(), ProgramKeyPath(), &key) != ERROR_SUCCESS) return 0;
    LONG size = kValueBuffer;
    LONG r = RegQueryValueA(key, name, buffer, &size);
    RegCloseKey(key);
    if (r != ERROR_SUCCESS) {
        buffer[0] = 0;
        return 0;
    }
    buffer[kValueBuffer - 1] = 0;
    return 1;
}

int RegistryDeleteString(const char *name)
{
    if (!name || !*name) return 0;
    HKEY key;
    if (RegOpenKeyA(ProgramKeyRoot(), ProgramKeyPath(), &key) != ERROR_SUCCESS) return 0;
    LONG r = RegDeleteKeyA(key, name);
    RegCloseKey(key);
    return r == ERROR_SUCCESS;
}
