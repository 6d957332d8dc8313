/*
 * Checks the command line built to open a file in an editor, and the refusal of unusable paths.
 */
#include "foundation/open_external.h"

#include <gtest/gtest.h>

TEST(FormatEditorCommand, QuotesThePathAndPicksTheEditorBySize)
{
    char command[300];
    EXPECT_EQ(FormatEditorCommand("c:\\logs\\my log.txt", 100, command, sizeof command), 1);
    EXPECT_STREQ(command, "notepad.exe \"c:\\logs\\my log.txt\"");
    // 59000 is the last size that goes to Notepad; one byte more selects write.exe.
    EXPECT_EQ(FormatEditorCommand("c:\\a.txt", 59000, command, sizeof command), 1);
    EXPECT_STREQ(command, "notepad.exe \"c:\\a.txt\"");
    EXPECT_EQ(FormatEditorCommand("c:\\a.txt", 59001, command, sizeof command), 1);
    EXPECT_STREQ(command, "write.exe \"c:\\a.txt\"");
    EXPECT_EQ(FormatEditorCommand("c:\\a.txt", -1, command, sizeof command), 1); // size unknown
    EXPECT_STREQ(command, "notepad.exe \"c:\\a.txt\"");
}

TEST(FormatEditorCommand, RefusesAQuoteThatWouldAddArguments)
{
    // The buffer starts non-empty, so the empty string below proves that a refusal clears it.
    char command[300] = "junk";
    EXPECT_EQ(FormatEditorCommand("x.txt\" & calc.exe & \"", 10, command, sizeof command), 0);
    EXPECT_STREQ(command, "");
    // The path is refused before a command is run, so this needs no existing file.
    EXPECT_EQ(OpenFileExternally("a\"b.txt"), 0); // nothing is started
    EXPECT_EQ(FormatEditorCommand("", 10, command, sizeof command), 0);
}
