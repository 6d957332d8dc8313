// Plain and INI-section data files: reading sections and lines, replacing a
// section while keeping the others, folding blank lines, and never losing
// the old file when a write fails.
#include "foundation/text_files.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/bounded_text.h"
#include "foundation/program_paths.h"
#include "foundation/safe_file_replace.h"
#include "foundation/string_list.h"
#include "script/script_standins.h"
#include "tests/support/temp_folder.h"

namespace {

// Copies the node texts into strings of their own, so a test can free the list and still compare
// them. A null list gives an empty vector.
std::vector<std::string> Texts(const StringListNode *list)
{
    std::vector<std::string> out;
    for (; list; list = list->next) out.push_back(list->text);
    return out;
}

// Starts from null and takes back the head from ListAdd on each pass. The caller owns the result
// and must pass it to ListFree. The saving tests rely on the nodes keeping the order of the given
// texts.
StringListNode *MakeList(const std::vector<std::string> &texts)
{
    StringListNode *list = nullptr;
    for (const std::string &t : texts) list = ListAdd(list, t.c_str(), 0, 0);
    return list;
}

// Lets the expected texts use a bare '\n' whether or not the file was written with "\r\n".
std::string WithoutCarriageReturns(std::string s)
{
    std::string out;
    for (char c : s)
        if (c != '\r') out += c;
    return out;
}

// Gives each test its own folder and points the global ProgramFolder at it. The globals that a
// test may change are put back in TearDown.
class TextFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old value has to be saved before the next line overwrites it, or TearDown would put
        // the test folder's path back. The new path is lower-cased because ResolvingNames builds
        // its expected, lower-case paths from it.
        CopyText(savedProgramFolder, ProgramFolder);
        CopyText(ProgramFolder, folder.path().c_str());
        CharLowerA(ProgramFolder);
    }
    void TearDown() override
    {
        // googletest runs this after a failed ASSERT too, so neither the failing allocator nor an
        // unused write failure can reach the next test.
        CopyText(ProgramFolder, savedProgramFolder);
        FileReplaceFailuresForTest = 0;
        ListAllocator = savedAllocator;
    }
    std::string Read(const std::string &name) { return WithoutCarriageReturns(folder.read(name)); }
    // The texts must be copied out before ListFree, since the nodes hold them. The vector then
    // outlives the list.
    std::vector<std::string> Load(const std::string &name, const char *section, int mode)
    {
        StringListNode *list = LoadTextFileToList(folder.file(name).c_str(), section, mode);
        std::vector<std::string> texts = Texts(list);
        ListFree(list);
        return texts;
    }

    TempFolder folder;
    char savedProgramFolder[kPathBuffer];
    // Set when the fixture is built, before the test body can swap the allocator, so it holds the
    // one to restore.
    ListAllocFunction savedAllocator = ListAllocator;
};

using Lines = std::vector<std::string>;

TEST_F(TextFiles, IniSectionGivesTheValuesOfItsKeyLines)
{
    // The section is found as [list] although the file spells it [List]. "n1=" has no value and
    // "no key line" has no '=', so neither gives an entry. "n2=two=2" is split at its first '=',
    // which leaves "two=2", and reading stops at [next].
    folder.write("list.ini", "[other]\nn0=x\n[List]\nn0=one\nn1=\nno key line\nn2=two=2\n[next]\nn0=after\n");
    EXPECT_EQ(Load("list.ini", "[list]", 0), (Lines{"one", "two=2"}));
    EXPECT_EQ(Load("list.ini", "[missing]", 0), Lines{});
    EXPECT_EQ(Load("absent.ini", "[list]", 0), Lines{});
}

TEST_F(TextFiles, FileWithoutTheMarkerIsReadLineByLine)
{
    // The text does hold a [list] section and the call asks for it, yet the header and "n0=x" come
    // back as plain lines. SavingANewFile shows the same split between .ini and .txt names when
    // writing.
    folder.write("list.txt", "[list]\nn0=x\nplain\n");
    EXPECT_EQ(Load("list.txt", "[list]", 0), (Lines{"[list]", "n0=x", "plain"}));
}

TEST_F(TextFiles, BlankLinesByMode)
{
    // Mode 0 drops every blank line. Mode 1 keeps those before and between the texts but drops the
    // trailing ones, so the two blank lines after "b" give nothing, and a file of blank lines only
    // gives an empty list.
    folder.write("alias.txt", "\na\n\nb\n\n\n");
    EXPECT_EQ(Load("alias.txt", nullptr, 0), (Lines{"a", "b"}));
    EXPECT_EQ(Load("alias.txt", nullptr, 1), (Lines{"", "a", "", "b"}));
    folder.write("blank.txt", "\n\n\n");
    EXPECT_EQ(Load("blank.txt", nullptr, 1), Lines{});
}

