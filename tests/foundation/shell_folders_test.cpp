// Shell path helpers: the canonical path, the folder chooser (driven by a
// timer that presses its buttons) and the mapped-drive lookup, which finds
// no network drives here.
#include "foundation/shell_folders.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/bounded_text.h"
#include "frame/startup.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(MapDriveToUnc, PathsWithoutAMappedDriveGiveZero)
{
    for (const char *path : {"\\docs\\a.txt", "1:\\docs", "docs\\a.txt", "c:\\windows", "", "?"}) {
        SCOPED_TRACE(path);
        char out[kPathBuffer] = "";
        EXPECT_EQ(MapDriveToUnc(out, path), 0);
    }
}

TEST(GetCanonicalPath, LongPathOfAFileAndEmptyForNoFile)
{
    TempFolder folder;
    folder.write("a long file name.txt", "x");
    char out[kPathBuffer];
    ASSERT_EQ(GetCanonicalPath(folder.file("a long file name.txt").c_str(), out), 1);
    EXPECT_EQ(lstrcmpiA(out, folder.file("a long file name.txt").c_str()), 0) << out;
    EXPECT_EQ(GetCanonicalPath(folder.file("missing\\nothing.txt").c_str(), out), 1);
    EXPECT_STREQ(out, "");
}

// Presses a button of the folder chooser once it is shown.
int ChooserButton;
BOOL CALLBACK PressInChooser(HWND window, LPARAM)
{
    char cls[32] = "";
    GetClassNameA(window, cls, sizeof cls);
    if (lstrcmpA(cls, "#32770") != 0 || !IsWindowVisible(window)) return TRUE;
    PostMessageA(window, WM_COMMAND, ChooserButton, 0);
    return FALSE;
}
void CALLBACK ChooserTimer(HWND, UINT, UINT_PTR, DWORD) { EnumThreadWindows(GetCurrentThreadId(), PressInChooser, 0); }

std::string RunChooser(int button, const std::string &start, char *text)
{
    ChooserButton = button;
    UINT_PTR timer = SetTimer(nullptr, 0, 300, ChooserTimer);
    CopyText(text, kPathBuffer, start.c_str());
    BrowseForFolder(nullptr, text);
    KillTimer(nullptr, timer);
    return FolderChooserPath;
}

TEST(BrowseForFolder, ChoosesThePreselectedFolderOrNothing)
{
    TempFolder folder;
    std::string start = folder.path().substr(0, folder.path().size() - 1); // without the '\'
    char text[kPathBuffer];

    CopyText(FolderChooserPath, "c:\\"); // the last result: the start folder wins over it
    std::string chosen = RunChooser(IDOK, start, text);
    EXPECT_EQ(lstrcmpiA(chosen.c_str(), folder.path().c_str()), 0) << chosen;
    EXPECT_NE(std::string(text).find(start), std::string::npos) << text; // the prompt names the start
    EXPECT_EQ(FolderChooserOwner, nullptr);

    CopyText(FolderChooserPath, "c:\\");
    EXPECT_EQ(RunChooser(IDCANCEL, start, text), "");
}

TEST(BrowseForFolder, OldShellHasNoChooser)
{
    NewShell = 0;
    char text[kPathBuffer] = "c:\\";
    EXPECT_EQ(BrowseForFolder(nullptr, text), 0);
    NewShell = 1;
}

} // namespace
