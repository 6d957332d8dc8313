// Short texts kept in the registry under the program's own key. Each text is
// the default value (REG_SZ) of a subkey named after the text's name; the
// access lock keeps its values here. The key lies under HKEY_CURRENT_USER on
// the new shell (Windows 95, NT 4 and later), under HKEY_CLASSES_ROOT before.
#pragma once

// Stores the text as the default value of subkey `name`; 1 when stored.
int RegistryWriteString(const char *name, const char *text);
// Reads the text of subkey `name` into a buffer of kValueBuffer (999) bytes,
// which is emptied first; 1 when read, 0 when missing or unreadable (the
// buffer then stays empty).
int RegistryReadString(const char *name, char *buffer);
// Deletes subkey `name`; 1 when it was deleted.
int RegistryDeleteString(const char *name);
