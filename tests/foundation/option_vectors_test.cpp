/*
 * Checks how options stored as comma-separated numbers in an INI file are read, corrected and
 * written back. Some tests take single fields from a text, some read one vector and look at an
 * option after its range check, and the fixture's tests load and save a file. Vectors are numbered
 * from 1 and positions from 0; FindOption turns such a pair into an index into OptionTable. The
 * option values are global, so tests that change them reset them to the defaults.
 */
#include "foundation/option_vectors.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "foundation/bounded_text.h"
#include "foundation/program_paths.h"
#include "foundation/settings_schema.h"
#include "foundation/settings_store.h"
#include "tests/support/temp_folder.h"

namespace {

// Points the settings path at an INI file in a fresh folder, with every
// option at its default; restores the path afterwards.
class OptionFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The path is a global buffer. Its old text is saved before it is overwritten, so TearDown
        // can bring it back.
        CopyText(savedPath_, SettingsPath);
        CopyText(SettingsPath, folder_.file("settings.ini").c_str());
        ResetOptionsToDefaults();
    }
    void TearDown() override
    {
        CopyText(SettingsPath, savedPath_);
        ResetOptionsToDefaults();
    }
    void Store(int vector, const char *text)
    {
        // The key table starts at 0 while vectors are numbered from 1, hence the - 1.
        IniWriteString(kSectionOptions, kOptionVectorKeys[vector - 1], text, SettingsPath);
    }
    std::string Stored(int vector)
    {
        char value[kValueBuffer];
        IniReadString(kSectionOptions, kOptionVectorKeys[vector - 1], nullptr, value, sizeof value,
                      SettingsPath);
        return value;
    }

    TempFolder folder_;
    char savedPath_[kPathBuffer];
};

// The stored text of a vector with every position at its default except the
// given ones.
std::string VectorText(int vector, const std::map<int, std::string> &stored)
{
    std::string text;
    // The positions of a vector lie next to each other in OptionTable, so position p is found at
    // first + p.
    int first = FindOption(vector, 0);
    for (int p = 0; p < kOptionVectorSizes[vector - 1]; p++) {
        if (p) text += ",";
        auto it = stored.find(p);
        text += it != stored.end() ? it->second : std::to_string(OptionTable[first + p].defaultValue);
    }
    return text;
}

void Read(int vector, const std::map<int, std::string> &stored, bool fresh = false)
{
    std::string text = VectorText(vector, stored);
    // ReadOptionVector gets a writable copy. The range copied from the string leaves out its
    // terminator, which is added on the next line.
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back(0);
    ReadOptionVector(vector, buffer.data(), fresh);
}

} // namespace

TEST(OptionTable, HasTheEightVectorsInStoredOrder)
{
    int total = 0;
    for (int size : kOptionVectorSizes) total += size;
    EXPECT_EQ(total, 240);
    EXPECT_EQ(OPTION_COUNT, 240);
    EXPECT_EQ(FindOption(1, 0), OPT_CONNECT_ON_START);
    EXPECT_EQ(FindOption(5, 12), OPT_DCC_FIRST_PORT);
    EXPECT_EQ(FindOption(5, 25), OPT_DCC_LAST_PORT);
    EXPECT_EQ(FindOption(6, 10), OPT_SERVER_PORT);
    EXPECT_EQ(FindOption(8, 15), OPT_CONFIRM_EXIT_MEDIA);
    // Vector 8 ends at position 15, so 16 is the first position outside it. A vector number that
    // doesn't exist gives -1 as well.
    EXPECT_EQ(FindOption(8, 16), -1);
    EXPECT_EQ(FindOption(9, 0), -1);
    EXPECT_STREQ(OptionTable[OPT_FILE_LAYOUT_MODE].name, "OPT_FILE_LAYOUT_MODE");
    int ports = 0, reserved = 0;
    for (const OptionInfo &info : OptionTable) {
        // Each comparison adds 1 when it holds, so the sums count the options of that kind.
        ports += info.kind == OPTION_PORT;
        reserved += info.kind == OPTION_RESERVED;
    }
    EXPECT_EQ(ports, 3);
    EXPECT_EQ(reserved, 3);
    EXPECT_EQ(OptionTable[OPT_RESERVED_7_25].position, 25);
}

