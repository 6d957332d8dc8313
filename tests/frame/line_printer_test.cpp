// The line printer on real windows: what a print leaves in the buffer
// (pieces, serials, indent and flag words, colours, time stamps), pixel
// wrapping with the pinned default font, the cut at 949, separators around
// status-window lines and their dedupe, redirection of windows without
// text, the buffer limit, the one-shot options and the dropped nested
// print, activity levels and the log line.
#include "frame/line_printer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "chrome/chrome_standins.h"
#include "foundation/bounded_text.h"
#include "foundation/general_settings.h"
#include "foundation/option_vectors.h"
#include "foundation/window_lines.h"
#include "frame/colours.h"
#include "frame/frame_standins.h"
#include "frame/highlight_rules.h"
#include "frame/window_fonts.h"
#include "script/script_standins.h"
#include "tests/frame/mdi_test_frame.h"
#include "tests/frame/window_buffer.h"

namespace {

class Printer : public ::testing::Test {
protected:
    void SetUp() override
    {
        SeparatorText[0] = 0;
        TimeStampFormat[0] = 0;
        ResetPrintOptions();
        MessageContextFlag = 0;
        HighlightSenderNick[0] = 0;
        FreeHighlightRules();
        status = CreateTypedWindow("Status", WT_STATUS, 0, 0);
        channel = CreateTypedWindow("#test", WT_CHANNEL, 0, 0);
        ASSERT_NE(nullptr, status);
        ASSERT_NE(nullptr, channel);
        chan = FindWindowRecord(channel);
        chan->timeStampMode = 0;
        // No last-read marker lines between the printed ones here.
        chan->markerMode = 2;
        FindWindowRecord(status)->markerMode = 2;
    }
    void TearDown() override
    {
        FreeHighlightRules();
        StandinEvaluateScriptText = nullptr;
        SeparatorText[0] = 0;
        PrintedLineCounting = 0;
    }
    std::vector<StringListNode *> Lines(HWND w)
    {
        std::vector<StringListNode *> out;
        for (StringListNode *p = FindWindowRecord(w)->lineList; p; p = p->next) out.push_back(p);
        return out;
    }
    MdiTestFrame frame;
    HWND status = nullptr, channel = nullptr;
    WindowRecord *chan = nullptr;
};

TEST_F(Printer, BufferLeftByATableOfPrints)
{
    struct Case {
        const char *name;
        std::string text;
        int wrap, indent, colour;
        std::vector<size_t> lengths; // of the pieces
        int indentWord;              // word 2 of the continuation pieces
        int wrapWord;                // word 1 of every piece
    } cases[] = {
        {"defaults: 85 columns", "short line", kDefaultWrapWidth, 0, 4, {10}, 0, 85},
        {"200 characters, indent 2", std::string(200, 'a'), 85, 2, 5, {86, 86, 32}, 2, 85},
        {"indent 30 is stored as 25", std::string(120, 'b'), 85, 30, 3, {86, 25 + 34}, 25, 85},
        {"break at the blank", std::string(70, 'c') + " " + std::string(49, 'd'), 85, 0, 1, {71, 49}, 0, 85},
        {"a line of control codes", "\x02\x03\x1f\x16\x0f", 85, 0, 2, {5}, 0, 85},
        {"unterminated colour code", "abc\x03", 85, 0, 2, {4}, 0, 85},
    };
    for (const Case &c : cases) {
        int before = chan->lineCount;
        PrintOptions.wrapWidth = c.wrap;
        PrintOptions.indent = c.indent;
        PrintLine(channel, c.text.c_str(), c.colour);
        std::vector<StringListNode *> lines = Lines(channel);
        ASSERT_EQ(before + (int)c.lengths.size(), chan->lineCount) << c.name;
        ASSERT_EQ((size_t)chan->lineCount, lines.size()) << c.name;
        int serial = lines[before]->words1[LINE_SERIAL];
        EXPECT_EQ(LineSerial, serial) << c.name;
        for (size_t i = 0; i < c.lengths.size(); ++i) {
            StringListNode *p = lines[before + i];
            EXPECT_EQ(c.lengths[i], strlen(p->text)) << c.name << " piece " << i;
            EXPECT_EQ(serial, p->words1[LINE_SERIAL]) << c.name;
            EXPECT_EQ(c.colour, p->value) << c.name;
            EXPECT_EQ(c.wrapWord, p->words1[LINE_WRAP_WIDTH]) << c.name;
            EXPECT_EQ(LINE_PLAIN, WindowLineFlagOf(p)) << c.name;
            EXPECT_EQ(chan->charUnit, p->words1[LINE_CHAR_UNIT]) << c.name;
            EXPECT_EQ(chan->textArea.right, p->words1[LINE_RIGHT_EDGE]) << c.name;
            if (i > 0) {
                EXPECT_EQ(c.indentWord, p->words1[LINE_INDENT]) << c.name;
            }
            EXPECT_EQ(nullptr, p->extra);
        }
        EXPECT_EQ(c.text, NewestLine(channel)) << c.name;
    }
}

TEST_F(Printer, SerialsWrapAndNegativeWrapGivesEachPieceItsOwn)
{
    LineSerial = 8999;
    PrintLine(channel, "nine thousand", 1);
    EXPECT_EQ(9000, chan->lineList->prev->words1[LINE_SERIAL]);
    PrintLine(channel, "one", 1);
    EXPECT_EQ(1, chan->lineList->prev->words1[LINE_SERIAL]);

    PrintOptions.wrapWidth = -1;
    int before = chan->lineCount;
    PrintLine(channel, std::string(600, 'n').c_str(), 1);
    std::vector<StringListNode *> lines = Lines(channel);
    ASSERT_GT(lines.size() - before, 1u);
    for (size_t i = before + 1; i < lines.size(); ++i)
        EXPECT_NE(lines[i - 1]->words1[LINE_SERIAL], lines[i]->words1[LINE_SERIAL]);
    EXPECT_EQ(0, lines.back()->words1[LINE_WRAP_WIDTH]); // negative is stored as 0
}

TEST_F(Printer, PixelWrappingWithThePinnedDefaultFont)
{
    HDC dc = GetDC(channel);
    HGDIOBJ old = SelectObject(dc, chan->font);
    char face[64] = "";
    GetTextFaceA(dc, sizeof face, face);
    SIZE one;
    GetTextExtentPoint32A(dc, "a", 1, &one);
    SelectObject(dc, old);
    ReleaseDC(channel, dc);
    ASSERT_TRUE(std::string(face) == "Liberation Mono" || std::string(face) == kDefaultFontFace) << face;
    ASSERT_GT(one.cx, 0);

    // A text area of exactly 30 character cells after the 2-pixel margin.
    chan->textArea.right = chan->textArea.left + 2 + 30 * one.cx;
    PrintOptions.wrapWidth = 0;
    PrintOptions.indent = 2;
    int before = chan->lineCount;
    PrintLine(channel, std::string(70, 'a').c_str(), 1);
    std::vector<StringListNode *> lines = Lines(channel);
    ASSERT_EQ(before + 3u, lines.size());
    EXPECT_EQ(30u, strlen(lines[before]->text));
    EXPECT_EQ(30u, strlen(lines[before + 1]->text)); // two blanks and 28 of the text
    EXPECT_EQ(2u + 12u, strlen(lines[before + 2]->text));
    EXPECT_EQ(0, lines[before]->words1[LINE_WRAP_WIDTH]);
    EXPECT_EQ(chan->textArea.right, lines[before]->words1[LINE_RIGHT_EDGE]);

    // A word that does not fit moves to the next piece whole.
    before = chan->lineCount;
    PrintOptions.wrapWidth = 0;
    PrintLine(channel, (std::string(25, 'x') + " " + std::string(10, 'y')).c_str(), 1);
    lines = Lines(channel);
    ASSERT_EQ(before + 2u, lines.size());
    EXPECT_EQ(std::string(25, 'x') + " ", lines[before]->text);
    EXPECT_EQ(std::string(10, 'y'), lines[before + 1]->text);
}

TEST_F(Printer, ALongTextIsCutAt949InTheCallersBuffer)
{
    char text[1001];
    memset(text, 'L', 1000);
    text[1000] = 0;
    PrintLine(channel, text, 1);
    EXPECT_EQ(949u, strlen(text));
    EXPECT_EQ(std::string(949, 'L'), NewestLine(channel));
    // The const form stores the same and leaves a constant text alone.
    std::string constant(1000, 'K');
    PrintLine(channel, constant.c_str(), 1);
    EXPECT_EQ(std::string(949, 'K'), NewestLine(channel));
    EXPECT_EQ(1000u, constant.size());
}

TEST_F(Printer, TimeStampsStartTheFirstPieceOnly)
{
    chan->timeStampMode = 1;
    PrintOptions.timeStamp = 1;
    PrintOptions.indent = 2;
    int before = chan->lineCount;
    PrintLine(channel, std::string(150, 't').c_str(), 1);
    std::vector<StringListNode *> lines = Lines(channel);
    ASSERT_EQ(before + 2u, lines.size());
    EXPECT_EQ('[', lines[before]->text[0]);
    EXPECT_EQ(LINE_TIME_STAMPED, WindowLineFlagOf(lines[before]));
    EXPECT_EQ(LINE_PLAIN, WindowLineFlagOf(lines[before + 1]));
    const char *afterStamp = strstr(lines[before]->text, "] ");
    ASSERT_NE(nullptr, afterStamp);
    EXPECT_EQ('t', afterStamp[2]);

    // Mode 2 follows the global option; without the one-shot option nothing.
    chan->timeStampMode = 2;
    OptionSetting(OPT_TIME_STAMP_MODE2) = 0;
    PrintOptions.timeStamp = 1;
    PrintLine(channel, "plain", 1);
    EXPECT_EQ("plain", NewestLine(channel));
    chan->timeStampMode = 1;
    PrintLine(channel, "no option", 1); // the options were reset
    EXPECT_EQ("no option", NewestLine(channel));

    // A long stamp format is safe and loses nothing of the text.
    CopyText(TimeStampFormat, "mmmm mmmm mmmm dddd dddd dddd zzz zzz zzz yyyy yyy");
    PrintOptions.timeStamp = 1;
    std::string text(949, 'q');
    PrintLine(channel, text.c_str(), 1);
    std::string joined = NewestLine(channel);
    ASSERT_GE(joined.size(), text.size());
    EXPECT_EQ(text, joined.substr(joined.size() - text.size()));
    StringListNode *first = chan->lineList->prev;
    while (first != chan->lineList && first->prev->words1[LINE_SERIAL] == first->words1[LINE_SERIAL])
        first = first->prev;
    EXPECT_EQ(LINE_TIME_STAMPED, WindowLineFlagOf(first));
}

TEST_F(Printer, StatusLinesAreFramedBySeparatorsOnce)
{
    CopyText(SeparatorText, "-----");
    PrintLine(status, "abc", 2);
    EXPECT_EQ((std::vector<std::string>{"-----", "abc", "-----"}), BufferPieces(status));
    PrintLine(status, "def", 2);
    EXPECT_EQ((std::vector<std::string>{"-----", "abc", "-----", "def", "-----"}), BufferPieces(status));
    EXPECT_EQ(InfoColour, FindWindowRecord(status)->lineList->prev->value);
    // The separator text itself after a separator adds nothing.
    PrintLine(status, "-----", 2);
    PrintLine(channel, "x", 1);
    AddWindowLine(channel, "-----", 1);
    AddWindowLine(channel, "-----", 1);
    EXPECT_EQ((std::vector<std::string>{"x", "-----"}), BufferPieces(channel));
    EXPECT_EQ(5u, BufferPieces(status).size());
    // Other windows are not framed.
    PrintLine(channel, "y", 1);
    EXPECT_EQ("y", BufferPieces(channel).back());
    // An empty print adds nothing, not even separators.
    PrintLine(status, "", 2);
    EXPECT_EQ(5u, BufferPieces(status).size());
}

TEST_F(Printer, WindowsWithoutTextPrintIntoTheStatusWindow)
{
    CopyText(SeparatorText, "==");
    HWND list = CreateTypedWindow("list", WT_CHANNEL_LIST, 0, 0);
    ASSERT_NE(nullptr, list);
    PrintLine(list, "from the list", 3);
    EXPECT_EQ(nullptr, FindWindowRecord(list)->lineList);
    EXPECT_EQ((std::vector<std::string>{"==", "from the list", "=="}), BufferPieces(status));
    ResetCustomWindowRequest();
    CustomWindowRequest.listKind = 1;
    HWND custom = CreateTypedWindow("@list", WT_CUSTOM, WS_CUSTOM_LIST, 0);
    ASSERT_NE(nullptr, custom);
    AddWindowLine(custom, "from the custom list", 3);
    EXPECT_EQ("from the custom list", NewestLine(status));
    // A window without a record prints nothing.
    PrintLine(MainWindow, "lost", 1);
    EXPECT_EQ("from the custom list", NewestLine(status));
}

TEST_F(Printer, TheBufferKeepsItsLimitOnlyWhileTheViewIsAtTheEnd)
{
    OptionSetting(OPT_BUFFER_LINES) = 50;
    for (int i = 0; i < 230; ++i) PrintLine(channel, ("line " + std::to_string(i)).c_str(), 1);
    EXPECT_EQ(200, chan->lineCount); // a limit below 200 acts as 200
    EXPECT_EQ(200, OptionSetting(OPT_BUFFER_LINES));
    EXPECT_EQ(200, ListCount(chan->lineList));
    EXPECT_STREQ("line 30", chan->lineList->text);

    chan->scrollPosition = chan->lastScrollPosition - 5; // scrolled back
    for (int i = 0; i < 10; ++i) PrintLine(channel, "while scrolled back", 1);
    EXPECT_EQ(210, chan->lineCount);
    EXPECT_EQ(chan->lastScrollPosition - 15, chan->scrollPosition); // the view stays put

    chan->scrollPosition = chan->lastScrollPosition; // back at the end
    PrintLine(channel, "at the end", 1);
    EXPECT_EQ(200, chan->lineCount);
    EXPECT_EQ(200, ListCount(chan->lineList));
    EXPECT_EQ(chan->lastScrollPosition, chan->scrollPosition);
}

// A pattern evaluation that prints (and changes the options) while the
// printer runs.
int gNestedCalls = 0;
int NestedPrint(HWND window, char *text, const char *, const char *, int, ScriptFileRecord *)
{
    ++gNestedCalls;
    PrintOptions.indent = 7;
    PrintLine(window, "nested", 1);
    AddWindowLine(window, "nested too", 1);
    CopyText(text, kValueBuffer, "nothing");
    return 1;
}

TEST_F(Printer, OneShotOptionsAreResetByEveryPrintAndNestedPrintsAreDropped)
{
    PrintOptions = {0, 2, 1, 1, 1, 1, 0};
    PrintLine(channel, "uses them", 1);
    EXPECT_EQ(kDefaultWrapWidth, PrintOptions.wrapWidth);
    EXPECT_EQ(0, PrintOptions.indent);
    EXPECT_EQ(0, PrintOptions.beepMode);
    EXPECT_EQ(0, PrintOptions.highlight);
    EXPECT_EQ(0, PrintOptions.timeStamp);
    EXPECT_EQ(0, PrintOptions.alert);
    EXPECT_EQ(1, PrintOptions.activity);
    // A print that prints nothing resets them too.
    PrintOptions.indent = 9;
    PrintLine(channel, "", 1);
    EXPECT_EQ(0, PrintOptions.indent);
    PrintOptions.indent = 9;
    PrintLine(nullptr, "no window", 1);
    EXPECT_EQ(0, PrintOptions.indent);

    // Inside the highlight matcher: the nested prints add nothing and the
    // outer line keeps its own options.
    OptionSetting(OPT_HIGHLIGHT_ON) = 1;
    ParseHighlightRule("0,0,1,0,,,$evaluated");
    StandinEvaluateScriptText = NestedPrint;
    gNestedCalls = 0;
    PrintOptions.wrapWidth = 20;
    PrintOptions.indent = 3;
    PrintOptions.highlight = 1;
    int before = chan->lineCount;
    PrintLine(channel, std::string(30, 'o').c_str(), 1);
    EXPECT_EQ(1, gNestedCalls);
    std::vector<StringListNode *> lines = Lines(channel);
    ASSERT_EQ(before + 2u, lines.size());
    EXPECT_EQ(20, lines[before]->words1[LINE_WRAP_WIDTH]);
    EXPECT_EQ(3, lines[before + 1]->words1[LINE_INDENT]);
    EXPECT_EQ(std::string(30, 'o'), NewestLine(channel));
    EXPECT_EQ(0, PrintBusy);
}

TEST_F(Printer, HighlightsRecolourAndRaiseTheActivityLevel)
{
    HWND other = CreateTypedWindow("#other", WT_CHANNEL, 0, 0);
    ASSERT_NE(nullptr, other);
    ActiveChild = other; // the channel is shown but not the active one
    chan->activityLevel = 0;
    OptionSetting(OPT_HIGHLIGHT_ON) = 1;
    ParseHighlightRule("13,1,1,0,,watch out,alarm");
    StandinAlertCalls = 0;

    PrintLine(channel, "plain text", 1);
    EXPECT_EQ(3, chan->activityLevel); // other text
    MessageContextFlag = 1;
    PrintLine(channel, "<bob> a message", 1);
    EXPECT_EQ(1, chan->activityLevel); // 3 -> 1
    PrintOptions.highlight = 1;
    PrintLine(channel, "<bob> the alarm rings", 1);
    MessageContextFlag = 0;
    EXPECT_EQ(2, chan->activityLevel); // 1 -> 2
    EXPECT_EQ(12, chan->lineList->prev->value); // the rule's colour 13 - 1
    EXPECT_EQ(1, StandinAlertCalls);
    EXPECT_EQ(channel, StandinAlertWindow);
    PrintLine(channel, "plain again", 1);
    EXPECT_EQ(2, chan->activityLevel); // never lowered from 2
    EXPECT_EQ(1, chan->lineList->prev->value);
    // Without the activity option nothing is marked.
    chan->activityLevel = 0;
    PrintOptions.activity = 0;
    PrintLine(channel, "quiet", 1);
    EXPECT_EQ(0, chan->activityLevel);
}

TEST_F(Printer, LogLinesCountersAndTheDefaultAlert)
{
    CopyText(chan->logPath, "c:\\logs\\test.log");
    OptionSetting(OPT_STRIP_PRINTED) = 1;
    StandinLogCalls = 0;
    PrintOptions.indent = 2;
    PrintLine(channel, ("\x02" "bold\x02 " + std::string(200, 'w')).c_str(), 1);
    EXPECT_EQ(1, StandinLogCalls); // one log line for the logical line
    EXPECT_EQ("bold " + std::string(200, 'w'), std::string(StandinLogLastText));
    EXPECT_EQ(0, StandinLogLastFlag);
    chan->logPath[0] = 0;

    PrintedLineCount = 0;
    PrintedLineCounting = 1;
    PrintLine(channel, std::string(200, 'c').c_str(), 1); // three pieces
    EXPECT_EQ(3, PrintedLineCount);
    PrintedLineCounting = 0;
    PrintLine(channel, "not counted", 1);
    EXPECT_EQ(3, PrintedLineCount);

    StandinAlertCalls = 0;
    chan->alertFlag = 1;
    PrintOptions.alert = 1;
    PrintLine(channel, "alert me", 1);
    EXPECT_EQ(1, StandinAlertCalls);
    EXPECT_EQ(nullptr, StandinAlertRule);
    chan->backgroundFlag = 1; // created in the background: no alert
    PrintOptions.alert = 1;
    PrintLine(channel, "not now", 1);
    EXPECT_EQ(1, StandinAlertCalls);
}

TEST(ParseColourCode, DigitsCommaAndDefaults)
{
    struct Case {
        const char *text;
        int count, foreground, background; // background 77: left as it was
    } cases[] = {
        {"\x03" "12,5text", 4, 12, 5},
        {"\x03" "99", 2, 7, 77},       // the default foreground
        {"\x03" "4,a", 1, 4, 77},      // the comma belongs to the text
        {"\x03" "a", 0, 7, 8},         // no digit: both defaults
        {"\x03", 0, 7, 8},             // the code ends the text
        {"\x03" "123", 2, 12, 77},     // at most two digits
        {"\x03" "20", 2, 4, 77},       // modulo the palette
        {"\x03" "5,99", 4, 5, 8},      // the default background
        {"\x03" "05,03x", 5, 5, 3},
        {"\x03" "1,234", 4, 1, 7},     // 23 modulo 16
    };
    for (const Case &c : cases) {
        int fg = -1, bg = 77;
        EXPECT_EQ(c.count, ParseColourCode(c.text, &fg, &bg, 7, 8)) << c.text + 1;
        EXPECT_EQ(c.foreground, fg) << c.text + 1;
        EXPECT_EQ(c.background, bg) << c.text + 1;
    }
}

TEST(NextTabStop, WalksTheStopsAndAlwaysAdvances)
{
    WindowRecord r = {};
    r.charUnit = 10;
    for (int i = 0; i < 50; ++i) r.tabStops[i] = 8 * (i + 1);
    EXPECT_EQ(82, NextTabStop(&r, 2, 2));
    EXPECT_EQ(162, NextTabStop(&r, 2, 82));
    // Fifty equal stops would never advance: each counts one unit.
    for (int i = 0; i < 50; ++i) r.tabStops[i] = 0;
    EXPECT_EQ(12, NextTabStop(&r, 2, 5));
    EXPECT_EQ(5002, NextTabStop(&r, 2, 4995));
}

} // namespace
