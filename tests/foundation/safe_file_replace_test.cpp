// Replacing a file through a complete temporary file: the target holds the
// old or the new content at every step, and no temporary or backup file is
// left behind.
#include "foundation/safe_file_replace.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace {

using Names = std::vector<std::string>;

// Runs one whole replacement. It returns -1 if the temporary file could not be opened, otherwise
// the result of the commit, so the two kinds of failure stay apart.
int Replace(const TempFolder &folder, const char *name, const char *content)
{
    FileReplacement r;
    if (!BeginFileReplace(&r, folder.file(name).c_str(), nullptr, "wb")) return -1;
    fputs(content, r.file);
    return CommitFileReplace(&r);
}

TEST(SafeFileReplace, ReplacesOrCreatesTheTarget)
{
    TempFolder folder;
    // The first call finds no target and has to create it; the second one replaces it.
    EXPECT_EQ(Replace(folder, "t.txt", "first"), 1);
    EXPECT_EQ(folder.read("t.txt"), "first");
    EXPECT_EQ(Replace(folder, "t.txt", "second"), 1);
    EXPECT_EQ(folder.read("t.txt"), "second");
    EXPECT_EQ(folder.files(), Names{"t.txt"});
}

TEST(SafeFileReplace, AbandonAndFailedCommitKeepTheOldContent)
{
    TempFolder folder;
    folder.write("t.txt", "old");
    FileReplacement r;
    ASSERT_EQ(BeginFileReplace(&r, folder.file("t.txt").c_str(), nullptr, "wb"), 1);
    fputs("new", r.file);
    // Until the commit, "new" stands only in the temporary file, so giving up leaves the target as
    // it was.
    AbandonFileReplace(&r);
    EXPECT_EQ(folder.read("t.txt"), "old");

    // Asks for one forced failure. The count must be back at 0 afterwards, which shows that the
    // commit met the failure and used it up.
    FileReplaceFailuresForTest = 1;
    EXPECT_EQ(Replace(folder, "t.txt", "new"), 0);
    EXPECT_EQ(FileReplaceFailuresForTest, 0);
    EXPECT_EQ(folder.read("t.txt"), "old");
    EXPECT_EQ(folder.files(), Names{"t.txt"});
}

TEST(SafeFileReplace, TargetHeldOpenElsewhereIsCopiedOverOrKept)
{
    TempFolder folder;
    folder.write("t.txt", "old");
    // Held open without delete sharing: the rename cannot replace it.
    HANDLE held = CreateFileA(folder.file("t.txt").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    int result = Replace(folder, "t.txt", "new");
    CloseHandle(held);
    // Whether the copy succeeds is left open, but the return value must agree with the content: 1
    // means "new", and anything else means "old" is still whole.
    EXPECT_EQ(folder.read("t.txt"), result == 1 ? "new" : "old");
    EXPECT_EQ(folder.files(), Names{"t.txt"});
}

TEST(SafeFileReplace, TemporaryFileInTheFallbackFolder)
{
    TempFolder folder, fallback;
    // This folder is not created, so the temporary file cannot stand beside the target and has to
    // go to the fallback folder.
    std::string target = folder.file("missing-folder\\t.txt");
    FileReplacement r;
    ASSERT_EQ(BeginFileReplace(&r, target.c_str(), fallback.path().c_str(), "wb"), 1);
    // rfind with start 0 looks at position 0 only, so this checks that tempPath begins with the
    // fallback folder.
    EXPECT_EQ(std::string(r.tempPath).rfind(fallback.path(), 0), 0u);
    fputs("x", r.file);
    EXPECT_EQ(CommitFileReplace(&r), 0); // the target's folder does not exist
    EXPECT_EQ(fallback.files(), Names{});
}

} // namespace