TEST(OptionVectorNext, EmptyAndMissingFieldsTakeTheDefault)
{
    char text[] = "1, 2,,4";
    OptionVectorBegin(text);
    int got[5];
    // The third field is empty and the fifth lies beyond the end of the text, so both give the
    // default 9.
    for (int &g : got) g = OptionVectorNext(9);
    EXPECT_EQ(std::vector<int>(got, got + 5), (std::vector<int>{1, 2, 9, 4, 9}));
}

TEST(OptionVectorNext, FieldsConvertLikeTheRunTimeLibrary)
{
    // Only an empty or absent field takes the default 5. "x" is present but has no digits, so it
    // gives 0, and "12abc" gives the 12 it starts with.
    struct Case { const char *text; std::vector<int> expected; } cases[] = {
        {"  7,x,-3,12abc", {7, 0, -3, 12, 5}},  // blanks before a number, not a number, sign, trailing junk
        {"4,", {4, 5}},                         // a value ending after the comma has no further field
        {"4,   ", {4, 5}},
        {"", {5, 5}},
        {" , 8", {5, 8}},                       // a field of blanks is empty
    };
    for (const Case &c : cases) {
        // The + 1 copies the terminator too. The buffer must outlive the loop below, because
        // OptionVectorBegin only starts the reading and each OptionVectorNext continues from
        // there.
        std::vector<char> buffer(c.text, c.text + strlen(c.text) + 1);
        OptionVectorBegin(buffer.data());
        std::vector<int> got;
        for (size_t i = 0; i < c.expected.size(); i++) got.push_back(OptionVectorNext(5));
        EXPECT_EQ(got, c.expected) << c.text;
    }
    // A null text behaves like one without fields, so each request gives its default.
    OptionVectorBegin(nullptr);
    EXPECT_EQ(OptionVectorNext(77), 77);
}

