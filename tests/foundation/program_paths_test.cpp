/*
 * Checks how the program's own folder, and the file and folder settings that depend on it, are
 * turned into full paths. The first test works out the folder from the module's file name. The
 * others put a raw text in a buffer, let the function rewrite it in place and compare the result
 * with a table row. ProgramFolder and SettingsPath are globals that outlive a test, so the first
 * test saves and restores them itself, while the others run on a fixture with a fresh folder.
 */
#include "foundation/program_paths.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "foundation/bounded_text.h"
#include "foundation/settings_schema.h"
#include "foundation/settings_store.h"
#include "tests/support/program_folder_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

// A fresh folder is the program folder (tests/support/program_folder_fixture.h).
using ProgramFolderTest = ProgramFolderFixture;

} // namespace

TEST(InitProgramPaths, ProgramFolderIsLowerCaseWithTheSettingsFileInIt)
{
    // InitProgramPaths overwrites both globals, so they are copied first. The checks below are
    // EXPECT and not ASSERT, so a failed one still reaches the restoring lines.
    char savedFolder[kPathBuffer], savedPath[kPathBuffer];
    CopyText(savedFolder, ProgramFolder);
    CopyText(savedPath, SettingsPath);
    InitProgramPaths();
    char module[MAX_PATH];
    GetModuleFileNameA(nullptr, module, sizeof module);
    std::string expected = LowerText(module);
    // The + 1 keeps the backslash: "c:\bin\test.exe" becomes "c:\bin\", so a file name can be
    // appended directly.
    expected = expected.substr(0, expected.rfind('\\') + 1);
    EXPECT_EQ(ProgramFolder, expected);
    EXPECT_EQ(SettingsPath, expected + kSettingsFileName);
    CopyText(ProgramFolder, savedFolder);
    CopyText(SettingsPath, savedPath);
}

TEST_F(ProgramFolderTest, NormaliseIniPath)
{
    struct Case { const char *given; std::string expected; } cases[] = {
        {"My.INI", program_ + "my.ini"},                     // a bare name lands in the program folder
        {"Conf/Other.ini", program_ + "conf\\other.ini"},     // a folder without drive lies under it
        {"\\Conf\\x.ini", program_ + "conf\\x.ini"},
        {"D:/Settings/Client.INI", "d:\\settings\\client.ini"},
        {"d:\\settings\\", program_ + kSettingsFileName},      // no file name: the default file
        {"", program_ + kSettingsFileName},
        {"\\\\Server\\Share\\Client.ini", "\\\\server\\share\\client.ini"},
        {"\\\\server\\share\\", program_ + kSettingsFileName},
    };
    for (const Case &c : cases) {
        // NormaliseIniPath has no parameter and works on SettingsPath, so each row has to load the
        // global first.
        CopyText(SettingsPath, c.given);
        NormaliseIniPath();
        EXPECT_EQ(SettingsPath, c.expected) << c.given;
    }
}

TEST_F(ProgramFolderTest, NormaliseDirSetting)
{
    CreateDirectoryA((program_ + "Logs").c_str(), nullptr);
    // The unnamed TempFolder ends with this statement, while the string keeps its path.
    std::string other = LowerText(TempFolder().path()); // a folder that is gone again
    struct Case { std::string given; std::string expected; } cases[] = {
        {"d:", "d:\\"},
        {"D:", "d:\\"},
        {"", program_},
        {"Logs", program_ + "logs\\"},
        {"logs\\", program_ + "logs\\"},
        {program_ + "LOGS\\", program_ + "logs\\"},
        {"no such folder", program_},
        {other, program_},
        {"z:\\surely\\not\\here\\", program_},
    };
    for (const Case &c : cases) {
        // The result can be longer than the setting ("Logs" gains the whole program folder in
        // front), so the buffer has full path size.
        char folder[kPathBuffer];
        CopyText(folder, c.given.c_str());
        NormaliseDirSetting(folder);
        EXPECT_EQ(folder, c.expected) << c.given;
    }
}

TEST_F(ProgramFolderTest, ResolveScriptFileSetting)
{
    folder_.write("servers.ini", "[servers]\nn0=x\n");
    CreateDirectoryA((program_ + "sub").c_str(), nullptr);
    folder_.write("sub\\mine.ini", "x");
    struct Case {
        const char *what;
        const char *setting;
        int flag;
        bool sectionInSettings;
        std::string expected;
        int found;
    } cases[] = {
        {"empty: the default in the program folder", "", 1, false, program_ + "servers.ini", 1},
        {"a folder that holds the file", "sub\\mine.ini", 1, false, program_ + "sub\\mine.ini", 1},
        {"a path that does not exist: its name in the program folder", "c:\\gone\\servers.ini", 1, false,
         program_ + "servers.ini", 1},
        {"found nowhere: the default", "c:\\gone\\missing.ini", 1, false, program_ + "servers.ini", 0},
        {"found nowhere, section in the settings", "missing.ini", 0, true, program_ + kSettingsFileName, 0},
        {"empty, section in the settings: the settings file", "", 0, true, program_ + kSettingsFileName, 1},
        {"flag 1 ignores the section", "missing.ini", 1, true, program_ + "servers.ini", 0},
    };
    for (const Case &c : cases) {
        // Each row starts without a settings file, so the section from an earlier row cannot
        // decide the result of this one.
        DeleteFileA(SettingsPath);
        if (c.sectionInSettings) IniWriteString("serverlist", "n0", "entry", SettingsPath);
        // The call with three nulls flushes the cached copy of the file before the function looks
        // for the section.
        IniWriteString(nullptr, nullptr, nullptr, SettingsPath);
        char buffer[kPathBuffer];
        CopyText(buffer, c.setting);
        // The path and the return value are checked apart: "c:\gone\missing.ini" returns 0 but
        // still leaves the usable default path in the buffer.
        int found = ResolveScriptFileSetting(buffer, "servers.ini", "serverlist", c.flag);
        EXPECT_EQ(LowerText(buffer), c.expected) << c.what;
        EXPECT_EQ(found, c.found) << c.what;
    }
}
