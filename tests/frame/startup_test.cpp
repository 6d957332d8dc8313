// Start-up and shut-down inside one test process: the default frame
// rectangle, the class table, the language module's version check, and a
// real frame with its MDI client, status window and system menu, closed
// through its close sequence (whose re-entry guard is tested too).
#include "frame/startup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/bounded_text.h"
#include "foundation/program_paths.h"
#include "foundation/settings_schema.h"
#include "frame/child_window.h"
#include "frame/colours.h"
#include "frame/command_ids.h"
#include "frame/window_list.h"
#include "tests/support/temp_folder.h"

namespace {

// One row of the table: W and H are the work area handed in, the other four values the rectangle
// expected back.
struct PlacementCase {
    int W, H, x, y, width, height;
};

TEST(DefaultFramePlacement, WorkAreaTable)
{
    // Each expected rectangle is centred, with the half of an odd leftover pixel dropped: 749 -
    // 642 = 107, so x is 53. The last two rows sit on either side of a change of proportions: a
    // work area 750 wide gives three quarters of it (562), one 749 wide gives six sevenths (642).
    const PlacementCase cases[] = {
        {1024, 738, 128, 53, 768, 632},
        {640, 450, 46, 12, 548, 426},
        {750, 550, 94, 39, 562, 471},
        {749, 549, 53, 14, 642, 520},
    };
    for (const PlacementCase &c : cases) {
        int x, y, w, h;
        DefaultFramePlacement(c.W, c.H, &x, &y, &w, &h);
        EXPECT_EQ(c.x, x) << c.W;
        EXPECT_EQ(c.y, y) << c.H;
        EXPECT_EQ(c.width, w) << c.W;
        EXPECT_EQ(c.height, h) << c.H;
    }
}

TEST(RegisterWindowClasses, UnknownNumbers)
{
    EXPECT_EQ(2, RegisterWindowClasses(0));
    EXPECT_EQ(2, RegisterWindowClasses(15));
    EXPECT_EQ(2, RegisterWindowClasses(-1));
}

// ---- the language module ----

std::vector<char> ReadFile(const std::string &path)
{
    // A file that cannot be opened gives the same empty vector as an empty file, so both callers
    // assert that the result is not empty.
    std::vector<char> bytes;
    FILE *f = fopen(path.c_str(), "rb");
    if (!f) return bytes;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
    fclose(f);
    return bytes;
}

void WriteFile(const std::string &path, const std::vector<char> &bytes)
{
    // Binary mode is needed because text mode on Windows writes every 0x0A byte as two bytes,
    // which would shift the rest of the module.
    FILE *f = fopen(path.c_str(), "wb");
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

// Replaces the UTF-16 value after the version resource's "FileVersion" key.
bool PatchFileVersion(std::vector<char> &bytes, char from, char to)
{
    const char key[] = "FileVersion";
    std::string wide;
    // Adds a zero byte after each letter to get UTF-16LE. The zero is appended as a char, since a
    // "\0" literal would count as an empty string and add nothing.
    for (const char *k = key; *k; k++) wide += std::string(1, *k) + '\0';
    std::string all(bytes.begin(), bytes.end());
    size_t at = all.find(wide);
    if (at == std::string::npos) return false;
    // Looks at no more than 16 bytes, or eight UTF-16 units, after the key, enough to step over
    // its terminator and padding without reaching unrelated data. Steps of two stay on unit
    // boundaries. One character is overwritten in place, so the file keeps its length and the
    // offsets inside it stay valid.
    for (size_t i = at + wide.size(); i + 1 < bytes.size() && i < at + wide.size() + 16; i += 2)
        if (bytes[i] == from && bytes[i + 1] == 0) {
            bytes[i] = to;
            return true;
        }
    return false;
}

// Points ProgramFolder at an empty temporary folder, so each test decides what LoadResourceLibrary
// finds by writing, or not writing, a file at ModulePath().
class LanguageModuleFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        CopyText(savedFolder_, ProgramFolder);
        CopyText(ProgramFolder, folder_.path().c_str());
        char self[MAX_PATH];
        GetModuleFileNameA(nullptr, self, sizeof self);
        own_ = ReadFile(self);
        ASSERT_FALSE(own_.empty());
    }
    void TearDown() override
    {
        // Comes before folder_ is destroyed, because Windows refuses to delete the file of a
        // module that is still loaded.
        if (LanguageModule) FreeLibrary(LanguageModule);
        LanguageModule = nullptr;
        CopyText(ProgramFolder, savedFolder_);
    }
    std::string ModulePath() const { return folder_.file(kLanguageModuleName); }
    TempFolder folder_;
    char savedFolder_[kPathBuffer];
    std::vector<char> own_;
};

TEST_F(LanguageModuleFile, SameVersionIsKept)
{
    WriteFile(ModulePath(), own_); // carries this program's own version resource
    LoadResourceLibrary();
    EXPECT_NE(nullptr, LanguageModule);
}

TEST_F(LanguageModuleFile, OtherVersionIsFreed)
{
    std::vector<char> other = own_;
    // The patch changes something only while the program's version does not itself begin with 9.
    ASSERT_TRUE(PatchFileVersion(other, PROGRAM_VERSION[0], '9'));
    WriteFile(ModulePath(), other);
    LoadResourceLibrary();
    EXPECT_EQ(nullptr, LanguageModule);
}