TEST_F(TextFiles, ModeTwoKeepsOnlyMarkedEntries)
{
    // The kept lines have a one-character prefix with a colon and a " <> " between two parts; the
    // dropped line has neither.
    folder.write("urls.txt", "?:site <> http://a.example/\njunk line\nk:home <> http://b.example/\n");
    EXPECT_EQ(Load("urls.txt", nullptr, 2), (Lines{"?:site <> http://a.example/", "k:home <> http://b.example/"}));
}

TEST_F(TextFiles, OverlongLineIsCutAndItsRestDropped)
{
    // The line is longer than kMaxNodeText. Its surplus must not turn up as an entry of its own,
    // so the list has two entries and "next" comes directly after the cut one.
    std::string longLine(1500, 'x');
    folder.write("long.txt", longLine + "\nnext\n");
    Lines lines = Load("long.txt", nullptr, 0);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(kMaxNodeText, 'x'));
    EXPECT_EQ(lines[1], "next");
}

TEST_F(TextFiles, RunningOutOfMemoryReportsAndGivesNull)
{
    folder.write("a.txt", "one\ntwo\n");
    // Every allocation fails from here on, so the load cannot build even its first node.
    ListAllocator = [](size_t, size_t) -> void * { return nullptr; };
    // Emptied first, so that a non-empty text afterwards can only come from this load.
    ScriptErrorText[0] = 0;
    EXPECT_EQ(LoadTextFileToList(folder.file("a.txt").c_str(), nullptr, 0), nullptr);
    // The out-of-memory error of kind 2 with the text waits for the run's end.
    EXPECT_NE(std::string(ScriptErrorText), "");
    ScriptErrorText[0] = 0;
}

TEST_F(TextFiles, SavingASectionReplacesItAndKeepsTheOthers)
{
    // The old section has four entries and the new list three, so a leftover "n3=old" would show
    // that keys were overwritten one by one instead of the section being replaced. The new section
    // goes to the end, behind [last], with one blank line before it.
    folder.write("s.ini", "[first]\nk=1\n\n[list]\nn0=old\nn1=old\nn2=old\nn3=old\n\n[last]\nz=9\n");
    StringListNode *list = MakeList({"a", "b", "c"});
    EXPECT_EQ(SaveListToTextFile(folder.file("s.ini").c_str(), "[list]", list), 1);
    ListFree(list);
    EXPECT_EQ(Read("s.ini"), "[first]\nk=1\n\n[last]\nz=9\n\n[list]\nn0=a\nn1=b\nn2=c\n");
    EXPECT_EQ(Load("s.ini", "[list]", 0), (Lines{"a", "b", "c"}));
    EXPECT_EQ(folder.files(), Lines{"s.ini"}); // no temporary or backup file left
}

TEST_F(TextFiles, SavingANewFile)
{
    StringListNode *list = MakeList({"a", "b"});
    EXPECT_EQ(SaveListToTextFile(folder.file("new.ini").c_str(), "[list]", list), 1);
    EXPECT_EQ(Read("new.ini"), "[list]\nn0=a\nn1=b\n");
    // The same list and section name under a .txt name give bare lines, without header or "n0="
    // keys. The list can be used again because saving leaves it with the caller.
    EXPECT_EQ(SaveListToTextFile(folder.file("new.txt").c_str(), "[list]", list), 1);
    EXPECT_EQ(Read("new.txt"), "a\nb\n");
    ListFree(list);
    // An empty list creates no file.
    EXPECT_EQ(SaveListToTextFile(folder.file("none.txt").c_str(), nullptr, nullptr), 1);
    EXPECT_EQ(SaveListToTextFile(folder.file("none.ini").c_str(), "[list]", nullptr), 1);
    // The calls above return 1 even though they write nothing, so only the file attributes can
    // tell that no file appeared.
    EXPECT_EQ(GetFileAttributesA(folder.file("none.txt").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesA(folder.file("none.ini").c_str()), INVALID_FILE_ATTRIBUTES);
}

// One row of the removal table: the file text before, the section to remove and the text expected
// after, with '\r' already dropped. The test does not read the field "what"; it labels the row for
// the reader.
struct RemoveCase {
    const char *what;
    const char *before;
    const char *section;
    const char *after;
};

// WithParamInterface adds GetParam to the existing fixture, so the rows run with the same folder
// handling as the other tests.
class RemoveSection : public TextFiles, public ::testing::WithParamInterface<RemoveCase> {};

TEST_P(RemoveSection, FoldsBlankLines)
{
    folder.write("r.ini", GetParam().before);
    EXPECT_EQ(RemoveFileSection(folder.file("r.ini").c_str(), GetParam().section), 1);
    EXPECT_EQ(Read("r.ini"), GetParam().after);
}

// Blank lines at the start and end go, and runs between sections shrink to one. This happens even
// when the section is not found: in the row "missing", three blank lines before [c] become one and
// the last one disappears. A section that occurs twice loses both copies.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoveSection,
    ::testing::Values(
        RemoveCase{"between sections", "[a]\nx=1\n\n\n[b]\ny=2\n\n[c]\nz=3\n\n\n", "[b]", "[a]\nx=1\n\n[c]\nz=3\n"},
        RemoveCase{"first, without regard to case", "\n\n[b]\ny=2\n\n[a]\nx=1\n", "[B]", "[a]\nx=1\n"},
        RemoveCase{"last", "[a]\nx=1\n\n[b]\ny=2\n\n", "[b]", "[a]\nx=1\n"},
        RemoveCase{"missing", "[a]\nx=1\n\n\n\n[c]\n\n", "[q]", "[a]\nx=1\n\n[c]\n"},
        RemoveCase{"twice", "[b]\ny=1\n[a]\nx=1\n[b]\ny=2\n", "[b]", "[a]\nx=1\n"},
        RemoveCase{"the only one", "[b]\ny=1\n", "[b]", ""}));

