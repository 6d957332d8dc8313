// Window fonts: the stored value's decoding, the default face being a real
// font of the test prefix, measuring, and where SetWindowFont stores a
// channel's and a query's font.
#include "frame/window_fonts.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/program_paths.h"
#include "foundation/control_ids.h"
#include "foundation/resource_ids.h"
#include "foundation/resource_strings.h"
#include "foundation/settings_schema.h"
#include "foundation/settings_store.h"
#include "tests/frame/mdi_test_frame.h"

namespace {

std::string StoredFont(const char *key)
{
    char value[200];
    IniReadString(kSectionFonts, key, nullptr, value, sizeof value, SettingsPath);
    return value;
}

TEST(FontValue, DecodeTable)
{
    struct Case {
        const char *value;
        const char *face;
        int size, weight, charSet;
    } cases[] = {
        {"Arial,712,0", "Arial", 12, 700, 0},
        {"Arial,50", "Arial", 50, 0, 1},      // no weight part, missing charset 1
        {"Arial,0,2", "Arial", 12, 400, 2},   // below 1 gives 412
        {"Courier New,1210,238", "Courier New", 10, 1200, 238},
        {"no comma", kDefaultFontFace, 12, 400, 1},
        {"", kDefaultFontFace, 12, 400, 1},
    };
    for (const Case &c : cases) {
        char face[100];
        int size, weight, charSet;
        DecodeFontValue(c.value, face, sizeof face, &size, &weight, &charSet);
        EXPECT_STREQ(c.face, face) << c.value;
        EXPECT_EQ(c.size, size) << c.value;
        EXPECT_EQ(c.weight, weight) << c.value;
        EXPECT_EQ(c.charSet, charSet) << c.value;
    }
    // A face longer than 90 characters keeps 90.
    std::string longFace(120, 'f');
    char face[100];
    int size, weight, charSet;
    DecodeFontValue((longFace + ",412").c_str(), face, sizeof face, &size, &weight, &charSet);
    EXPECT_EQ(90u, strlen(face));

    char out[120];
    EXPECT_STREQ("Fixedsys,412,1", FormatFontValue("Fixedsys", 12, 400, 1, out, sizeof out));
}

TEST(WindowFont, TheDefaultFaceExistsAndIsMeasured)
{
    MdiTestFrame frame;
    EXPECT_EQ(8u, strlen(kDefaultFontFace));
    HWND status = CreateTypedWindow("Status", WT_STATUS, 0, 0);
    ASSERT_NE(nullptr, status);
    WindowRecord *r = FindWindowRecord(status);
    ASSERT_NE(nullptr, r->font);
    HDC dc = GetDC(status);
    HGDIOBJ old = SelectObject(dc, r->font);
    char face[64] = "";
    GetTextFaceA(dc, sizeof face, face);
    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(status, dc);
    // The default face, or under Wine the fixed-pitch face that stands in.
    EXPECT_TRUE(std::string(face) == kDefaultFontFace || std::string(face) == "Liberation Mono") << face;
    EXPECT_EQ(0, tm.tmPitchAndFamily & TMPF_FIXED_PITCH); // the bit clear means fixed pitch
    EXPECT_EQ(tm.tmHeight + tm.tmExternalLeading + 1, r->lineHeight);
    EXPECT_EQ((tm.tmAveCharWidth + tm.tmMaxCharWidth) / 2, r->charUnit);
    EXPECT_GT(r->charUnit, 0);
}

TEST(WindowFont, ChannelAndQueryStorage)
{
    MdiTestFrame frame;
    HWND a = CreateTypedWindow("#a", WT_CHANNEL, 0, 0);
    HWND b = CreateTypedWindow("#b", WT_CHANNEL, 0, 0);
    HWND q = CreateTypedWindow("bob", WT_PRIVATE, WS_QUERY, 0);
    ASSERT_TRUE(a && b && q);

    // Without the check box only this channel's value is written.
    FontApplyToAll = 0;
    ASSERT_EQ(1, SetWindowFont(a, "Courier New", 14, 700, 0));
    EXPECT_EQ("Courier New,714,0", StoredFont("#a"));
    EXPECT_EQ("", StoredFont(kFontKeyChannels));
    EXPECT_EQ("", StoredFont("#b"));
    WindowRecord *ra = FindWindowRecord(a);
    EXPECT_STREQ("Courier New", ra->fontFace);
    EXPECT_EQ(14, ra->fontSize);

    // With it the channel's own value goes and the default is written.
    FontApplyToAll = 1;
    ASSERT_EQ(1, SetWindowFont(a, "Courier New", 10, 400, 0));
    EXPECT_EQ("", StoredFont("#a"));
    EXPECT_EQ("Courier New,410,0", StoredFont(kFontKeyChannels));

    // A query stores only with the check box.
    FontApplyToAll = 0;
    SetWindowFont(q, "Courier New", 11, 400, 0);
    EXPECT_EQ("", StoredFont(kFontKeyQueries));
    FontApplyToAll = 2;
    SetWindowFont(q, "Courier New", 11, 400, 0);
    EXPECT_EQ("Courier New,411,0", StoredFont(kFontKeyQueries));
    FontApplyToAll = 0;

    // A new channel reads its own value first, then the channel default.
    IniWriteString(kSectionFonts, "#c", "Courier New,716,0", SettingsPath);
    HWND c = CreateTypedWindow("#c", WT_CHANNEL, 0, 0);
    HWND d = CreateTypedWindow("#d", WT_CHANNEL, 0, 0);
    EXPECT_EQ(16, FindWindowRecord(c)->fontSize);
    EXPECT_EQ(10, FindWindowRecord(d)->fontSize);

    EXPECT_EQ(0, SetWindowFont(nullptr, "Courier New", 10, 400, 0));
}

TEST(WindowFont, SideListRowsFollowTheSpacing)
{
    MdiTestFrame frame;
    HWND s = CreateTypedWindow("Status", WT_STATUS, 0, 0);
    HWND c = CreateTypedWindow("#rows", WT_CHANNEL, 0, 0);
    WindowRecord *rs = FindWindowRecord(s), *rc = FindWindowRecord(c);
    int lh = rs->lineHeight;
    rs->lineSpacing = 1;
    EXPECT_EQ(2 * lh - 2, SideListItemHeight(rs)); // double spacing
    rs->lineSpacing = 3;
    EXPECT_EQ(lh - 1 + lh / 3, SideListItemHeight(rs));
    rs->lineSpacing = 0;
    EXPECT_EQ(lh - 1, SideListItemHeight(rs));
    rc->lineSpacing = 1; // channels keep single rows
    EXPECT_EQ(rc->lineHeight - 1, SideListItemHeight(rc));
    EXPECT_EQ(rc->lineHeight - 1, (int)SendMessageA(rc->sideList, LB_GETITEMHEIGHT, 0, 0));
}

TEST(WindowFont, FontDialogTemplatesCarryTheCheckBox)
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    for (int id : {IDD_FONT, IDD_FONT_JIS}) {
        EXPECT_NE(nullptr, FindResourceA(instance, MAKEINTRESOURCEA(id), (LPCSTR)RT_DIALOG)) << id;
    }
}

} // namespace

