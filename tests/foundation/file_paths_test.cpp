/*
 * Checks the path functions that tie relative names to the program folder, test whether a path
 * exists and turn outside texts into usable file names. Several of them edit the caller's buffer
 * in place, so the tests pass writable copies. The global ProgramFolder is the shared input, and
 * the tests that depend on its value set it through a scoped object.
 */
#include "foundation/file_paths.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

#include "foundation/bounded_text.h"
#include "foundation/program_paths.h"
#include "frame/startup.h"
#include "tests/support/temp_folder.h"

namespace {
// Sets the global program folder for one scope; the destructor restores it, also when a failed
// assertion leaves the test early.
class ProgramFolderAt {
public:
    // The old folder is saved before the new one is copied over it.
    explicit ProgramFolderAt(const char *folder) { CopyText(saved_, ProgramFolder); CopyText(ProgramFolder, folder); }
    ~ProgramFolderAt() { CopyText(ProgramFolder, saved_); }

private:
    char saved_[kPathBuffer];
};

int Exists(const std::string &path, int flags)
{
    char buffer[kPathBuffer];
    // PathExists changes slashes in the text it is given, so it gets a copy.
    CopyText(buffer, path.c_str());
    return PathExists(buffer, flags);
}
}

TEST(PathExists, FilesFoldersDrivesAndWildcards)
{
    TempFolder tmp;
    tmp.write("a.txt", "x");
    ASSERT_TRUE(CreateDirectoryA(tmp.file("sub").c_str(), nullptr));
    // Flag 1 accepts files, 2 accepts folders and 3 accepts either.
    struct { std::string path; int flags; int exists; } cases[] = {
        {tmp.file("a.txt"), 1, 1},
        {tmp.file("a.txt"), 2, 0},
        {tmp.file("a.txt"), 3, 1},
        {tmp.file("sub"), 2, 1},
        {tmp.file("sub"), 1, 0},
        {tmp.file("sub\\"), 2, 1}, // tested as 'sub\.'
        {tmp.file("sub/"), 2, 1},
        {"c:", 2, 1},              // tested as 'c:\'
        {"c:\\", 2, 1},
        {tmp.file("*.txt"), 3, 0}, // a wildcard never exists, even when files match
        {tmp.file("a?txt"), 1, 0},
        {tmp.file("missing.txt"), 3, 0},
        {"", 3, 0},
        {"nul", 1, 1},             // a device counts as existing
    };
    for (const auto &c : cases) EXPECT_EQ(Exists(c.path, c.flags), c.exists) << c.path << " / " << c.flags;
}

TEST(PathExists, TurnsSlashesIntoBackslashesInTheCallersPath)
{
    char path[] = "c:/windows/x";
    PathExists(path, 3);
    EXPECT_STREQ(path, "c:\\windows\\x");
    // This array has no room for an added backslash, which is why the caller's text must stay as
    // it is.
    char drive[] = "c:";
    EXPECT_EQ(PathExists(drive, 2), 1);
    EXPECT_STREQ(drive, "c:"); // the root is added to a work copy only
}

TEST(PathRelativeToProgramDir, CutsTheProgramFolderWithoutRegardToCase)
{
    ProgramFolderAt folder("c:\\prog\\");
    char inside[] = "C:/Prog/logs/x.log";
    EXPECT_STREQ(PathRelativeToProgramDir(inside), "logs\\x.log");
    char outside[] = "d:\\prog\\x.log";
    // Compares pointers: a path outside the folder comes back as the same pointer.
    EXPECT_EQ(PathRelativeToProgramDir(outside), outside);
    // "c:\program" begins with "c:\prog", but the folder's closing backslash does not match.
    char similar[] = "c:\\program\\x";
    EXPECT_EQ(PathRelativeToProgramDir(similar), similar);
}

TEST(ExpandProgramPath, PutsTheProgramFolderInFrontOfRelativePaths)
{
    ProgramFolderAt folder("c:\\prog\\");
    // A drive letter or a leading double backslash leaves the path alone, even "d:x", which has no
    // root.
    struct { const char *in, *out; } cases[] = {
        {"logs\\a.log", "c:\\prog\\logs\\a.log"},
        {"a/b.txt", "c:\\prog\\a\\b.txt"},
        {"d:\\x", "d:\\x"},
        {"d:x", "d:x"},
        {"\\\\server\\share\\x", "\\\\server\\share\\x"},
        {"", "c:\\prog\\"},
    };
    for (const auto &c : cases) {
        char path[kPathBuffer];
        CopyText(path, c.in);
        EXPECT_STREQ(ExpandProgramPath(path), c.out) << c.in;
    }
    char small[12] = "abcdef";
    // The folder takes 8 of the 12 bytes and the zero takes one, so three characters of the name
    // remain.
    EXPECT_STREQ(ExpandProgramPath(small), "c:\\prog\\abc"); // cut to the buffer
}

