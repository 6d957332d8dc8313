// The last-read marker: placed before the first line that arrives while the
// window is not looked at and kept until seen, removed with one of two
// separators it kept apart, kept at the top by trimming, the marker key's
// jumps (style 1 there and back, style 0 toggling the dedicated line), the
// settings' ranges and the band it draws.
#include "frame/line_marker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/bounded_text.h"
#include "foundation/general_settings.h"
#include "foundation/option_vectors.h"
#include "foundation/settings_schema.h"
#include "foundation/settings_store.h"
#include "frame/colours.h"
#include "frame/line_printer.h"
#include "tests/frame/mdi_test_frame.h"
#include "tests/frame/window_buffer.h"

namespace {

// Follows the last-read marker of a channel window through its buffer. Most tests print lines
// while Looking says whether the user sees the channel, then compare the buffer as Shown returns
// it. The record carries the state between steps: markerMode chooses between a line of its own and
// a mere pointer, markerLine tells where the marker is, and markerSeen allows it to move. The
// later tests press the marker key, store and load the settings, and draw the band into a bitmap.
// SetUp resets the global style and separator, which outlive a test.
class Marker : public ::testing::Test {
protected:
    void SetUp() override
    {
        SeparatorText[0] = 0;
        ResetPrintOptions();
        LineMarkerStyle = 0;
        status = CreateTypedWindow("Status", WT_STATUS, 0, 0);
        channel = CreateTypedWindow("#m", WT_CHANNEL, 0, 0);
        ASSERT_NE(nullptr, channel);
        r = FindWindowRecord(channel);
        // Mode 1 puts a line of its own into the buffer; with mode 0 the marker only points at the
        // first unread line.
        r->markerMode = 1;
        FindWindowRecord(status)->markerMode = 2;
    }
    void TearDown() override
    {
        SeparatorText[0] = 0;
        LineMarkerStyle = 0;
    }
    void Looking(bool on)
    {
        AppActiveWindow = MainWindow;
        // The application stays active in both cases; only the active child decides whether the
        // channel is being looked at.
        ActiveChild = on ? channel : status;
    }
    // The buffer with the dedicated marker line shown as "M".
    std::vector<std::string> Shown()
    {
        std::vector<std::string> out;
        for (StringListNode *p = r->lineList; p; p = p->next)
            out.push_back(WindowLineFlagOf(p) == LINE_MARKER ? "M" : p->text);
        return out;
    }
    MdiTestFrame frame;
    HWND status = nullptr, channel = nullptr;
    WindowRecord *r = nullptr;
};

TEST_F(Marker, GoesBeforeTheFirstUnseenLineAndStaysUntilSeen)
{
    Looking(true);
    PrintLine(channel, "old 1", 1);
    PrintLine(channel, "old 2", 1);
    EXPECT_EQ((std::vector<std::string>{"old 1", "old 2"}), Shown());
    Looking(false);
    PrintLine(channel, "new 1", 1);
    PrintLine(channel, "new 2", 1);
    EXPECT_EQ((std::vector<std::string>{"old 1", "old 2", "M", "new 1", "new 2"}), Shown());
    // The marker line counts as a buffer line: four printed lines and the marker make 5.
    EXPECT_EQ(5, r->lineCount);
    ASSERT_EQ(LINE_MARKER, WindowLineFlagOf(r->markerLine));
    // The marker line never joins the line after it.
    EXPECT_EQ(r->markerLine->next->words1[LINE_SERIAL] + kMarkerSerialOffset, r->markerLine->words1[LINE_SERIAL]);
    // Placing the marker leaves it unseen, which is why "new 2" did not move it.
    EXPECT_EQ(0, r->markerSeen);

    r->markerSeen = 1; // painting showed it to the user
    PrintLine(channel, "new 3", 1);
    // Once seen, the marker leaves its old place and goes before the next unseen line, so there is
    // still just one of it.
    EXPECT_EQ((std::vector<std::string>{"old 1", "old 2", "new 1", "new 2", "M", "new 3"}), Shown());
    EXPECT_EQ(6, r->lineCount);

    // Minimised counts as not looking even when it is the active child.
    Looking(true);
    ShowWindow(channel, SW_MINIMIZE);
    r->markerSeen = 1;
    // Set again after minimising, so that the minimised state alone can be the reason why the
    // window counts as not looked at.
    ActiveChild = channel;
    PrintLine(channel, "new 4", 1);
    EXPECT_EQ("M", Shown()[Shown().size() - 2]);
}

TEST_F(Marker, WithoutTheDedicatedLineItIsAPointer)
{
    r->markerMode = 0;
    Looking(false);
    PrintLine(channel, "first", 1);
    PrintLine(channel, "second", 1);
    EXPECT_EQ((std::vector<std::string>{"first", "second"}), Shown());
    ASSERT_NE(nullptr, r->markerLine);
    // "second" did not take the marker over, since markerSeen was not set in between.
    EXPECT_STREQ("first", r->markerLine->text);
}

TEST_F(Marker, LeavesOnlyOneOfTheSeparatorsItKeptApart)
{
    CopyText(SeparatorText, "--");
    Looking(false);
    // NewWindowLine is used directly here, so the test calls PlaceLineMarker itself, after the
    // line that the marker has to precede.
    NewWindowLine(r, "--", 0, 1, LINE_PLAIN);
    NewWindowLine(r, "--", 0, 1, LINE_PLAIN);
    PlaceLineMarker(r, 0);
    EXPECT_EQ((std::vector<std::string>{"--", "M", "--"}), Shown());
    r->markerSeen = 1;
    NewWindowLine(r, "c", 0, 1, LINE_PLAIN);
    PlaceLineMarker(r, 0);
    // Taking the marker from between the separators would leave them side by side, so one goes
    // with it. Three lines and the marker would be 4; without that separator the count is 3.
    EXPECT_EQ((std::vector<std::string>{"--", "M", "c"}), Shown());
    EXPECT_EQ(3, r->lineCount);
}

TEST_F(Marker, TrimmingKeepsTheDedicatedLineAtTheTop)
{
    OptionSetting(OPT_BUFFER_LINES) = 200;
    Looking(false);
    for (int i = 0; i < 260; ++i) PrintLine(channel, ("l" + std::to_string(i)).c_str(), 1);
    EXPECT_EQ(200, r->lineCount);
    ASSERT_EQ(r->lineList, r->markerLine);
    EXPECT_EQ(LINE_MARKER, WindowLineFlagOf(r->lineList));
    // The marker takes one of the 200 places, which leaves 199 for text. Of l0 to l259 the first
    // 61 are gone, so l61 is the oldest.
    EXPECT_STREQ("l61", r->lineList->next->text);

    // A pointer marker on the oldest line moves to the new oldest line.
    WindowRecord *q = FindWindowRecord(CreateTypedWindow("#p", WT_CHANNEL, 0, 0));
    q->markerMode = 0;
    ActiveChild = status;
    for (int i = 0; i < 205; ++i) PrintLine(q->window, ("p" + std::to_string(i)).c_str(), 1);
    EXPECT_EQ(200, q->lineCount);
    EXPECT_EQ(q->lineList, q->markerLine);
    // A pointer takes no place in the buffer: 205 lines less the 200 kept drop p0 to p4.
    EXPECT_STREQ("p5", q->markerLine->text);
}

TEST_F(Marker, StyleOneJumpsToTheMarkerAndBack)
{
    Looking(true);
    for (int i = 0; i < 10; ++i) PrintLine(channel, ("read " + std::to_string(i)).c_str(), 1);
    Looking(false);
    // Enough unread lines to push the marker out of view, so that the jump has to scroll.
    for (int i = 0; i < 100; ++i) PrintLine(channel, ("unread " + std::to_string(i)).c_str(), 1);
    Looking(true);
    // The ten read lines hold the indexes 0 to 9, so the marker line has index 10.
    ASSERT_EQ(10, WindowLineIndex(r, r->markerLine));
    ASSERT_EQ(r->lastScrollPosition, r->scrollPosition);
    const int end = r->scrollPosition;

    LineMarkerStyle = 1;
    EXPECT_EQ(1, JumpToLineMarker(channel));
    EXPECT_LT(r->scrollPosition, end);
    // The exact position depends on how many lines fit in the window, so only its limits are
    // checked.
    EXPECT_GE(r->scrollPosition, 10);
    ASSERT_NE(nullptr, r->markerJumpBack);
    EXPECT_EQ(1, JumpToLineMarker(channel)); // and back
    EXPECT_EQ(end, r->scrollPosition);
    EXPECT_EQ(r->lastScrollPosition, r->scrollPosition);
    // The first jump remembers where it came from, and the way back clears it, so a further press
    // would start over.
    EXPECT_EQ(nullptr, r->markerJumpBack);
}

TEST_F(Marker, StyleZeroTogglesTheDedicatedLineOnScreen)
{
    Looking(true);
    PrintLine(channel, "read", 1);
    Looking(false);
    PrintLine(channel, "unread 1", 1);
    PrintLine(channel, "unread 2", 1);
    Looking(true);
    ASSERT_EQ((std::vector<std::string>{"read", "M", "unread 1", "unread 2"}), Shown());
    EXPECT_EQ(1, JumpToLineMarker(channel)); // on screen: the line goes
    // Removing the line does not lose the place: the mode drops to 0 and markerLine moves on to
    // the line after it, from which the second press puts the line back.
    EXPECT_EQ(0, r->markerMode);
    EXPECT_EQ((std::vector<std::string>{"read", "unread 1", "unread 2"}), Shown());
    ASSERT_NE(nullptr, r->markerLine);
    EXPECT_STREQ("unread 1", r->markerLine->text);
    EXPECT_EQ(1, JumpToLineMarker(channel)); // and comes back where it was
    EXPECT_EQ(1, r->markerMode);
    EXPECT_EQ((std::vector<std::string>{"read", "M", "unread 1", "unread 2"}), Shown());
}

TEST_F(Marker, NoMarkerMeansTheErrorSound)
{
    EXPECT_EQ(0, JumpToLineMarker(channel));
    PrintLine(channel, "x", 1);
    // The buffer now has a line but no marker, unlike the first call, where it was still empty.
    r->markerLine = nullptr;
    EXPECT_EQ(0, JumpToLineMarker(channel));
    EXPECT_EQ(0, JumpToLineMarker(nullptr));
}

TEST_F(Marker, SettingsKeepTheirRanges)
{
    // Values outside the range fall back to the default and are not cut to the limit: a width of
    // 25 gives 3, not 20, and a colour of 20 gives 4. The limits 20 and 15 themselves are kept.
    struct Case {
        const char *on, *width, *colour, *style;
        int wantOn, wantWidth, wantColour, wantStyle;
    } cases[] = {
        {"on", "25", "20", "1", 1, 3, 4, 1},
        {"off", "20", "15", "0", 0, 20, 15, 0},
        {"yes", "0", "-1", "7", 1, 3, 4, 0},
        {nullptr, nullptr, nullptr, nullptr, 1, 3, 4, 0}, // nothing stored
    };
    for (const Case &c : cases) {
        // Empties the whole section, so that no row sees the values of the row before it.
        IniWriteString(kSectionMarker, nullptr, nullptr, nullptr);
        if (c.on) {
            IniWriteString(kSectionMarker, kKeyMarkerOn, c.on, nullptr);
            IniWriteString(kSectionMarker, kKeyMarkerWidth, c.width, nullptr);
            IniWriteString(kSectionMarker, kKeyMarkerColour, c.colour, nullptr);
            IniWriteString(kSectionMarker, kKeyMarkerStyle, c.style, nullptr);
        }
        IniWriteString(kSectionMarker, kKeyMarkerPicture, "missing.bmp", nullptr);
        LoadLineMarkerSettings();
        EXPECT_EQ(c.wantOn, LineMarkerOn) << c.on;
        EXPECT_EQ(c.wantWidth, LineMarkerWidth) << c.on;
        EXPECT_EQ(c.wantColour, LineMarkerColour) << c.on;
        EXPECT_EQ(c.wantStyle, LineMarkerStyle) << c.on;
        EXPECT_STREQ("", LineMarkerPicture); // the file does not exist
    }
    LineMarkerWidth = 20;
    // The band leaves one pixel row free above and below, so a line of 12 allows 12 - 2 = 10,
    // although 20 is set.
    EXPECT_EQ(10, LineMarkerBandHeight(12));
    LineMarkerWidth = 3;
    SaveLineMarkerSettings();
    // A different value in between proves that the 3 comes from the store and is not simply left
    // over.
    LineMarkerWidth = 9;
    LoadLineMarkerSettings();
    EXPECT_EQ(3, LineMarkerWidth);
    LineMarkerStyle = 0;
    LineMarkerOn = 1;
}

TEST_F(Marker, DrawsACentredBandInTheMarkerColour)
{
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = 40;
    // A negative height makes the bitmap top-down, so row 0 is the top of the line.
    bi.bmiHeader.biHeight = -12;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void *bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    LineMarkerWidth = 20;
    LineMarkerColour = 4;
    r->lineHeight = 12;
    RECT line = {0, 0, 40, 12};
    DrawLineMarker(r, dc, &line, 0, OPAQUE);
    COLORREF band = PaletteColour(4), background = PaletteColour(BackgroundColour);
    // If both colours were equal, the pixel checks below would pass without any band being drawn.
    ASSERT_NE(band, background);
    EXPECT_EQ(background, GetPixel(dc, 5, 0));
    // The band is 10 high in a line of 12, so it starts at (12 - 10) / 2 = 1 and ends at row 10.
    for (int y = 1; y <= 10; ++y) EXPECT_EQ(band, GetPixel(dc, 5, y)) << y;
    EXPECT_EQ(background, GetPixel(dc, 5, 11));
    LineMarkerWidth = kDefaultMarkerWidth;
    // The bitmap has to be out of the device context before it can be deleted.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

} // namespace