TEST_F(LanguageModuleFile, NoVersionInformationIsKept)
{
    // The desktop keep-alive program of the test bed carries no resources.
    const char *build = getenv("CLIENT_BUILD_DIR");
    ASSERT_NE(nullptr, build);
    // A build folder given as a Unix path is reached through drive Z:, which Wine maps to the root
    // of the file system.
    std::string path = std::string(build[0] == '/' ? "Z:" : "") + build + "/tests/desktop_keepalive.exe";
    std::vector<char> plain = ReadFile(path);
    ASSERT_FALSE(plain.empty()) << path;
    WriteFile(ModulePath(), plain);
    DWORD handle;
    // Proves the precondition: a size of 0 means there is no version resource to compare.
    ASSERT_EQ(0u, GetFileVersionInfoSizeA(ModulePath().c_str(), &handle));
    LoadResourceLibrary();
    EXPECT_NE(nullptr, LanguageModule);
}

TEST_F(LanguageModuleFile, MissingModuleLeavesNone)
{
    LoadResourceLibrary();
    EXPECT_EQ(nullptr, LanguageModule);
}

// ---- a real frame ----

bool SystemMenuHas(HMENU menu, UINT id)
{
    return GetMenuState(menu, id, MF_BYCOMMAND) != (UINT)-1;
}

TEST(FrameLifecycle, CreateThenCloseThroughTheSequence)
{
    TempFolder folder;
    char savedPath[kPathBuffer];
    CopyText(savedPath, SettingsPath);
    CopyText(SettingsPath, folder.file("ircclient.ini").c_str());
    // Written before the frame exists, so that the WM_CLOSE below does not stop at a question
    // nobody can answer.
    WritePrivateProfileStringA(kSectionFrame, kKeyExitWithoutAsking, kWordOn, SettingsPath);

    LoadColourScheme(); // as the settings loader does
    ASSERT_EQ(1, RegisterAllWindowClasses());
    WNDCLASSA wc;
    ASSERT_TRUE(GetClassInfoA(GetModuleHandleA(nullptr), kFrameClassName, &wc));
    EXPECT_EQ((UINT)(CS_OWNDC | CS_BYTEALIGNCLIENT | CS_BYTEALIGNWINDOW), wc.style);
    EXPECT_NE(nullptr, wc.hIcon);
    ASSERT_TRUE(GetClassInfoA(GetModuleHandleA(nullptr), ChildClassName(2), &wc));
    EXPECT_NE(nullptr, wc.hIcon);

    ASSERT_EQ(1, CreateMainWindow(SW_SHOWNORMAL));
    HWND frame = MainWindow;
    ASSERT_NE(nullptr, frame);
    ASSERT_NE(nullptr, MdiClient);
    EXPECT_EQ(frame, GetParent(MdiClient));
    ASSERT_NE(nullptr, StatusWindow);
    EXPECT_EQ(MdiClient, GetParent(StatusWindow));
    EXPECT_NE(nullptr, MenuBar);
    EXPECT_NE(nullptr, MenuBarPopups[4]);
    EXPECT_EQ(IDM_CONNECT, (int)GetMenuItemID(MenuBarPopups[0], 0));

    // Nothing stored: the default rectangle of the work area.
    RECT area, r;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    int x, y, w, h;
    DefaultFramePlacement(area.right, area.bottom, &x, &y, &w, &h);
    GetWindowRect(frame, &r);
    EXPECT_EQ(x, r.left);
    EXPECT_EQ(y, r.top);
    EXPECT_EQ(w, r.right - r.left);

    // The system menu: the placement popup first, then always-on-top.
    HMENU system = GetSystemMenu(frame, FALSE);
    HMENU placement = GetSubMenu(system, 0);
    ASSERT_NE(nullptr, placement);
    EXPECT_TRUE(SystemMenuHas(placement, IDM_SYS_RESTORE_PLACEMENT));
    EXPECT_TRUE(SystemMenuHas(placement, IDM_SYS_FIX_PLACEMENT));
    EXPECT_TRUE(SystemMenuHas(placement, IDM_SYS_FREE_PLACEMENT));
    EXPECT_EQ((UINT)IDM_SYS_ON_TOP, GetMenuItemID(system, 1));

    // Restoring a placement that was never stored does nothing.
    SendMessageA(frame, WM_SYSCOMMAND, IDM_SYS_RESTORE_PLACEMENT, 0);
    RECT after;
    GetWindowRect(frame, &after);
    EXPECT_TRUE(EqualRect(&r, &after));

    // A close request while the sequence runs is ignored.
    CloseGuard = 1;
    SendMessageA(frame, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(frame));
    EXPECT_EQ(0, ExitInProgress);
    // Cleared by hand, otherwise the real close below would be ignored too.
    CloseGuard = 0;

    // Four different numbers, so that a mix-up of fields in the stored placement shows.
    SetWindowPos(frame, nullptr, 30, 20, 600, 400, SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageA(frame, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(frame));
    EXPECT_EQ(1, ExitInProgress);
    EXPECT_EQ(0, CloseGuard);
    EXPECT_EQ(nullptr, WindowList);
    MSG m;
    bool quit = false;
    // Empties the thread's queue, which also keeps a leftover WM_QUIT from ending the message loop
    // of a later test.
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
        if (m.message == WM_QUIT) quit = true;
    EXPECT_TRUE(quit);

    char value[200];
    GetPrivateProfileStringA(kSectionPlacements, kPlacementKeyMain, "", value, sizeof value, SettingsPath);
    // The stored order is x, width, y, height, so 30, 20, 600, 400 becomes 30,600,20,400.
    // Comparing 15 characters covers these and the 0 after them; whatever follows is not checked.
    EXPECT_EQ(0, strncmp(value, "30,600,20,400,0", 15)) << value;
    GetPrivateProfileStringA(kSectionColours, kKeyColourScheme, "", value, sizeof value, SettingsPath);
    EXPECT_NE('\0', value[0]);
    CopyText(SettingsPath, savedPath);
}

} // namespace