TEST(OptionChecks, ApplyAfterReading)
{
    // Some checks move a bad value to the nearest limit: flood bytes of 50 become 100 and 2000
    // become 999. Others replace it, as the connect time-out of 9 becomes 60. Ports are cut to 16
    // bits first, so 70000 becomes 70000 - 65536 = 4464 and -1 becomes 65535. Some checks look at
    // several positions: a last port below the first resets both, one bad part of the online time
    // resets the others, and ten filter minutes limit the seconds left to 600.
    struct Case {
        const char *what;
        int vector;
        std::map<int, std::string> stored;
        OptionId id;
        int expected;
    } cases[] = {
        {"packet size not a power of two", 1, {{20, "3000"}}, OPT_DCC_PACKET_SIZE, 4096},
        {"packet size allowed", 1, {{20, "2048"}}, OPT_DCC_PACKET_SIZE, 2048},
        {"online minutes 75 reset hours", 2, {{4, "3"}, {5, "75"}, {6, "10"}}, OPT_ONLINE_HOURS, 0},
        {"online minutes 75 reset seconds", 2, {{4, "3"}, {5, "75"}, {6, "10"}}, OPT_ONLINE_SECONDS, 0},
        {"online seconds 60 reset minutes", 2, {{4, "3"}, {5, "7"}, {6, "60"}}, OPT_ONLINE_MINUTES, 0},
        {"online timer in range kept", 2, {{4, "3"}, {5, "59"}, {6, "59"}}, OPT_ONLINE_HOURS, 3},
        {"local lookup forced on", 4, {{11, "0"}}, OPT_LOCAL_LOOKUP, 1},
        {"URL kinds out of range", 4, {{16, "4"}}, OPT_URL_CATCH_KINDS, 1},
        {"filter minutes out of range", 4, {{31, "361"}}, OPT_DCC_FILTER_MINUTES, 3},
        {"filter seconds 0", 4, {{31, "10"}, {32, "0"}}, OPT_DCC_FILTER_SECONDS_LEFT, 600},
        {"filter seconds above the minutes", 4, {{31, "10"}, {32, "601"}}, OPT_DCC_FILTER_SECONDS_LEFT, 600},
        {"filter seconds kept", 4, {{31, "10"}, {32, "599"}}, OPT_DCC_FILTER_SECONDS_LEFT, 599},
        {"most users 999", 5, {{6, "999"}}, OPT_CHANNEL_LIST_MAX_USERS, 9999},
        {"first port below 1024", 5, {{12, "80"}}, OPT_DCC_FIRST_PORT, 1024},
        {"first port wraps to 16 bits", 5, {{12, "70000"}, {25, "9000"}}, OPT_DCC_FIRST_PORT, 4464},
        {"last port below first: first", 5, {{12, "3000"}, {25, "2000"}}, OPT_DCC_FIRST_PORT, 1024},
        {"last port below first: last", 5, {{12, "3000"}, {25, "2000"}}, OPT_DCC_LAST_PORT, 5000},
        {"last port above first kept", 5, {{12, "3000"}, {25, "4000"}}, OPT_DCC_LAST_PORT, 4000},
        {"connect time-out below 10", 5, {{16, "9"}}, OPT_CONNECT_TIMEOUT, 60},
        {"switchbar position", 5, {{20, "4"}}, OPT_SWITCHBAR_POSITION, 0},
        {"first colour", 5, {{27, "17"}}, OPT_ACTIVITY_COLOUR1, 5},
        {"second colour", 5, {{30, "-1"}}, OPT_ACTIVITY_COLOUR2, 3},
        {"server port 5", 6, {{10, "5"}}, OPT_SERVER_PORT, 6667},
        {"server port -1 is 65535", 6, {{10, "-1"}}, OPT_SERVER_PORT, 65535},
        {"send-ahead negative", 6, {{11, "-5"}}, OPT_DCC_SEND_AHEAD, 0},
        {"send-ahead positive", 6, {{11, "7"}}, OPT_DCC_SEND_AHEAD, 500000},
        {"separators non-zero", 6, {{13, "5"}}, OPT_STATUS_SEPARATORS, 1},
        {"flood bytes low", 6, {{18, "50"}}, OPT_FLOOD_BYTES, 100},
        {"flood bytes high", 6, {{18, "2000"}}, OPT_FLOOD_BYTES, 999},
        {"held replies", 6, {{19, "2"}}, OPT_FLOOD_MAX_HELD, 10},
        {"per address", 6, {{20, "1"}}, OPT_FLOOD_MAX_PER_ADDRESS, 3},
        {"row height", 6, {{23, "31"}}, OPT_SWITCHBAR_ROW_HEIGHT, 24},
        {"block size negative", 6, {{27, "-3"}}, OPT_DCC_BLOCK_SIZE, 0},
        {"block size small", 6, {{27, "50"}}, OPT_DCC_BLOCK_SIZE, 128},
        {"button width", 6, {{31, "100"}}, OPT_SWITCHBAR_BUTTON_WIDTH, 91},
        {"reserved read as 0", 7, {{0, "5"}}, OPT_RESERVED_7_0, 0},
        {"tray icon negative", 7, {{13, "-2"}}, OPT_TRAY_ICON_INDEX, 0},
        {"log trim", 7, {{22, "5"}}, OPT_LOG_TRIM_KB, 100},
        {"third colour", 7, {{30, "20"}}, OPT_ACTIVITY_COLOUR3, 4},
    };
    for (const Case &c : cases) {
        // Each case starts from the defaults, so a value corrected in one case can't carry over
        // into the next.
        ResetOptionsToDefaults();
        // This must be set before the read, because the check on vector 4 consults it to decide
        // whether local lookup is forced on.
        if (c.vector == 4) OptionSetting(OPT_LOOKUP_LOCAL_EACH_CONNECT) = 1;
        Read(c.vector, c.stored);
        EXPECT_EQ(OptionSetting(c.id), c.expected) << c.what;
    }
    // Without the lookup-each-connection option the local lookup flag is read as stored.
    ResetOptionsToDefaults();
    OptionSetting(OPT_LOOKUP_LOCAL_EACH_CONNECT) = 0;
    Read(4, {{11, "0"}});
    EXPECT_EQ(OptionSetting(OPT_LOCAL_LOOKUP), 0);
    ResetOptionsToDefaults();
}

