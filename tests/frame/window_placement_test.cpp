// The window placement store: the stored form, the bounds test on reading,
// what is saved for each kind of window, keys made from hostile names, and
// fitting a rectangle into an area.
#include "frame/window_placement.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/program_paths.h"
#include "foundation/settings_schema.h"
#include "foundation/settings_store.h"
#include "frame/window_keys.h"
#include "tests/frame/mdi_test_frame.h"

namespace {

std::string Stored(const char *key)
{
    char value[200];
    IniReadString(kSectionPlacements, key, nullptr, value, sizeof value, SettingsPath);
    return value;
}

void Store(const char *key, const char *value) { IniWriteString(kSectionPlacements, key, value, SettingsPath); }

TEST(PlacementValue, ParsesSevenFieldsAndMissingOnesAreZero)
{
    int f[PLACEMENT_FIELDS];
    EXPECT_EQ(7, ParsePlacementValue("10,200,-5,300,2,1,1", f));
    EXPECT_EQ(10, f[PF_X]);
    EXPECT_EQ(-5, f[PF_Y]);
    EXPECT_EQ(1, f[PF_ON_TOP]);
    EXPECT_EQ(3, ParsePlacementValue("1,2,3", f));
    EXPECT_EQ(3, f[PF_Y]);
    EXPECT_EQ(0, f[PF_HEIGHT]);
    EXPECT_EQ(0, f[PF_ON_TOP]);
    EXPECT_EQ(0, ParsePlacementValue("", f));
    EXPECT_EQ(0, f[PF_X]);
}

TEST(ClampRectToArea, Table)
{
    struct Case {
        int x, y, w, h;         // in
        int ex, ey, ew, eh;     // out
    } cases[] = {
        {100, 100, 200, 100, 100, 100, 200, 100},  // inside stays
        {900, 50, 200, 100, 824, 50, 200, 100},    // off the right moves left
        {-50, -50, 200, 100, 0, 0, 200, 100},      // before the left and top
        {10, 10, 2000, 100, 0, 10, 1024, 100},     // wider than the area
        {10, 10, 0, 0, 10, 10, 10, 10},            // zero-sized becomes 10 x 10
    };
    for (const Case &c : cases) {
        int x = c.x, y = c.y, w = c.w, h = c.h;
        ClampRectToArea(&x, &y, &w, &h, 0, 0, 1024, 768);
        EXPECT_EQ(c.ex, x);
        EXPECT_EQ(c.ey, y);
        EXPECT_EQ(c.ew, w);
        EXPECT_EQ(c.eh, h);
    }
}

TEST(ReadWindowPlacement, BoundsAndSizeOnly)
{
    MdiTestFrame frame;
    int x, w, y, h, state, mdi, onTop;

    EXPECT_EQ(0, ReadWindowPlacement(nullptr, kPlacementKeyStatus, &x, &w, &y, &h, &state, &mdi, &onTop));
    EXPECT_EQ(0, x);

    // An MDI placement far above the client reads y 0.
    Store(kPlacementKeyStatus, "100,300,-5000,200,0,1,0");
    EXPECT_EQ(1, ReadWindowPlacement(nullptr, kPlacementKeyStatus, &x, &w, &y, &h, &state, &mdi, &onTop));
    EXPECT_EQ(100, x);
    EXPECT_EQ(0, y);
    EXPECT_EQ(300, w);
    EXPECT_EQ(1, mdi);

    // Within 10 pixels of the right edge of the 900-wide client: x 0.
    Store(kPlacementKeyStatus, "891,300,20,200,0,1,0");
    ReadWindowPlacement(nullptr, kPlacementKeyStatus, &x, &w, &y, &h, &state, &mdi, &onTop);
    EXPECT_EQ(0, x);
    EXPECT_EQ(20, y);

    // x and y of -1: a default position with the stored size, no bounds test.
    Store(kPlacementKeyStatus, "-1,500,-1,300,0,1,0");
    EXPECT_EQ(1, ReadWindowPlacement(nullptr, kPlacementKeyStatus, &x, &w, &y, &h, &state, &mdi, &onTop));
    EXPECT_EQ(CW_USEDEFAULT, x);
    EXPECT_EQ(CW_USEDEFAULT, y);
    EXPECT_EQ(500, w);
    EXPECT_EQ(300, h);

    // Nothing but zeros reads as nothing stored.
    Store(kPlacementKeyStatus, "0,0,0,0,2,1,1");
    EXPECT_EQ(0, ReadWindowPlacement(nullptr, kPlacementKeyStatus, &x, &w, &y, &h, &state, &mdi, &onTop));
    EXPECT_EQ(0, state);
}

TEST(SaveWindowPlacement, RoundTripUnderAHostileName)
{
    MdiTestFrame frame;
    // A nick that would start a section and one that would end the key.
    for (const char *nick : {"[x]", "a=b;c"}) {
        HWND w = CreateTypedWindow(nick, WT_PRIVATE, WS_QUERY, 0);
        ASSERT_NE(nullptr, w) << nick;
        ShowWindow(w, SW_RESTORE);
        MoveWindow(w, 40, 50, 320, 240, TRUE);
        ASSERT_TRUE(SaveWindowPlacement(w, nullptr, -1, 0));
        char key[kWindowKeyBuffer];
        EncodeWindowKey(nick, key, sizeof key);
        EXPECT_EQ("40,320,50,240,0,1,0", Stored(key)) << nick;

        int x, width, y, h, state, mdi, onTop;
        ASSERT_EQ(1, ReadWindowPlacement(nullptr, nick, &x, &width, &y, &h, &state, &mdi, &onTop));
        EXPECT_EQ(40, x);
        EXPECT_EQ(50, y);
        EXPECT_EQ(320, width);
        EXPECT_EQ(240, h);
        SendMessageA(w, WM_CLOSE, 0, 0);
    }
    // The file still holds one section with both keys: nothing broke a line.
    char sections[200];
    GetPrivateProfileSectionNamesA(sections, sizeof sections, SettingsPath);
    EXPECT_STREQ(kSectionPlacements, sections);
    EXPECT_EQ('\0', sections[strlen(sections) + 1]);
}

TEST(SaveWindowPlacement, StateByKindSizeOnlyAndRolledUp)
{
    MdiTestFrame frame;
    HWND channel = CreateTypedWindow("#max", WT_CHANNEL, 0, 0);
    HWND finger = CreateTypedWindow("finger", WT_FINGER, 0, 0);
    ASSERT_TRUE(channel && finger);
    int f[PLACEMENT_FIELDS];
    ShowWindow(channel, SW_MAXIMIZE);
    SaveWindowPlacement(channel, nullptr, -1, 0);
    ParsePlacementValue(Stored("#max").c_str(), f);
    EXPECT_EQ(2, f[PF_STATE]);
    ShowWindow(finger, SW_MAXIMIZE);
    SaveWindowPlacement(finger, nullptr, -1, 0);
    ParsePlacementValue(Stored(kPlacementKeyFinger).c_str(), f);
    EXPECT_EQ(0, f[PF_STATE]);

    // Size only: x and y -1.
    ShowWindow(channel, SW_RESTORE);
    MoveWindow(channel, 30, 30, 400, 300, TRUE);
    SaveWindowPlacement(channel, nullptr, -1, 2);
    ParsePlacementValue(Stored("#max").c_str(), f);
    EXPECT_EQ(-1, f[PF_X]);
    EXPECT_EQ(-1, f[PF_Y]);
    EXPECT_EQ(400, f[PF_WIDTH]);

    // Rolled up to its caption: the remembered full height is stored.
    WindowRecord *r = FindWindowRecord(channel);
    RECT outer, client;
    GetWindowRect(channel, &outer);
    GetClientRect(channel, &client);
    r->rememberedHeight = outer.bottom - outer.top;
    SetWindowPos(channel, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top - client.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SaveWindowPlacement(channel, nullptr, -1, 0);
    ParsePlacementValue(Stored("#max").c_str(), f);
    EXPECT_EQ(300, f[PF_HEIGHT]);

    // Mode 1: the default of all channels.
    SaveWindowPlacement(channel, nullptr, -1, 1);
    EXPECT_FALSE(Stored(kPlacementKeyAllChannels).empty());
    DeleteWindowPlacement(channel, 1);
    EXPECT_TRUE(Stored(kPlacementKeyAllChannels).empty());
    DeleteWindowPlacement(channel, 0);
    EXPECT_TRUE(Stored("#max").empty());
}

TEST(RestoreWindowPlacement, TransferKeepsItsSizeOthersTakeTheStoredOne)
{
    MdiTestFrame frame;
    HWND send = CreateTypedWindow("file.txt", WT_TRANSFER, WS_SEND, 0);
    HWND links = CreateTypedWindow("links", WT_LINKS, 0, 0);
    ASSERT_TRUE(send && links);
    ShowWindow(send, SW_RESTORE);
    ShowWindow(links, SW_RESTORE);
    RECT before;
    GetWindowRect(send, &before);
    Store(kPlacementKeySend, "60,500,70,400,0,1,0");
    Store(kPlacementKeyLinks, "60,500,70,400,0,1,0");
    RestoreWindowPlacement(send);
    RestoreWindowPlacement(links);
    RECT r;
    GetWindowRectInClient(send, &r);
    EXPECT_EQ(60, r.left);
    EXPECT_EQ(70, r.top);
    EXPECT_EQ(before.right - before.left, r.right);
    EXPECT_EQ(before.bottom - before.top, r.bottom);
    GetWindowRectInClient(links, &r);
    EXPECT_EQ(60, r.left);
    EXPECT_EQ(500, r.right);
    EXPECT_EQ(400, r.bottom);
}

} // namespace
