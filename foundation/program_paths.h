// The program folder and the settings path, set once at start-up by
// InitProgramPaths and read by every module that touches files.
#pragma once
#include "foundation/text_limits.h"

// Drive and folder of the program file, lower-cased, ending with '\'.
extern char ProgramFolder[kPathBuffer];
// The settings (INI) file every module reads and writes.
extern char SettingsPath[kPathBuffer];

// Sets ProgramFolder from the module file name and SettingsPath to the
// default settings file in it.
void InitProgramPaths();

// Normalises a settings path given by the user, in SettingsPath: '/' becomes
// '\'; a network path (two leading backslashes) naming a file stays; a path
// without a file name becomes the default settings file in the program
// folder; a file name without a drive is taken under the program folder.
// The result is lower-cased.
void NormaliseIniPath();

// Normalises one folder setting in place (a buffer of kPathBuffer or more):
// expanded against the program folder, an empty or missing folder becomes
// the program folder, the result ends with '\' and is lower-cased. A bare
// drive 'd:' becomes 'd:\'.
void NormaliseDirSetting(char *folder);

// Resolves the setting of a definition file in `buffer` (kPathBuffer bytes
// or more; defaultName when empty): a name with a drive or folder that
// exists stands; else the name is tried in the program folder; else, with
// flag 0 and the section present in the settings file, the settings path
// itself; else the default name in the program folder. 1 when the file
// named by the result exists.
int ResolveScriptFileSetting(char *buffer, const char *defaultName, const char *section, int flag);
