/*
 * Checks appending a line to a text file and copying a file in blocks, with the results read back
 * from a temporary folder. The copy reports through its return value which side could not be
 * opened.
 */
#include "foundation/file_helpers.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_folder.h"

TEST(AppendLineToFile, AddsALineFeedOnlyWhenTheTextHasNone)
{
    TempFolder tmp;
    std::string path = tmp.file("log.txt");
    AppendLineToFile(path.c_str(), "first");
    AppendLineToFile(path.c_str(), "second\n");
    // Each line feed reaches the file as carriage return and line feed, whether the caller or the
    // function supplied it.
    EXPECT_EQ(tmp.read("log.txt"), "first\r\nsecond\r\n");
    AppendLineToFile(tmp.file("missing\\x.txt").c_str(), "skipped"); // cannot be opened: nothing happens
}

TEST(CopyFileContents, CopiesBytesTruncatesOrAppends)
{
    TempFolder tmp;
    std::string bytes;
    // Steps of 7 run through all 256 byte values; 1300 is two blocks of 512 and a rest of 276.
    for (int i = 0; i < 1300; ++i) bytes += (char)(i * 7); // binary, crosses 512-byte blocks
    tmp.write("src.bin", bytes);
    tmp.write("dst.bin", "old contents that must go");
    char buffer[512];
    EXPECT_EQ(CopyFileContents(tmp.file("src.bin").c_str(), tmp.file("dst.bin").c_str(), buffer, 0), COPY_DONE);
    EXPECT_EQ(tmp.read("dst.bin"), bytes);
    EXPECT_EQ(CopyFileContents(tmp.file("src.bin").c_str(), tmp.file("dst.bin").c_str(), buffer, 1), COPY_DONE);
    EXPECT_EQ(tmp.read("dst.bin"), bytes + bytes);

    tmp.write("exact.bin", std::string(1024, 'x')); // a whole number of blocks
    // A null buffer is accepted too, and the copy is still complete.
    EXPECT_EQ(CopyFileContents(tmp.file("exact.bin").c_str(), tmp.file("copy.bin").c_str(), nullptr, 0), COPY_DONE);
    EXPECT_EQ(tmp.read("copy.bin"), std::string(1024, 'x'));
    tmp.write("empty.bin", "");
    // The target still holds 1024 bytes from the copy above, so an empty source must truncate it.
    EXPECT_EQ(CopyFileContents(tmp.file("empty.bin").c_str(), tmp.file("copy.bin").c_str(), buffer, 0), COPY_DONE);
    EXPECT_EQ(tmp.read("copy.bin"), "");
}

TEST(CopyFileContents, ReportsWhichSideFailed)
{
    TempFolder tmp;
    tmp.write("src.bin", "abc");
    char buffer[512];
    EXPECT_EQ(CopyFileContents(tmp.file("none.bin").c_str(), tmp.file("dst.bin").c_str(), buffer, 0),
              COPY_SOURCE_NOT_OPENED);
    EXPECT_EQ(CopyFileContents(tmp.file("src.bin").c_str(), tmp.file("no\\such\\dst.bin").c_str(), buffer, 0),
              COPY_TARGET_NOT_OPENED);
    EXPECT_EQ(tmp.read("src.bin"), "abc");
}
