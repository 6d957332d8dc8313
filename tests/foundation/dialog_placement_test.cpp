/*
 * Checks the arithmetic that positions dialogs: frame offsets from system metrics, placement by
 * mode against a reference rectangle, the corner beside the taskbar and the clamp to the work
 * area. Every input is a plain number, rectangles being left, top, right, bottom, and positions
 * come back through two pointers. The tests do not depend on each other's order.
 */
#include "foundation/dialog_placement.h"

#include <gtest/gtest.h>

namespace {
const PlacementRect kArea = {0, 0, 1024, 768};
const PlacementOffsets kOffsets = {20, 60};
}

TEST(DialogFrameOffsets, FromTheSystemMetrics)
{
    PlacementOffsets o = DialogFrameOffsets(4, 18, 4, 19, 19);
    EXPECT_EQ(o.x, 2 * 4 + 18 + 2 + 1);
    EXPECT_EQ(o.y, 4 + 19 + 19 + 4 + 2 + 1);
    o = DialogFrameOffsets(3, 18, 3, 19, 19); // halves truncated
    EXPECT_EQ(o.x, 6 + 18 + 1 + 1);
    EXPECT_EQ(o.y, 3 + 19 + 19 + 3 + 1 + 1);
}

TEST(PlaceDialogByMode, CentredOffsetHalfOffsetAndUnderTheCursor)
{
    const PlacementRect reference = {100, 50, 700, 450}; // 600 x 400
    // Mode 0 centres: 100 + (600 - 200) / 2 = 300 and 50 + (400 - 100) / 2 = 200.
    struct { int mode; int raise10; int cursorX; int x, y; } cases[] = {
        {0, 0, 0, 100 + 200, 50 + 150},
        {4, 0, 0, 300, 200},
        {5, 0, 0, 300, 200},
        {30, 0, 0, 300, 200},
        {0, 1, 0, 300, 190},         // dialogs of the setup dialog sit 10 pixels higher
        {1, 0, 0, 120, 110},         // left + xo, top + yo
        {16, 0, 0, 120, 110},
        {7, 0, 0, 110, 80},          // back by half of each offset
        {18, 0, 500, 500 - 100, 110}, // centred on the cursor
        {24, 0, 150, 120, 110},      // but not left of left + xo
        {25, 0, 500, 120, 110},
    };
    for (const auto &c : cases) {
        // Starting at -1 makes an output that was left unwritten fail the comparison.
        int x = -1, y = -1;
        PlaceDialogByMode(c.mode, reference, 200, 100, kOffsets, c.raise10, c.cursorX, &x, &y);
        EXPECT_EQ(x, c.x) << "mode " << c.mode;
        EXPECT_EQ(y, c.y) << "mode " << c.mode;
    }
}

TEST(PlaceAtTaskbarCorner, TheCornerNextToTheTaskbar)
{
    int x, y;
    // The far corner is 1024 - 200 = 824 and 768 - 100 = 668; bottom and right taskbars share it.
    PlaceAtTaskbarCorner(kArea, TASKBAR_TOP, 200, 100, &x, &y);
    EXPECT_EQ(x, 824);
    EXPECT_EQ(y, 0);
    PlaceAtTaskbarCorner(kArea, TASKBAR_LEFT, 200, 100, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 668);
    PlaceAtTaskbarCorner(kArea, TASKBAR_BOTTOM, 200, 100, &x, &y);
    EXPECT_EQ(x, 824);
    EXPECT_EQ(y, 668);
    PlaceAtTaskbarCorner(kArea, TASKBAR_RIGHT, 200, 100, &x, &y);
    EXPECT_EQ(x, 824);
    EXPECT_EQ(y, 668);
}

TEST(KeepInsideWorkArea, TwoPixelsInsideEverySide)
{
    const PlacementRect area = {10, 20, 1010, 720};
    // The limits are 1010 - 2 - 200 = 808 and 720 - 2 - 100 = 618. For an oversized dialog that
    // limit is negative, so the left and top margin has to win.
    struct { int x, y, width, height; int outX, outY; } cases[] = {
        {100, 100, 200, 100, 100, 100},   // inside: unchanged
        {900, 680, 200, 100, 808, 618},   // past right and bottom
        {-50, -50, 200, 100, 12, 22},     // past left and top
        {0, 0, 2000, 1500, 12, 22},       // larger than the area: left and top + 2
        {500, 500, 2000, 1500, 12, 22},
        {808, 618, 200, 100, 808, 618},   // exactly 2 pixels inside
    };
    for (const auto &c : cases) {
        // The call moves the position in place, so it works on copies and the messages can still
        // show the input.
        int x = c.x, y = c.y;
        KeepInsideWorkArea(area, c.width, c.height, &x, &y);
        EXPECT_EQ(x, c.outX) << c.x << "," << c.y << " " << c.width << "x" << c.height;
        EXPECT_EQ(y, c.outY) << c.x << "," << c.y << " " << c.width << "x" << c.height;
    }
}
