// Painting a window's text buffer, checked through GetPixel on a memory
// device context: the colours of coloured, reversed and plain runs, a colour
// code without digits, bold and underline, the scroll position's bottom
// line, normal, gap and double line spacing, tab stops in a custom window,
// the marker line, a background picture, the selection overlay, the windows
// that paint elsewhere, and the lazy re-wrap of lines coming into view.
// One test also shows a status and a channel window on the screen for a
// screenshot (see ScreenshotOfAStatusAndAChannelWindow).
#include "frame/text_painting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "dcc/dcc_standins.h"
#include "extensions/extensions_standins.h"
#include "foundation/bounded_text.h"
#include "foundation/option_vectors.h"
#include "foundation/window_lines.h"
#include "frame/colours.h"
#include "frame/frame_standins.h"
#include "frame/line_marker.h"
#include "frame/line_printer.h"
#include "frame/member_list.h"
#include "frame/window_fonts.h"
#include "irc/prefix_tables.h"
#include "tests/frame/mdi_test_frame.h"

namespace {

// A window, its text area and a memory bitmap of the window's client size
// that PaintTextWindow draws into.
class Painting : public ::testing::Test {
protected:
    void SetUp() override { Open("#paint", WT_CHANNEL, 0); }
    void TearDown() override
    {
        SelectionWindow = nullptr;
        if (memory) {
            SelectObject(memory, oldBitmap);
            DeleteObject(bitmap);
            DeleteDC(memory);
        }
    }
    void Open(const char *name, int type, int subtype)
    {
        if (memory) {
            SelectObject(memory, oldBitmap);
            DeleteObject(bitmap);
            DeleteDC(memory);
            memory = nullptr;
        }
        window = CreateTypedWindow(name, type, subtype, 0);
        ASSERT_NE(nullptr, window);
        ShowWindow(window, SW_RESTORE);
        MoveWindow(window, 0, 0, 600, 300, TRUE);
        ActiveChild = window;
        r = FindWindowRecord(window);
        ASSERT_TRUE(CreateWindowFont(r, "Liberation Mono", 12, 400, 0));
        ApplyWindowFont(r);
        r->markerMode = 0;
        GetWindowClientRect(window, &area, 1);
        HDC dc = GetDC(window);
        memory = CreateCompatibleDC(dc);
        bitmap = CreateCompatibleBitmap(dc, area.right + 20, area.bottom + 20);
        ReleaseDC(window, dc);
        oldBitmap = SelectObject(memory, bitmap);
        RECT all = {0, 0, area.right + 20, area.bottom + 20};
        HBRUSH grey = CreateSolidBrush(RGB(1, 2, 3)); // never a palette colour
        FillRect(memory, &all, grey);
        DeleteObject(grey);
    }
    // Appends one display line cut for the current text area (nothing to re-wrap).
    void Line(const std::string &text, int colour, int serial, int flag = LINE_PLAIN)
    {
        LineSerial = serial;
        PrintOptions.wrapWidth = 0;
        PrintOptions.indent = 0;
        NewWindowLine(r, text.c_str(), area.right, colour, flag);
        r->lastScrollPosition = r->scrollPosition = r->lineCount - 1;
    }
    void Paint() { PaintTextWindow(r, memory, area.left, area.top, area.right, area.bottom); }
    COLORREF At(int x, int y) const { return GetPixel(memory, x, y); }
    // The top of the display line k lines above the bottom one (no gaps).
    int TopOf(int k) const
    {
        LineMetrics m = TextLineMetrics(r);
        return area.bottom - m.step - 1 - k * m.step;
    }
    int Middle(int k) const { return TopOf(k) + TextLineMetrics(r).lineHeight / 2; }
    // Pixels of a colour in the rectangle.
    int Count(COLORREF colour, int left, int top, int right, int bottom) const
    {
        int n = 0;
        for (int y = top; y < bottom; y++)
            for (int x = left; x < right; x++)
                if (At(x, y) == colour) n++;
        return n;
    }
    int CharWidth() const
    {
        HDC dc = GetDC(window);
        HGDIOBJ old = SelectObject(dc, r->font);
        SIZE s;
        GetTextExtentPoint32A(dc, "M", 1, &s);
        SelectObject(dc, old);
        ReleaseDC(window, dc);
        return s.cx;
    }