TEST_F(OptionFile, MissingFirstValueGivesItsDefaultsAndTheMovingLayout)
{
    // Stores each vector but the first, whose absence makes the load treat the file as a fresh
    // one.
    for (int v = 1; v <= kOptionVectorCount; v++) {
        std::string text = VectorText(v, {});
        if (v > 1) Store(v, text.c_str());
    }
    // A stored first value with other numbers proves the defaults came from the table.
    for (int i = FindOption(1, 0); i < FindOption(2, 0); i++) OptionSetting((OptionId)i) = 12345;
    LoadOptionVectors();
    for (int i = FindOption(1, 0); i < FindOption(2, 0); i++)
        EXPECT_EQ(OptionSetting((OptionId)i), OptionTable[i].defaultValue) << OptionTable[i].name;
    // In a fresh file the layout mode ends as 2, although vector 2 itself is present.
    EXPECT_EQ(OptionSetting(OPT_FILE_LAYOUT_MODE), 2);

    // Layout 0 stays 0 in a fresh file; with value 1 present 1 stays 1.
    Store(2, VectorText(2, {{27, "0"}}).c_str());
    // Position 27 of vector 2 is the layout mode. Vector 1 is still missing here, so this shows
    // that a stored 0 isn't raised to 2.
    LoadOptionVectors();
    EXPECT_EQ(OptionSetting(OPT_FILE_LAYOUT_MODE), 0);
    // Once vector 1 is stored the file no longer counts as fresh, so the 1 written next is kept as
    // it stands.
    Store(1, VectorText(1, {}).c_str());
    Store(2, VectorText(2, {{27, "1"}}).c_str());
    LoadOptionVectors();
    EXPECT_EQ(OptionSetting(OPT_FILE_LAYOUT_MODE), 1);
}

TEST_F(OptionFile, NoFileAtAllGivesEveryDefault)
{
    // Fills the options with a marker value first, so one that the load skipped would still show
    // -7.
    for (int i = 0; i < OPTION_COUNT; i++) OptionSetting((OptionId)i) = -7;
    LoadOptionVectors();
    for (int i = 0; i < OPTION_COUNT; i++) {
        // The checks run on defaults too: the filter's seconds left start
        // at the full three minutes.
        int expected = i == OPT_FILE_LAYOUT_MODE ? 2
                       : i == OPT_DCC_FILTER_SECONDS_LEFT ? 180
                                                          : OptionTable[i].defaultValue;
        EXPECT_EQ(OptionSetting((OptionId)i), expected) << OptionTable[i].name;
    }
}

TEST_F(OptionFile, SaveWritesEveryPositionAndZerosAtTheReservedOnes)
{
    // Positions 0, 10 and 25 are reserved. They are stored with other numbers here, so the zeros
    // expected after saving can't simply have come from the file.
    Store(7, VectorText(7, {{0, "5"}, {10, "6"}, {25, "7"}, {1, "1"}}).c_str());
    LoadOptionVectors();
    // Whatever a caller puts there, reserved positions are written as 0.
    OptionSetting(OPT_RESERVED_7_10) = 9;
    OptionSetting(OPT_TILE_MODE) = 1;
    OptionSetting(OPT_SERVER_PORT) = 7000;
    // Saving writes the current global values, so the three changes above reach the file together
    // with what was loaded.
    SaveOptionVectors();

    std::string v7 = Stored(7);
    EXPECT_EQ(v7, VectorText(7, {{0, "0"}, {10, "0"}, {25, "0"}, {1, "1"}}));
    EXPECT_EQ(v7.find(' '), std::string::npos);
    EXPECT_NE(v7.back(), ',');
    for (int v = 1; v <= kOptionVectorCount; v++) {
        std::string text = Stored(v);
        int commas = 0;
        for (char c : text) commas += c == ',';
        // One comma between neighbours makes one fewer than there are positions. A position left
        // out or a comma at the end would change the count.
        EXPECT_EQ(commas, kOptionVectorSizes[v - 1] - 1) << "value " << v;
    }

    // The reset wipes the values set above, so what the checks below find must have come from the
    // file.
    ResetOptionsToDefaults();
    LoadOptionVectors();
    EXPECT_EQ(OptionSetting(OPT_TILE_MODE), 1);
    EXPECT_EQ(OptionPort(OPT_SERVER_PORT), 7000);
    EXPECT_EQ(OptionSetting(OPT_OPEN_MAXIMISED), 1);
    EXPECT_EQ(OptionSetting(OPT_RESERVED_7_10), 0);
}
