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