TEST_F(TextFiles, RemovingFromNothingChangesNothing)
{
    // Having nothing to remove counts as success: an absent file is not created, and an empty or
    // null section name leaves the text as it was.
    EXPECT_EQ(RemoveFileSection(folder.file("absent.ini").c_str(), "[a]"), 1);
    EXPECT_EQ(GetFileAttributesA(folder.file("absent.ini").c_str()), INVALID_FILE_ATTRIBUTES);
    folder.write("r.ini", "[a]\nx=1\n");
    EXPECT_EQ(RemoveFileSection(folder.file("r.ini").c_str(), ""), 1);
    EXPECT_EQ(RemoveFileSection(folder.file("r.ini").c_str(), nullptr), 1);
    EXPECT_EQ(Read("r.ini"), "[a]\nx=1\n");
}

TEST_F(TextFiles, AFailedWriteLeavesTheOldFileIntact)
{
    const std::string ini = "[first]\nk=1\n\n[list]\nn0=old\n";
    const std::string plain = "old line\n";
    folder.write("s.ini", ini);
    folder.write("p.txt", plain);
    StringListNode *list = MakeList({"new"});

    // Set again before each call, so that the section save, the plain save and the section removal
    // each meet a failure of their own and return 0.
    FileReplaceFailuresForTest = 1;
    EXPECT_EQ(SaveListToTextFile(folder.file("s.ini").c_str(), "[list]", list), 0);
    FileReplaceFailuresForTest = 1;
    EXPECT_EQ(SaveListToTextFile(folder.file("p.txt").c_str(), nullptr, list), 0);
    FileReplaceFailuresForTest = 1;
    EXPECT_EQ(RemoveFileSection(folder.file("s.ini").c_str(), "[list]"), 0);
    ListFree(list);

    // Compared through folder.read instead of Read, so that even a change of the line ends would
    // show.
    EXPECT_EQ(folder.read("s.ini"), ini);
    EXPECT_EQ(folder.read("p.txt"), plain);
    EXPECT_EQ(folder.files(), (Lines{"p.txt", "s.ini"}));
}

TEST_F(TextFiles, ResolvingNames)
{
    folder.write("here.txt", "x");
    // Names with a folder part succeed though the test creates none of those files. A bare name
    // succeeds only if the file is there, as here.txt is and missing.txt is not. Slashes become
    // backslashes and letters lower case. The expected paths append directly to ProgramFolder,
    // which must therefore end in a backslash.
    struct Case {
        const char *name;
        int result;
        std::string path;
    } cases[] = {
        {"C:/Some/Dir/File.TXT", 1, "c:\\some\\dir\\file.txt"},
        {"\\\\Server\\Share\\f.ini", 1, "\\\\server\\share\\f.ini"},
        {"Sub/f.txt", 1, std::string(ProgramFolder) + "sub\\f.txt"},
        {"here.txt", 1, std::string(ProgramFolder) + "here.txt"},
        {"missing.txt", 0, ""},
        {"", 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        char name[kPathBuffer];
        CopyText(name, c.name);
        EXPECT_EQ(ResolveDataFilePath(name), c.result);
        // DataFilePath is global and still holds the path of here.txt when missing.txt is tried,
        // so that row also proves that a failure empties it.
        EXPECT_EQ(std::string(DataFilePath), c.path);
    }
}

} // namespace
