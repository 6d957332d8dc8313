// The program folder and the settings path (set at process start), and the
// normalisation of user-given settings paths, folder settings and
// definition-file settings against the program folder.
#include "foundation/program_paths.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "foundation/bounded_text.h"
#include "foundation/file_paths.h"
#include "foundation/settings_schema.h"
#include "foundation/settings_store.h"

// Derives the program folder from the running module's path and brings user-given paths into a
// standard form against it. InitProgramPaths has to run first, because the other functions use
// ProgramFolder as their base or fallback and rely on its closing '\'. The settings path may then
// be replaced by one from the user and passed through NormaliseIniPath. The folder and
// definition-file functions work in a local buffer and copy the result back into the caller's.
char ProgramFolder[kPathBuffer];
char SettingsPath[kPathBuffer];

static void LowerCase(char *text) { CharLowerBuffA(text, (DWORD)strlen(text)); }

void InitProgramPaths()
{
    char module[MAX_PATH + 1] = "";
    GetModuleFileNameA(nullptr, module, MAX_PATH);
    char drive[_MAX_DRIVE], dir[_MAX_DIR], name[_MAX_FNAME], ext[_MAX_EXT];
    _splitpath(module, drive, dir, name, ext);
    CopyText(ProgramFolder, drive);
    AppendText(ProgramFolder, dir);
    size_t n = strlen(ProgramFolder);
    // The test of n keeps an empty folder from being indexed at -1.
    if (n && ProgramFolder[n - 1] != '\\') AppendText(ProgramFolder, "\\");
    LowerCase(ProgramFolder);
    CopyText(SettingsPath, ProgramFolder);
    AppendText(SettingsPath, kSettingsFileName);
}

void NormaliseIniPath()
{
    // Runs before the split, so that the loop stripping leading separators below has only '\' to
    // look for.
    for (char *p = SettingsPath; *p; p++)
        if (*p == '/') *p = '\\';
    char drive[_MAX_DRIVE], dir[_MAX_DIR], name[_MAX_FNAME], ext[_MAX_EXT];
    _splitpath(SettingsPath, drive, dir, name, ext);
    // A network path has no drive letter either, so without this test it would be put under the
    // program folder.
    bool network = SettingsPath[0] == '\\' && SettingsPath[1] == '\\';
    if (!name[0] && !ext[0]) {
        CopyText(SettingsPath, ProgramFolder);
        AppendText(SettingsPath, kSettingsFileName);
    } else if (!network && !drive[0]) {
        // Folder part relative to the program folder, a bare name directly in it.
        const char *folder = dir;
        while (*folder == '\\') folder++;
        char path[kPathBuffer];
        CopyText(path, ProgramFolder);
        AppendText(path, folder);
        AppendText(path, name);
        AppendText(path, ext);
        CopyText(SettingsPath, path);
    }
    LowerCase(SettingsPath);
}

void NormaliseDirSetting(char *folder)
{
    if (!folder) return;
    char work[kLongPathBuffer];
    CopyText(work, folder);
    ExpandProgramPath(work);
    if (!work[0]) CopyText(work, ProgramFolder);
    size_t n = strlen(work);
    // 'd:' skips the existence test and just gains its '\' below, giving 'd:\'.
    bool bareDrive = n >= 2 && work[n - 1] == ':';
    if (!bareDrive) {
        if (n > 1 && work[n - 1] == '\\') work[--n] = 0;
        if (!PathExists(work, 2)) CopyText(work, ProgramFolder);
    }
    // Measured again because the fallback may have replaced the text with ProgramFolder, which
    // already ends in '\'.
    n = strlen(work);
    if (n && work[n - 1] != '\\') AppendText(work, "\\");
    LowerCase(work);
    CopyText(folder, kPathBuffer, work);
}

int ResolveScriptFileSetting(char *buffer, const char *defaultName, const char *section, int flag)
{
    if (!buffer) return 0;
    // A non-zero flag or a null section rules out the settings file as a source.
    bool sectionInSettings = flag == 0 && section && IniSectionExists(section, SettingsPath);
    if (!buffer[0]) CopyText(buffer, kPathBuffer, sectionInSettings ? SettingsPath : defaultName);
    char work[kPathBuffer];
    CopyText(work, buffer);
    char drive[_MAX_DRIVE], dir[_MAX_DIR], name[_MAX_FNAME], ext[_MAX_EXT];
    _splitpath(work, drive, dir, name, ext);
    if (drive[0] || dir[0]) {
        ExpandProgramPath(work);
        if (PathExists(work, 1)) {
            CopyText(buffer, kPathBuffer, work);
            return 1;
        }
    }
    CopyText(work, ProgramFolder);
    AppendText(work, name);
    AppendText(work, ext);
    if (PathExists(work, 1)) {
        CopyText(buffer, kPathBuffer, work);
        return 1;
    }
    if (sectionInSettings) {
        CopyText(buffer, kPathBuffer, SettingsPath);
    } else {
        CopyText(work, defaultName);
        ExpandProgramPath(work);
        CopyText(buffer, kPathBuffer, work);
    }
    return 0;
}
