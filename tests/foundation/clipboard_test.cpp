// test-resource-lock: clipboard
#include "foundation/clipboard.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/bounded_text.h"
#include "foundation/program_paths.h"
#include "foundation/text_limits.h"
#include "frame/window_list.h"
#include "tests/support/temp_folder.h"

namespace {
// The clipboard needs an owner window: the test's main window.
class ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Created without WS_VISIBLE, so no window appears while the tests run.
        window_ = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
        // CopyTextToClipboard takes no window argument, so the global has to be set before a test
        // makes its first copy.
        MainWindow = window_;
    }
    void TearDown() override
    {
        // Cleared before the window goes, so the global never holds a destroyed handle.
        MainWindow = nullptr;
        DestroyWindow(window_);
    }
    HWND window_ = nullptr;
};

// Reads CF_TEXT straight through Win32, so a copy is checked without the code under test. The
// memory stays the clipboard's, which is why the text is copied out before CloseClipboard. A
// failed open returns a marker that no test expects, while missing text gives "".
std::string ClipboardText()
{
    std::string text;
    if (!OpenClipboard(nullptr)) return "<not opened>";
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const char *p = static_cast<const char *>(GlobalLock(data))) text = p;
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}
}

TEST_F(ClipboardTest, ReplaceThenAppend)
{
    ASSERT_EQ(CopyTextToClipboard("first line\r\nsecond", 0), 1);
    EXPECT_EQ(ClipboardText(), "first line\r\nsecond");
    ASSERT_EQ(CopyTextToClipboard(" more", 1), 1);
    EXPECT_EQ(ClipboardText(), "first line\r\nsecond more");
    ASSERT_EQ(CopyTextToClipboard("new", 0), 1);
    EXPECT_EQ(ClipboardText(), "new");
}

TEST_F(ClipboardTest, AppendingToALongTextKeepsAllOfBoth)
{
    std::string old(5000, 'o');
    ASSERT_EQ(CopyTextToClipboard(old.c_str(), 0), 1);
    ASSERT_EQ(CopyTextToClipboard("new text", 1), 1);
    EXPECT_EQ(ClipboardText(), old + "new text");
}

TEST_F(ClipboardTest, SaveWritesOneLinePerLineCutAt949)
{
    TempFolder tmp;
    std::string longLine(1200, 'x');
    // Mixes "\r\n" with a bare "\n"; both end a line, and the file gets "\r\n" for each, even
    // after "last". Of the 1200 x's, 949 are written and the other 251 are dropped, not carried to
    // a next line.
    std::string text = "one\r\ntwo\n" + longLine + "\r\nlast";
    ASSERT_EQ(CopyTextToClipboard(text.c_str(), 0), 1);
    char name[kPathBuffer];
    CopyText(name, tmp.file("saved.txt").c_str());
    char line[kLineBuffer];
    ASSERT_EQ(SaveClipboardToFile(window_, name, sizeof name, line), 1);
    EXPECT_EQ(tmp.read("saved.txt"), "one\r\ntwo\r\n" + std::string(949, 'x') + "\r\nlast\r\n");
}

TEST_F(ClipboardTest, EmptyNameTakesTheFirstFreeNumberedFile)
{
    TempFolder tmp;
    char saved[kPathBuffer];
    CopyText(saved, ProgramFolder);
    CopyText(ProgramFolder, tmp.path().c_str());
    // With clip1.txt taken the search moves on to clip2.txt, whose full path comes back in name.
    tmp.write("clip1.txt", "taken");
    ASSERT_EQ(CopyTextToClipboard("hello", 0), 1);
    char name[kPathBuffer] = "";
    ASSERT_EQ(SaveClipboardToFile(nullptr, name, sizeof name, nullptr), 1);
    EXPECT_EQ(std::string(name), tmp.file("clip2.txt"));
    EXPECT_EQ(tmp.read("clip2.txt"), "hello\r\n");
    EXPECT_EQ(tmp.read("clip1.txt"), "taken");
    CopyText(ProgramFolder, saved);
}

TEST_F(ClipboardTest, NothingToSaveOrNoFile)
{
    ASSERT_EQ(CopyTextToClipboard("", 0), 1);
    char name[kPathBuffer] = "c:\\unused.txt";
    EXPECT_EQ(SaveClipboardToFile(window_, name, sizeof name, nullptr), 0); // no text
    ASSERT_EQ(CopyTextToClipboard("text", 0), 1);
    TempFolder tmp;
    // The folder no\such does not exist, so the file cannot be created and the save returns 0.
    CopyText(name, tmp.file("no\\such\\folder.txt").c_str());
    EXPECT_EQ(SaveClipboardToFile(window_, name, sizeof name, nullptr), 0);
}