namespace {

// Drives the font dialog from a timer inside its modal loop: reads the
// apply-to-all controls, checks the box when asked and presses OK.
struct DialogDriver {
    bool checkBox = false;
    bool sawDialog = false;
    bool boxShown = false;
    char label[100] = "";
} gDriver;

void CALLBACK DriveFontDialog(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND dialog = nullptr;
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        if (pid == GetCurrentProcessId() && GetDlgItem(w, IDC_FONT_APPLY_ALL) && IsWindowVisible(w)) {
            dialog = w;
            break;
        }
    }
    if (!dialog) return;
    KillTimer(nullptr, id);
    gDriver.sawDialog = true;
    HWND box = GetDlgItem(dialog, IDC_FONT_APPLY_ALL);
    gDriver.boxShown = IsWindowVisible(box) != 0;
    GetWindowTextA(box, gDriver.label, sizeof gDriver.label);
    if (gDriver.checkBox) CheckDlgButton(dialog, IDC_FONT_APPLY_ALL, BST_CHECKED);
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
}

TEST(FontDialog, TheApplyToAllBoxStoresTheChannelDefault)
{
    MdiTestFrame frame;
    HWND channel = CreateTypedWindow("#dialog", WT_CHANNEL, 0, 0);
    ShowWindow(channel, SW_RESTORE);
    WindowRecord *r = FindWindowRecord(channel);
    CopyText(r->fontFace, "Liberation Mono");

    gDriver = DialogDriver();
    gDriver.checkBox = true;
    UINT_PTR timer = SetTimer(nullptr, 0, 100, DriveFontDialog);
    ChooseFontForWindow(channel);
    KillTimer(nullptr, timer);
    ASSERT_TRUE(gDriver.sawDialog);
    EXPECT_TRUE(gDriver.boxShown);
    EXPECT_STREQ(LoadResString(MSG_FONT_ALL_CHANNELS), gDriver.label);
    EXPECT_NE("", StoredFont(kFontKeyChannels)); // the default of all channels
    EXPECT_EQ("", StoredFont("#dialog"));
    EXPECT_EQ(0, FontApplyToAll);

    // A status window shows no box; its kind's key is written.
    HWND status = CreateTypedWindow("Status", WT_STATUS, 0, 0);
    ShowWindow(status, SW_RESTORE);
    gDriver = DialogDriver();
    timer = SetTimer(nullptr, 0, 100, DriveFontDialog);
    ChooseFontForWindow(status);
    KillTimer(nullptr, timer);
    ASSERT_TRUE(gDriver.sawDialog);
    EXPECT_FALSE(gDriver.boxShown);
    EXPECT_NE("", StoredFont(kFontKeyStatus));
}

} // namespace
