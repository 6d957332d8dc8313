// Saving a buffer to a file (header, address line of a query, every line as
// stored, footer; appended; the file dialog's choice) and clearing buffers of
// each kind of window.
#include "frame/buffer_commands.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "dialogs/dialogs_standins.h"
#include "extensions/extensions_standins.h"
#include "foundation/general_settings.h"
#include "foundation/string_list.h"
#include "tests/frame/mdi_test_frame.h"

namespace {

// Splits at line feeds and drops the carriage return before each. A line break at the very end
// gives no extra empty line, so the counts below are exact.
std::vector<std::string> FileLines(const std::string &bytes)
{
    std::vector<std::string> lines;
    std::istringstream in(bytes);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

void AddLines(WindowRecord *r, int count)
{
    for (int i = 0; i < count; ++i) {
        std::string text = "\x02line\x02 " + std::to_string(i);
        // ListAdd returns the head, which must be stored because the first add creates it.
        r->lineList = ListAdd(r->lineList, text.c_str(), 0, 1);
    }
    // The list functions see only the nodes, so the record's count has to be raised by hand.
    r->lineCount += count;
}

TEST(BufferFile, HeaderEveryLineAsStoredAndFooter)
{
    MdiTestFrame frame;
    HWND w = CreateTypedWindow("#save", WT_CHANNEL, 0, 0);
    AddLines(FindWindowRecord(w), 50);
    std::string path = frame.folder.file("save.txt");
    ASSERT_EQ(1, WriteWindowBufferFile(w, path.c_str()));
    std::vector<std::string> lines = FileLines(frame.folder.read("save.txt"));
    ASSERT_EQ(52u, lines.size());
    EXPECT_NE(std::string::npos, lines.front().find("#save"));
    EXPECT_NE(std::string::npos, lines.back().find("#save"));
    EXPECT_EQ("\x02line\x02 0", lines[1]); // control codes kept
    EXPECT_EQ("\x02line\x02 49", lines[50]);
    // Lines end with CR LF in the file, and a second save appends.
    EXPECT_NE(std::string::npos, frame.folder.read("save.txt").find("0\r\n"));
    ASSERT_EQ(1, WriteWindowBufferFile(w, path.c_str()));
    // The second save adds its own header and footer, giving 2 * 52 lines.
    EXPECT_EQ(104u, FileLines(frame.folder.read("save.txt")).size());
}

TEST(BufferFile, AQueryWithAKnownAddressGetsTheAddressLine)
{
    MdiTestFrame frame;
    HWND q = CreateTypedWindow("Bob", WT_PRIVATE, WS_QUERY, 0);
    AddLines(FindWindowRecord(q), 3);
    std::string path = frame.folder.file("q.txt");
    ASSERT_EQ(1, WriteWindowBufferFile(q, path.c_str()));
    // The caption is only "Bob", with no address in it, so there are 3 lines plus header and
    // footer.
    EXPECT_EQ(5u, FileLines(frame.folder.read("q.txt")).size());
    SetWindowTextA(q, "Bob (bob@host.example)");
    std::string path2 = frame.folder.file("q2.txt");
    ASSERT_EQ(1, WriteWindowBufferFile(q, path2.c_str()));
    std::vector<std::string> lines = FileLines(frame.folder.read("q2.txt"));
    // With an address in the caption one more line follows the header, which moves the buffer's
    // lines down by one.
    ASSERT_EQ(6u, lines.size());
    EXPECT_NE(std::string::npos, lines[1].find("Bob (bob@host.example)"));
    // The folders do not exist, so the file cannot be opened and the result is 0.
    EXPECT_EQ(0, WriteWindowBufferFile(q, frame.folder.file("no\\such\\folder\\x.txt").c_str()));
}

TEST(BufferFile, DefaultExtension)
{
    struct {
        const char *in, *out;
    } cases[] = {
        {"a", "a.txt"},
        {"a.log", "a.log"},
        {"c:\\dir.x\\a", "c:\\dir.x\\a.txt"},
        {"c:\\dir\\b.", "c:\\dir\\b."},
        {"", ""},
    };
    for (auto c : cases) {
        char path[64];
        CopyText(path, c.in);
        // The path is extended in its own buffer. Only a dot after the last backslash counts as an
        // extension, so "dir.x" does not stop ".txt" from being added, while the bare dot in "b."
        // does. An empty path stays empty.
        EXPECT_STREQ(c.out, AddDefaultExtension(path, sizeof path)) << c.in;
    }
}

// Sets the file dialog's answer for the length of a scope. The call count is reset at the start
// only, so it tells how often the dialog ran under this answer.
struct FileDialogAnswer {
    FileDialogAnswer(int result, const char *name)
    {
        StandinFileDialogResult = result;
        StandinFileDialogName = name;
        StandinFileDialogCalls = 0;
    }
    ~FileDialogAnswer()
    {
        StandinFileDialogResult = 0;
        StandinFileDialogName = nullptr;
    }
};

bool StatusHolds(const std::string &text)
{
    WindowRecord *s = FindWindowRecord(StatusWindow);
    // Without a status window record the loop does not run and the answer is false.
    for (StringListNode *n = s ? s->lineList : nullptr; n; n = n->next)
        if (std::string(n->text).find(text) != std::string::npos) return true;
    return false;
}

TEST(SaveWindowBuffer, AsksInTheLogFolderAndReportsInTheStatusWindow)
{
    MdiTestFrame frame;
    CreateTypedWindow("Status", WT_STATUS, 0, 0);
    HWND w = CreateTypedWindow("#report", WT_CHANNEL, 0, 0);
    AddLines(FindWindowRecord(w), 2);
    CopyText(LogFolder, frame.folder.path().c_str());
    {
        // The chosen name has no extension, so the save has to produce "chosen.txt".
        FileDialogAnswer answer(1, "chosen");
        ASSERT_EQ(1, SaveWindowBuffer(w));
        EXPECT_EQ(1, StandinFileDialogCalls);
        EXPECT_EQ(3, StandinFileDialogMode);
        EXPECT_EQ(frame.folder.path(), FileDialogFolder);
    }
    // Two lines plus header and footer.
    EXPECT_EQ(4u, FileLines(frame.folder.read("chosen.txt")).size());
    EXPECT_TRUE(StatusHolds("chosen.txt"));
    {
        FileDialogAnswer cancelled(0, "never");
        EXPECT_EQ(0, SaveWindowBuffer(w));
        EXPECT_EQ(1, StandinFileDialogCalls);
    }
    // An empty text means that nothing was written under the cancelled name.
    EXPECT_EQ("", frame.folder.read("never.txt"));
    // The folder belongs to this test's frame, so the global must not keep its path for later
    // tests.
    LogFolder[0] = 0;
}

TEST(SaveWindowBuffer, RefusedWithoutLinesOrLogFolder)
{
    MdiTestFrame frame;
    HWND w = CreateTypedWindow("#empty", WT_CHANNEL, 0, 0);
    // The dialog would accept if it were asked, so a call count of 0 proves that both refusals
    // came before it.
    FileDialogAnswer answer(1, "x");
    CopyText(LogFolder, frame.folder.path().c_str());
    EXPECT_EQ(0, SaveWindowBuffer(w)); // no lines
    AddLines(FindWindowRecord(w), 1);
    CopyText(LogFolder, frame.folder.file("missing\\").c_str());
    EXPECT_EQ(0, SaveWindowBuffer(w)); // no log folder
    EXPECT_EQ(0, StandinFileDialogCalls);
    LogFolder[0] = 0;
}

TEST(ClearWindowBuffer, AChannelLosesItsLinesAndKeepsItsMembers)
{
    MdiTestFrame frame;
    HWND w = CreateTypedWindow("#clear", WT_CHANNEL, 0, 0);
    WindowRecord *r = FindWindowRecord(w);
    AddLines(r, 20);
    // Both markers point at nodes of the list. Clearing frees those nodes, so the pointers have to
    // become null with them.
    r->markerLine = r->lineList->next;
    r->markerJumpBack = r->lineList;
    r->activityLevel = 2;
    // Scrolls to the end first, so that the zero positions checked below are a real change.
    UpdateWindowScrollBar(r, 1);
    // The members are held twice, as a list in the record and as rows in the side list; clearing
    // the text must leave both alone.
    r->memberList = ListAdd(r->memberList, "alice", 0, 0);
    SendMessageA(r->sideList, LB_ADDSTRING, 0, (LPARAM) "alice");
    ClearWindowBuffer(w, 0, 0);
    EXPECT_EQ(nullptr, r->lineList);
    EXPECT_EQ(0, r->lineCount);
    EXPECT_EQ(nullptr, r->markerLine);
    EXPECT_EQ(nullptr, r->markerJumpBack);
    EXPECT_EQ(0, r->activityLevel);
    EXPECT_EQ(0, r->scrollPosition);
    EXPECT_EQ(0, r->lastScrollPosition);
    EXPECT_NE(nullptr, r->memberList);
    EXPECT_EQ(1, (int)SendMessageA(r->sideList, LB_GETCOUNT, 0, 0));
    ClearWindowBuffer(nullptr, 0, 0); // an unknown window: nothing
}

TEST(ClearWindowBuffer, CustomListAndPictureWindows)
{
    MdiTestFrame frame;
    // The request is a global that CreateTypedWindow reads, so it is reset before each window to
    // keep one window's settings out of the next.
    ResetCustomWindowRequest();
    CustomWindowRequest.listKind = 1; // list only
    HWND listOnly = CreateTypedWindow("@list", WT_CUSTOM, 0, 0);
    ResetCustomWindowRequest();
    CustomWindowRequest.listKind = 2; // text and side list
    CustomWindowRequest.scrollBar = 1;
    HWND both = CreateTypedWindow("@both", WT_CUSTOM, 0, 0);
    ResetCustomWindowRequest();
    CustomWindowRequest.picture = 1;
    HWND picture = CreateTypedWindow("@picture", WT_CUSTOM, 0, 0);
    ResetCustomWindowRequest();
    WindowRecord *l = FindWindowRecord(listOnly), *b = FindWindowRecord(both), *p = FindWindowRecord(picture);
    ASSERT_TRUE(l && b && p && l->sideList && b->sideList);
    SendMessageA(l->sideList, LB_ADDSTRING, 0, (LPARAM) "row");
    SendMessageA(b->sideList, LB_ADDSTRING, 0, (LPARAM) "row");
    AddLines(b, 3);
    AddLines(p, 3);

    // A window with only a list loses its rows even without the list flag, as it has no text to
    // clear.
    ClearWindowBuffer(listOnly, 0, 0);
    EXPECT_EQ(0, (int)SendMessageA(l->sideList, LB_GETCOUNT, 0, 0));
    // With the list flag only the side list goes.
    ClearWindowBuffer(both, 1, 0);
    EXPECT_EQ(0, (int)SendMessageA(b->sideList, LB_GETCOUNT, 0, 0));
    EXPECT_EQ(3, b->lineCount);
    SendMessageA(b->sideList, LB_ADDSTRING, 0, (LPARAM) "row");
    // Without the flag it is the other way round: the text goes and the new row stays.
    ClearWindowBuffer(both, 0, 0);
    EXPECT_EQ(0, b->lineCount);
    EXPECT_EQ(1, (int)SendMessageA(b->sideList, LB_GETCOUNT, 0, 0));
    // A picture window clears its picture only.
    int clears = StandinPictureClears;
    // The call is counted against the earlier total, and the three lines in the record must
    // survive.
    ClearWindowBuffer(picture, 0, 1);
    EXPECT_EQ(clears + 1, StandinPictureClears);
    EXPECT_EQ(3, p->lineCount);
}

} // namespace
