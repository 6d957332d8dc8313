// The colour scheme's stored form (the older 24-value layout, empty pieces,
// out-of-range numbers), item lookup by name, and the palette section that
// only keeps colours differing from the defaults.
#include "frame/colours.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/bounded_text.h"
#include "foundation/program_paths.h"
#include "foundation/settings_schema.h"
#include "foundation/settings_store.h"
#include "tests/support/temp_folder.h"

namespace {

// Drives the colour code through its globals: a stored text is applied or a palette entry set,
// then ColourScheme, Palette and the cached colour variables are read back. Those globals outlive
// a test, so a test applies a value or loads the defaults before it reads them. Tests that touch
// the settings file use a fixture that points SettingsPath into a temporary folder. Joined builds
// long values: Joined(12, 1) gives 1 to 10 and then 1,2.
std::string Joined(int count, int value)
{
    std::string s;
    for (int i = 0; i < count; i++) s += (i ? "," : "") + std::to_string(value + i % 10);
    return s;
}

TEST(ColourScheme, DefaultsAndStoredForm)
{
    SetDefaultColourScheme();
    char value[200];
    FormatColourSchemeValue(value, sizeof value);
    // One value per slot, from slot 0 to 25. Later tests lean on these defaults: slot 1 is 6, slot
    // 3 is 5, slot 6 is 3 and slot 25 is 15.
    EXPECT_STREQ("0,6,4,5,2,3,3,3,3,3,3,1,5,7,6,1,3,2,3,5,1,0,1,0,1,15", value);
    ApplyColourSchemeValue(value);
    char again[200];
    EXPECT_STREQ(value, FormatColourSchemeValue(again, sizeof again));
}

TEST(ColourScheme, OlderLayoutOf24MovesTheLastFour)
{
    // 24 pieces: slots 0-19 in order, then the values for 21-24.
    ApplyColourSchemeValue("1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,9,10,11,12");
    EXPECT_EQ(1, ColourScheme[20].colour);
    EXPECT_EQ(9, ColourScheme[21].colour);
    EXPECT_EQ(10, ColourScheme[22].colour);
    EXPECT_EQ(11, ColourScheme[23].colour);
    EXPECT_EQ(12, ColourScheme[24].colour);
    EXPECT_EQ(15, ColourScheme[25].colour); // keeps its default

    // 25 pieces fill slots 0-24 in order.
    ApplyColourSchemeValue("2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,9,10,11,12,13");
    // With one piece more than 24 nothing is moved: the 21st piece, 9, lands in slot 20, where the
    // older layout put it in 21.
    EXPECT_EQ(9, ColourScheme[20].colour);
    EXPECT_EQ(13, ColourScheme[24].colour);
    EXPECT_EQ(15, ColourScheme[25].colour);
}

TEST(ColourScheme, PiecesOutOfRangeEmptyAndTrailing)
{
    ApplyColourSchemeValue("4,,17,-1,16,x7");
    EXPECT_EQ(4, ColourScheme[0].colour);
    EXPECT_EQ(0, ColourScheme[1].colour);  // an empty piece
    EXPECT_EQ(0, ColourScheme[2].colour);  // 17
    EXPECT_EQ(0, ColourScheme[3].colour);  // -1
    EXPECT_EQ(16, ColourScheme[4].colour); // tolerated
    EXPECT_EQ(0, ColourScheme[5].colour);  // no digits
    EXPECT_EQ(3, ColourScheme[6].colour);  // default kept

    // A comma at the very end is no piece: slot 1 keeps its default.
    ApplyColourSchemeValue("4,");
    EXPECT_EQ(4, ColourScheme[0].colour);
    // Slot 1 was 0 after the value before, so 6 shows that applying a value starts from the
    // defaults, not from the current scheme.
    EXPECT_EQ(6, ColourScheme[1].colour);

    // More than 30 pieces fill 0-29 and the rest is ignored.
    ApplyColourSchemeValue(Joined(40, 1).c_str());
    EXPECT_EQ(1, ColourScheme[0].colour);
    // The thirtieth piece: 1 + 29 % 10 = 10.
    EXPECT_EQ(10, ColourScheme[29].colour);
    EXPECT_EQ(0, ColourScheme[29].name[0]);

    ApplyColourSchemeValue(nullptr);
    EXPECT_EQ(6, ColourScheme[1].colour);
}

TEST(ColourScheme, LookupByNameAndCachedColours)
{
    ApplyColourSchemeValue("0,9");
    EXPECT_EQ(9, GetSchemeColourIndex("Action"));
    EXPECT_EQ(9, GetSchemeColourIndex("ACTION"));
    EXPECT_EQ(1, GetSchemeColourIndex("action")); // first letter differs in case
    EXPECT_EQ(1, GetSchemeItemPosition("action"));
    EXPECT_EQ(24, GetSchemeItemPosition("Listbox TEXT"));
    // A miss gives the fixed colour 1, not the colour of slot 1, which is 9 here.
    EXPECT_EQ(1, GetSchemeColourIndex("No such item"));
    EXPECT_EQ(1, GetSchemeColourIndex(""));
    EXPECT_EQ(1, GetSchemeColourIndex(nullptr));
    // Applying a value also refreshes these cached copies, so code that reads them sees the new
    // scheme at once.
    EXPECT_EQ(9, ActionColour);
    EXPECT_EQ(15, ListText2Colour);
    EXPECT_EQ(5, NoticeColour);
}

class PaletteFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        CopyText(savedPath_, SettingsPath);
        CopyText(SettingsPath, folder_.file("colours.ini").c_str());
    }
    void TearDown() override { CopyText(SettingsPath, savedPath_); }
    TempFolder folder_;
    char savedPath_[kPathBuffer];
};

