// A test fixture that makes a fresh temporary folder the program folder
// (lower-cased, as InitProgramPaths leaves it) with the default settings path
// in it, and puts both paths back afterwards.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "foundation/bounded_text.h"
#include "foundation/program_paths.h"
#include "foundation/settings_schema.h"
#include "tests/support/temp_folder.h"

inline std::string LowerText(std::string s)
{
    for (char &c : s) c = (char)((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c);
    return s;
}

class ProgramFolderFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        CopyText(savedFolder_, ProgramFolder);
        CopyText(savedPath_, SettingsPath);
        CopyText(ProgramFolder, program_.c_str());
        CopyText(SettingsPath, (program_ + kSettingsFileName).c_str());
    }
    void TearDown() override
    {
        CopyText(ProgramFolder, savedFolder_);
        CopyText(SettingsPath, savedPath_);
    }

    TempFolder folder_;
    std::string program_ = LowerText(folder_.path());
    char savedFolder_[kPathBuffer];
    char savedPath_[kPathBuffer];
};
