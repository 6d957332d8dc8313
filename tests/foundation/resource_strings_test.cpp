/*
 * Checks the fetching of texts by number, either into the caller's buffer or, without one, into
 * one of three buffers handed out in turn. A module in the global LanguageModule may supply the
 * texts, and the program's own serve when it lacks one.
 */
#include "foundation/resource_strings.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/text_limits.h"
#include "frame/startup.h"

TEST(LoadResString, ReadsTheProgramsOwnText)
{
    char buffer[kValueBuffer];
    EXPECT_STREQ(LoadResString(MSG_EXIT_TITLE, buffer), "Exit");
    EXPECT_STREQ(LoadResString(MSG_EXIT_QUESTION, buffer), "Do you really want to exit?");
}

TEST(LoadResString, UnknownIdGivesEmptyText)
{
    char buffer[kValueBuffer];
    // Filled with x so that the zeros checked below must come from the call; more than the first
    // byte is expected to be cleared.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(LoadResString(1, buffer), buffer);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(buffer[i], 0) << i;
    EXPECT_STREQ(LoadResString(60000), "");
}

TEST(LoadResString, FourthNullBufferCallOverwritesTheFirst)
{
    char *first = LoadResString(MSG_EXIT_CONNECTED);
    // A copy is needed because the fourth call writes over the text that first points to.
    std::string firstText = first;
    char *second = LoadResString(MSG_EXIT_CHANNELS);
    char *third = LoadResString(MSG_EXIT_PRIVATE);
    EXPECT_NE(first, second);
    EXPECT_NE(second, third);
    EXPECT_NE(first, third);
    EXPECT_STREQ(first, firstText.c_str()); // still held after two more calls
    char *fourth = LoadResString(MSG_EXIT_TRANSFERS);
    // Buffers go round in threes, so this holds whichever one the first call happened to get.
    EXPECT_EQ(fourth, first);
    EXPECT_STREQ(first, "File transfers are running.");
    EXPECT_STREQ(second, "Channel windows are open.");
}

TEST(LoadResString, LanguageModuleWithoutTheTextFallsBackToTheProgram)
{
    HMODULE other = LoadLibraryExA("version.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(other, nullptr);
    char buffer[kValueBuffer];
    HMODULE saved = LanguageModule;
    LanguageModule = other;
    EXPECT_STREQ(LoadResString(MSG_EXIT_TITLE, buffer), "Exit");
    // The global is put back before the module is freed, so it does not keep a dead handle.
    LanguageModule = saved;
    FreeLibrary(other);
}