    MdiTestFrame frame;
    HWND window = nullptr;
    WindowRecord *r = nullptr;
    RECT area = {};
    HDC memory = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ oldBitmap = nullptr;
};

const std::string kBlanks(12, ' ');

TEST_F(Painting, ColouredReversedAndPlainRuns)
{
    Line("\x03" "4,3" + kBlanks + "MMMMMMMM", 1, 1); // red on green
    Line("\x16" + kBlanks, 1, 2);                    // reverse
    Line(kBlanks + "plain", 1, 3);
    Paint();
    const int x = area.left + 4, lh = TextLineMetrics(r).lineHeight;
    // The coloured run: its background in the blanks, red glyphs after them.
    EXPECT_EQ(Palette[3], At(x, Middle(2)));
    EXPECT_GT(Count(Palette[4], x, TopOf(2), area.right, TopOf(2) + lh), 0);
    // Reverse: the scheme background colour on the normal-text colour.
    EXPECT_EQ(PaletteColour(NormalColour), At(x, Middle(1)));
    // Plain: the scheme background, and black glyphs.
    EXPECT_EQ(PaletteColour(BackgroundColour), At(x, Middle(0)));
    EXPECT_GT(Count(PaletteColour(NormalColour), x, TopOf(0), area.right, TopOf(0) + lh), 0);
    // The two-pixel margin and the rest of each line are background.
    EXPECT_EQ(PaletteColour(BackgroundColour), At(area.left, Middle(2)));
    EXPECT_EQ(PaletteColour(BackgroundColour), At(area.right - 1, Middle(1)));
    // Nothing outside the text area was touched; inside it nothing is stale.
    EXPECT_EQ(RGB(1, 2, 3), At(area.right + 5, Middle(0)));
    EXPECT_EQ(0, Count(RGB(1, 2, 3), area.left, 0, area.right, area.bottom));
}

TEST_F(Painting, AColourCodeWithoutDigitsGoesBackToTheLineColour)
{
    // Printed in colour 4: after the bare code the text is red on the
    // scheme background, not the scheme's normal colour.
    Line("\x03" "2,3    \x03" "MMMMMMMMMMMMMMMMMMMM", 4, 1);
    Paint();
    const int cw = CharWidth(), lh = TextLineMetrics(r).lineHeight;
    const int after = area.left + 2 + 5 * cw;
    EXPECT_EQ(Palette[3], At(area.left + 4, Middle(0)));
    EXPECT_EQ(0, Count(Palette[3], after, TopOf(0), area.right, TopOf(0) + lh));
    EXPECT_GT(Count(Palette[4], after, TopOf(0), area.right, TopOf(0) + lh), 0);
    EXPECT_EQ(0, Count(PaletteColour(NormalColour), after, TopOf(0), area.right, TopOf(0) + lh));
}

TEST_F(Painting, BoldIsHeavierAndUnderlineDrawsUnderBlanks)
{
    const std::string ms(10, 'M');
    Line("\x02" + ms + "\x02", 1, 1);
    Line(ms, 1, 2);
    Line("\x1F" + kBlanks + "\x1F", 1, 3);
    Line(kBlanks, 1, 4);
    Paint();
    const int lh = TextLineMetrics(r).lineHeight;
    const COLORREF black = PaletteColour(NormalColour);
    auto inLine = [&](int k) { return Count(black, area.left, TopOf(k), area.right, TopOf(k) + lh); };
    EXPECT_GT(inLine(3), inLine(2)); // bold
    EXPECT_GT(inLine(1), 0);         // underlined blanks
    EXPECT_EQ(0, inLine(0));
}

TEST_F(Painting, AViewScrolledBackByFiveShowsTheSixthNewestLineAtTheBottom)
{
    for (int i = 0; i < 12; i++) {
        char text[40];
        FormatText(text, sizeof text, "\x03%d,%d%s", 2 + i, 2 + i, kBlanks.c_str());
        Line(text, 1, i + 1);
    }
    r->scrollPosition = r->lastScrollPosition - 5;
    Paint();
    EXPECT_EQ(Palette[2 + 6], At(area.left + 4, Middle(0))); // line 6 of 0..11
    EXPECT_EQ(Palette[2 + 5], At(area.left + 4, Middle(1)));
}

TEST_F(Painting, LineSpacingGapOnlyBetweenLogicalLines)
{
    // Black bars: two pieces of one logical line (the second goes on in
    // reverse), then another line.
    Line("\x16" + kBlanks, 1, 7);
    Line(kBlanks, 1, 7);
    Line("\x16" + kBlanks, 1, 8);
    const int x = area.left + 4;
    const COLORREF black = PaletteColour(NormalColour), white = PaletteColour(BackgroundColour);
    // Rows of the bars, counted from the bottom line's top upwards.
    auto column = [&](int from, int to) {
        std::string s;
        for (int y = from; y < to; y++) s += At(x, y) == black ? 'B' : At(x, y) == white ? '.' : '?';
        return s;
    };

    r->lineSpacing = 3;
    Paint();
    LineMetrics m = TextLineMetrics(r);
    int L = m.lineHeight, gap = L / 3;
    ASSERT_EQ(gap, m.gap);
    int cTop = area.bottom - L - 1, bTop = cTop - gap - L, aTop = bTop - L;
    EXPECT_EQ(std::string(2 * L, 'B') + std::string(gap, '.') + std::string(L, 'B'), column(aTop, cTop + L));
    EXPECT_EQ(white, At(x, aTop - 1));

    // Double spacing: a step of 2L - 1 with L - 1 rows of background.
    r->lineSpacing = 1;
    Paint();
    m = TextLineMetrics(r);
    ASSERT_EQ(2 * L - 1, m.step);
    cTop = area.bottom - m.step - 1;
    bTop = cTop - m.step;
    EXPECT_EQ(std::string(L, 'B') + std::string(L - 1, '.') + std::string(L, 'B'), column(bTop, cTop + L));

    // The global option: mode 2 follows it.
    r->lineSpacing = 2;
    OptionSetting(OPT_LINE_SPACING) = 2;
    EXPECT_EQ(gap, TextLineMetrics(r).gap);
    OptionSetting(OPT_LINE_SPACING) = 0;
    EXPECT_EQ(0, TextLineMetrics(r).gap);
    EXPECT_EQ(L, TextLineMetrics(r).step);
}

TEST_F(Painting, TwoTabsInACustomWindowReachTheSecondTabStop)
{
    ResetCustomWindowRequest();
    CustomWindowRequest.inputLines = 1;
    CustomWindowRequest.scrollBar = 1;
    Open("@tabs", WT_CUSTOM, WS_CUSTOM_TEXT);
    for (int i = 0; i < 50; i++) r->tabStops[i] = 8 * (i + 1);
    Line("\t\t\x16" + kBlanks, 1, 1);
    Paint();
    const int start = area.left + 2;
    int second = NextTabStop(r, start, NextTabStop(r, start, start));
    EXPECT_EQ(start + 16 * r->charUnit, second);
    EXPECT_EQ(PaletteColour(BackgroundColour), At(second - 2, Middle(0)));
    EXPECT_EQ(PaletteColour(NormalColour), At(second + 1, Middle(0)));
    // In other windows a tab is an ordinary character.
}

TEST_F(Painting, TheMarkerLineIsABandAndIsSeenWhenDrawn)
{
    Line("before", 1, 1);
    Line(kMarkerLineText, 1, 200, LINE_MARKER);
    Line("after", 1, 2);
    r->markerLine = r->lineList->next;
    r->markerSeen = 0;
    LineMarkerColour = 4;
    Paint();
    int centre = TopOf(1) + TextLineMetrics(r).lineHeight / 2;
    EXPECT_EQ(Palette[4], At(area.left + 1, centre));
    EXPECT_EQ(Palette[4], At(area.right - 2, centre));
    EXPECT_EQ(1, r->markerSeen);

    // Not seen while the user is not looking at the window.
    r->markerSeen = 0;
    ActiveChild = nullptr;
    Paint();
    EXPECT_EQ(0, r->markerSeen);
}

TEST_F(Painting, ABackgroundPictureShowsThroughText)
{
    HDC dc = GetDC(window);
    HBITMAP picture = CreateCompatibleBitmap(dc, area.right, area.bottom);
    HDC pdc = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(pdc, picture);
    RECT all = {0, 0, area.right, area.bottom};
    HBRUSH yellow = CreateSolidBrush(Palette[8]);
    FillRect(pdc, &all, yellow);
    DeleteObject(yellow);
    SelectObject(pdc, old);
    DeleteDC(pdc);
    ReleaseDC(window, dc);
    r->backgroundBitmap = picture;

    Line(kBlanks + "text", 1, 1);
    Line("\x16" + kBlanks, 1, 2);
    Paint();
    r->backgroundBitmap = nullptr;
    DeleteObject(picture);
    EXPECT_EQ(Palette[8], At(area.left + 4, Middle(1)));            // plain text is transparent
    EXPECT_EQ(PaletteColour(NormalColour), At(area.left + 4, Middle(0))); // a reversed run is not
    EXPECT_EQ(Palette[8], At(area.left + 4, 2));                     // above the lines
}

TEST_F(Painting, TheSelectionIsDrawnOverTheLines)
{
    Line("selected text", 1, 1);
    SelectionWindow = window;
    int before = StandinSelectionDraws;
    Paint();
    EXPECT_EQ(before + 2, StandinSelectionDraws);
    EXPECT_EQ(PaletteColour(BackgroundColour), At(area.left + 1, Middle(0)));
}

TEST_F(Painting, WindowsThatPaintElsewhereOrNotNow)
{
    int updates = StandinDccWindowUpdates;
    WindowRecord transfer = *r;
    transfer.type = WT_TRANSFER;
    transfer.subtype = WS_SEND;
    PaintTextWindow(&transfer, memory, 0, 0, 100, 100);
    transfer.subtype = WS_RECEIVE;
    PaintTextWindow(&transfer, memory, 0, 0, 100, 100);
    EXPECT_EQ(updates + 2, StandinDccWindowUpdates);

    int repaints = StandinPictureRepaints;
    WindowRecord picture = *r;
    picture.type = WT_CUSTOM;
    picture.pictureFlag = 1;
    PaintTextWindow(&picture, memory, 0, 0, 100, 100);
    EXPECT_EQ(repaints + 1, StandinPictureRepaints);

    // A channel-list window, a painting already running and a minimised
    // window draw nothing.
    Line("text", 1, 1);
    WindowRecord list = *r;
    list.type = WT_CHANNEL_LIST;
    PaintTextWindow(&list, memory, area.left, 0, area.right, area.bottom);
    PaintingFlag = 1;
    Paint();
    PaintingFlag = 0;
    ShowWindow(window, SW_MINIMIZE);
    Paint();
    EXPECT_EQ(RGB(1, 2, 3), At(area.left + 4, Middle(0)));
    ShowWindow(window, SW_RESTORE);
    Paint();
    EXPECT_EQ(PaletteColour(BackgroundColour), At(area.left + 4, Middle(0)));
}

TEST_F(Painting, OnlyLinesComingIntoViewAreRewrapped)
{
    std::string longText;
    for (int i = 0; i < 40; i++) longText += "word" + std::to_string(i) + " ";
    for (int i = 0; i < 20; i++) {
        PrintOptions.wrapWidth = 0;
        PrintOptions.indent = 2;
        AddWindowLine(window, longText.c_str(), 1);
    }
    int oldRight = area.right;
    int oldestSerial = r->lineList->words1[LINE_SERIAL];
    int newestSerial = r->lineList->prev->words1[LINE_SERIAL];
    auto piecesOf = [&](int serial) {
        int n = 0;
        for (StringListNode *p = r->lineList; p; p = p->next) n += p->words1[LINE_SERIAL] == serial;
        return n;
    };
    int before = piecesOf(newestSerial);
    MoveWindow(window, 0, 0, 400, 300, TRUE);
    GetWindowClientRect(window, &area, 1);
    Paint();
    EXPECT_GT(piecesOf(newestSerial), before);
    EXPECT_EQ(area.right, r->lineList->prev->words1[LINE_RIGHT_EDGE]);
    EXPECT_EQ(oldRight, r->lineList->words1[LINE_RIGHT_EDGE]); // still above the view
    EXPECT_EQ(before, piecesOf(oldestSerial));
    EXPECT_EQ(r->lineCount - 1, r->lastScrollPosition);
    EXPECT_EQ(r->lastScrollPosition, r->scrollPosition); // the view stayed at the end
}

// Shows a status window and a channel window with coloured, wrapped lines
// and a member list. With PAINTING_SCREENSHOT_SECONDS set the windows stay
// up that long (for `import -window root` on the test display).
TEST(PaintingScreenshot, StatusAndChannelWindows)
{
    MdiTestFrame frame;
    ResetServerAnnouncements();
    HWND status = CreateTypedWindow("Status", WT_STATUS, 0, 0);
    HWND channel = CreateTypedWindow("#colours", WT_CHANNEL, 0, 0);
    ASSERT_TRUE(status && channel);
    WindowRecord *s = FindWindowRecord(status), *c = FindWindowRecord(channel);
    for (WindowRecord *w : {s, c}) {
        CreateWindowFont(w, "Liberation Mono", 12, 400, 0);
        ApplyWindowFont(w);
        w->markerMode = 0;
    }
    ShowWindow(status, SW_RESTORE);
    MoveWindow(status, 0, 0, 430, 330, TRUE);
    ShowWindow(channel, SW_RESTORE);
    MoveWindow(channel, 440, 0, 450, 330, TRUE);
    const char *lines[] = {
        "*** Connecting to irc.example.net (6667)",
        "\x03" "3Welcome to the \x02" "example\x02 network, a line long enough to wrap onto a second row",
        "\x03" "4,8 red on yellow \x03 back to the line colour \x16 reverse \x16 \x1Funderlined\x1F",
        "\x03" "12Blue, \x03" "9green, \x03" "13pink, \x03" "7orange\x0F and plain again",
    };
    for (const char *text : lines) {
        PrintOptions.wrapWidth = 0;
        PrintOptions.indent = 2;
        PrintLine(status, text, 1);
    }
    const char *talk[] = {
        "<\x03" "4alice\x03> hello everyone, this channel shows wrapped lines in colour",
        "<\x03" "12bob\x03> \x02" "bold\x02, \x1Funderline\x1F and \x16reverse\x16 in one line",
        "* carol waves \x03" "6,15 purple on light grey \x0F",
        "<dave> a long line that goes on and on so that the narrow channel window has to wrap it "
        "into several pieces with an indent",
    };
    for (const char *text : talk) {
        PrintOptions.wrapWidth = 0;
        PrintOptions.indent = 2;
        PrintLine(channel, text, 1);
    }
    UpdateChannelMember("alice", c, MEMBER_CHANGE, 1 | 4);
    UpdateChannelMember("bob", c, MEMBER_CHANGE, 1 | 2);
    UpdateChannelMember("carol", c, MEMBER_CHANGE, 1);
    UpdateChannelMember("dave", c, MEMBER_CHANGE, 1);
    UpdateChannelMember("Eve", c, MEMBER_CHANGE, 1 | 2);
    InvalidateRect(status, nullptr, TRUE);
    InvalidateRect(channel, nullptr, TRUE);
    UpdateWindow(status);
    UpdateWindow(channel);
    PumpMessages();

    // On the screen: the channel's coloured background run.
    HDC screen = GetDC(channel);
    RECT area;
    GetWindowClientRect(channel, &area, 0);
    int found = 0;
    for (int y = 0; y < area.bottom && !found; y++)
        for (int x = area.left; x < area.right && !found; x += 2)
            found = GetPixel(screen, x, y) == Palette[15];
    ReleaseDC(channel, screen);
    EXPECT_TRUE(found);

    const char *wait = getenv("PAINTING_SCREENSHOT_SECONDS");
    if (wait) {
        DWORD end = GetTickCount() + 1000u * (DWORD)atoi(wait);
        while (GetTickCount() < end) {
            PumpMessages();
            Sleep(50);
        }
    }
}

} // namespace