TEST_F(PaletteFile, DefaultPaletteLeavesNoSection)
{
    IniWriteString(kSectionPalette, "colour3", "12345", SettingsPath);
    IniWriteString("other", "keep", "1", SettingsPath);
    InitColours(); // reads colour3 over the default
    EXPECT_EQ((COLORREF)12345, Palette[3]);
    // Back at its default, the entry must be taken out of the file, not merely skipped, because
    // colour3 is already stored there. It was the section's sole key.
    Palette[3] = DefaultPaletteColour(nullptr, 3);
    SavePalette();
    IniWriteString(nullptr, nullptr, nullptr, SettingsPath);
    EXPECT_EQ(0, IniSectionExists(kSectionPalette, SettingsPath));
    EXPECT_EQ(1, IniSectionExists("other", SettingsPath));
}

TEST_F(PaletteFile, ChangedEntriesAreStoredAndReadBack)
{
    InitColours();
    EXPECT_EQ(RGB(255, 255, 255), Palette[0]);
    // Entry 19 lies past the 16 that PaletteSize reports and repeats entry 0.
    EXPECT_EQ(Palette[0], Palette[19]);
    EXPECT_EQ(16, PaletteSize);
    Palette[5] = RGB(1, 2, 3);
    SavePalette();
    char value[50];
    IniReadString(kSectionPalette, "colour5", "", value, sizeof value, SettingsPath);
    // Stored as the decimal COLORREF, red in the low byte: 1 + 2 * 256 + 3 * 65536 = 197121.
    EXPECT_STREQ("197121", value);
    IniReadString(kSectionPalette, "colour4", "", value, sizeof value, SettingsPath);
    EXPECT_STREQ("", value);
    // Overwritten in memory so that the value checked below can only come from the file.
    Palette[5] = 0;
    InitColours();
    EXPECT_EQ(RGB(1, 2, 3), Palette[5]);
    EXPECT_NE(nullptr, EditBackBrush);
    EXPECT_NE(nullptr, ListBackBrush);
    EXPECT_NE(nullptr, FaceBrush);
}

TEST(DefaultPaletteColour, OutOfRangeIsBlack)
{
    EXPECT_EQ(RGB(0, 0, 0), DefaultPaletteColour(nullptr, 16));
    EXPECT_EQ(RGB(0, 0, 0), DefaultPaletteColour(nullptr, -1));
    EXPECT_EQ(RGB(210, 210, 210), DefaultPaletteColour(nullptr, 15));
}

TEST_F(PaletteFile, SchemeRoundTripThroughTheSettingsFile)
{
    ApplyColourSchemeValue("3,3,3");
    SaveColourScheme();
    // Clears the 3s from memory; slot 2 would stay at its default 4 if loading did nothing.
    SetDefaultColourScheme();
    LoadColourScheme();
    EXPECT_EQ(3, ColourScheme[2].colour);
    EXPECT_EQ(5, ColourScheme[3].colour);
}

} // namespace