TEST(MakeFullPath, BareNamesAndRelativeFoldersLieInTheProgramFolder)
{
    ProgramFolderAt folder("c:\\prog\\");
    // The last column is MakeFullFilePath's result, 0 where no file name follows the folder or
    // drive.
    struct { const char *in; int result; const char *out; int fileResult; } cases[] = {
        {"a.txt", 1, "c:\\prog\\a.txt", 1},
        {"sub\\a.txt", 1, "c:\\prog\\sub\\a.txt", 1},
        {"sub/a.txt", 1, "c:\\prog\\sub\\a.txt", 1},
        {"d:\\x\\a.txt", 1, "d:\\x\\a.txt", 1},
        {"\\x\\a.txt", 1, "\\x\\a.txt", 1},
        {"sub\\", 1, "c:\\prog\\sub\\", 0},
        {"d:", 1, "d:", 0},
        {"", 0, "", 0},
    };
    for (const auto &c : cases) {
        // Old content shows that even the refused empty input clears the output.
        char out[kPathBuffer] = "junk";
        EXPECT_EQ(MakeFullPath(c.in, out), c.result) << c.in;
        EXPECT_STREQ(out, c.out) << c.in;
        char fileOut[kPathBuffer] = "junk";
        EXPECT_EQ(MakeFullFilePath(c.in, fileOut), c.fileResult) << c.in;
    }
    char same[kPathBuffer] = "logs\\x.log"; // input and output may be one buffer
    EXPECT_EQ(MakeFullFilePath(same, same), 1);
    EXPECT_STREQ(same, "c:\\prog\\logs\\x.log");
    std::string tooLong(300, 'a');
    char out[kPathBuffer];
    // A result that is too long is refused with 0, whereas ExpandProgramPath cuts it.
    EXPECT_EQ(MakeFullPath(tooLong.c_str(), out), 0);
}

TEST(IsDeviceName, DevicesWhateverTheExtension)
{
    TempFolder tmp;
    tmp.write("plain.txt", "x");
    // A device name counts inside an existing folder too, while ordinary files, missing files and
    // folders do not.
    struct { std::string name; int device; } cases[] = {
        {"con.txt", 1}, {"CON", 1}, {"nul", 1}, {"aux.log", 1}, {"prn", 1},
        {"com1.txt", 1}, {"lpt2", 1}, {"clock$", 1}, {tmp.file("nul.txt"), 1},
        {"readme.txt", 0}, {"console.log", 0}, {"", 0}, {".profile", 0},
        {tmp.file("plain.txt"), 0}, {tmp.file("plain"), 0}, {tmp.path(), 0},
    };
    for (const auto &c : cases) EXPECT_EQ(IsDeviceName(c.name.c_str()), c.device) << c.name;
}

TEST(AvoidDeviceFileName, ChangesDeviceNamesUntilUsable)
{
    // With an extension, the character before the first dot is replaced; a bare name gets an
    // underscore added. The folder part is kept.
    struct { const char *in, *out; int result; } cases[] = {
        {"con.txt", "co_.txt", 1},
        {"nul", "nul_", 1},
        {"com1.tar.gz", "com_.tar.gz", 1},
        {"logs\\aux.log", "logs\\au_.log", 1},
        {"readme.txt", "readme.txt", 1},
    };
    for (const auto &c : cases) {
        char name[kPathBuffer];
        CopyText(name, c.in);
        EXPECT_EQ(AvoidDeviceFileName(name), c.result) << c.in;
        EXPECT_STREQ(name, c.out) << c.in;
    }
    // The three letters and the zero fill the buffer, so nothing can be added.
    char full[4] = "nul"; // no room for the suffix: still a device
    EXPECT_EQ(AvoidDeviceFileName(full), 0);
}

TEST(MakeSafeFileName, ServerTextsBecomeHarmlessFileNames)
{
    // A leading '#' is kept, and a bare "con" has its last letter replaced here, unlike the added
    // underscore above.
    struct { const char *in, *out; } cases[] = {
        {"#chan", "#chan"},
        {".hidden", "_hidden"},
        {"..\\..\\win.ini", "_._.._win.ini"},
        {"a/b:c*d?e\"f<g>h|i", "a_b_c_d_e_f_g_h_i"},
        {"\x02" "bold\x0f", "_bold_"},
        {"con", "co_"},
        {"LPT1.log", "LPT_.log"},
    };
    for (const auto &c : cases) {
        char text[64];
        CopyText(text, c.in);
        MakeSafeFileName(text);
        EXPECT_STREQ(text, c.out) << c.in;
    }
}

TEST(MakeSafeFileName, StrictSettingKeepsOnlyLettersAndDigits)
{
    const char *saved = StrictFileNames;
    // The setting is a global pointer, so it is put back at the end; the checks between do not
    // leave the test when they fail.
    StrictFileNames = "on";
    char channel[] = "#my-chan.x";
    MakeSafeFileName(channel);
    EXPECT_STREQ(channel, "#my_chan_x");
    char nick[] = "[nick]";
    MakeSafeFileName(nick);
    // In strict mode the first character is spared for '#', but not for '['.
    EXPECT_STREQ(nick, "_nick_");
    StrictFileNames = saved;
}
