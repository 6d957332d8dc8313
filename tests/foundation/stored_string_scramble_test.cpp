#include "foundation/stored_string_scramble.h"

#include "foundation/bounded_text.h"
#include "foundation/program_paths.h"
#include "foundation/settings_schema.h"
#include "foundation/settings_store.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

std::string Scrambled(std::string s, int *storable = nullptr)
{
    int r = ScrambleStoredString(&s[0]);
    if (storable) *storable = r;
    return s;
}

// The older form of a plain text: the inverse of UnscrambleOldStoredString
// (add the key text cyclically, reverse, swap pairs).
std::string OldForm(const std::string &plain, const std::string &key)
{
    std::string t = plain;
    for (size_t i = 0; i < t.size(); i++) t[i] = (char)(t[i] + key[i % key.size()]);
    std::reverse(t.begin(), t.end());
    for (size_t i = 0; i + 1 < t.size(); i += 2) std::swap(t[i], t[i + 1]);
    return t;
}

// A settings file in a fresh folder, also used as the program's settings path.
class StoredStrings : public ::testing::Test {
protected:
    void SetUp() override
    {
        ini = dir.file("settings.ini");
        CopyText(SettingsPath, ini.c_str());
    }
    void TearDown() override { SettingsPath[0] = 0; }
    std::string Read(const char *key)
    {
        char out[kValueBuffer];
        IniReadString("proxy", key, nullptr, out, sizeof out, ini.c_str());
        return out;
    }
    TempFolder dir;
    std::string ini;
};

} // namespace

TEST(StoredStringScramble, AbcdScramblesToEdec)
{
    // Rotating right gives dabc, the cycle eced, swapping pairs cede,
    // reversing edec.
    EXPECT_EQ(Scrambled("abcd"), "edec");
    char t[] = "edec";
    UnscrambleStoredString(t);
    EXPECT_STREQ(t, "abcd");
}

TEST(StoredStringScramble, RoundTripForEveryLength)
{
    for (size_t n = 2; n <= 949; n++) {
        std::string plain;
        for (size_t i = 0; i < n; i++) plain += (char)(' ' + (i * 7 + n) % 95);
        std::string s = Scrambled(plain);
        ASSERT_EQ(s.size(), n);
        ASSERT_NE(s, plain) << n;
        UnscrambleStoredString(&s[0]);
        ASSERT_EQ(s, plain) << n;
    }
    // One character stays as it is in every step.
    EXPECT_EQ(Scrambled("x"), "x");
    EXPECT_EQ(Scrambled(""), "");
}

TEST(StoredStringScramble, ReportsValuesTheSettingsFileCannotKeep)
{
    int storable = -1;
    Scrambled("secret word", &storable);
    EXPECT_EQ(storable, 1);
    Scrambled("ab\xff", &storable); // the last byte moves to the front and wraps to 0
    EXPECT_EQ(storable, 0);
    EXPECT_EQ(Scrambled(" !", &storable), "\"\""); // quotes the reader would strip
    EXPECT_EQ(storable, 0);
    Scrambled("a\x01", &storable); // a bold code the writer would strip
    EXPECT_EQ(storable, 0);
}

TEST_F(StoredStrings, StorableValuesSurviveTheSettingsFile)
{
    std::string texts[] = {"secret word", "p@ss;w=rd[1]", "\"quoted\"", "  blanks  ", "x",
                           "\xe9\xe8\xfc\xdf\xa0"};
    for (const std::string &plain : texts) {
        int storable;
        std::string s = Scrambled(plain, &storable);
        ASSERT_EQ(storable, 1) << plain;
        ASSERT_EQ(IniWriteString("proxy", "pass", s.c_str(), ini.c_str()), 1);
        std::string back = Read("pass");
        EXPECT_EQ(back, s) << plain;
        UnscrambleStoredString(&back[0]);
        EXPECT_EQ(back, plain);
    }
}

// What the check refuses really does not come back from the settings file.
TEST_F(StoredStrings, RefusedValuesWouldChangeInTheSettingsFile)
{
    // Quotes around the value, a bold code, a line feed, a leading blank.
    for (const char *plain : {" !", "ab\x01", "ab\tc", "x\x1dy"}) {
        int storable;
        std::string s = Scrambled(plain, &storable);
        ASSERT_EQ(storable, 0) << plain;
        IniWriteString("proxy", "pass", s.c_str(), ini.c_str());
        EXPECT_NE(Read("pass"), s) << plain;
    }
}

TEST_F(StoredStrings, OldValueMovesToTheCurrentKey)
{
    const std::string plain = "my proxy password";
    std::string old = OldForm(plain, kDefaultOldScrambleKey);
    ASSERT_EQ(IniWriteString("proxy", "oldpass", old.c_str(), ini.c_str()), 1);

    char out[260];
    EXPECT_EQ(ReadStoredString("proxy", "oldpass", "pass", out, sizeof out, ini.c_str()),
              (int)plain.size());
    EXPECT_EQ(std::string(out), plain);
    EXPECT_EQ(Read("oldpass"), "");
    EXPECT_EQ(Read("pass"), Scrambled(plain));

    // Later reads take the current key.
    EXPECT_EQ(ReadStoredString("proxy", "oldpass", "pass", out, sizeof out, ini.c_str()),
              (int)plain.size());
    EXPECT_EQ(std::string(out), plain);
}

TEST_F(StoredStrings, OldKeyTextComesFromTheSettings)
{
    ASSERT_EQ(IniWriteString(kSectionGeneral, kKeyOldScrambleKey, "another key", ini.c_str()), 1);
    std::string old = OldForm("text", "another key");
    UnscrambleOldStoredString(&old[0]);
    EXPECT_EQ(old, "text");

    old = OldForm("text", kDefaultOldScrambleKey);
    UnscrambleOldStoredStringWithKey(&old[0], nullptr);
    EXPECT_EQ(old, "text");
}

TEST_F(StoredStrings, OldValueThatCannotBeStoredStaysUnderTheOldKey)
{
    // " !" scrambles to a value in quotes, which the reader would strip.
    std::string old = OldForm(" !", kDefaultOldScrambleKey);
    ASSERT_EQ(IniWriteString("proxy", "oldpass", old.c_str(), ini.c_str()), 1);
    char out[50];
    ReadStoredString("proxy", "oldpass", "pass", out, sizeof out, ini.c_str());
    EXPECT_STREQ(out, " !");
    EXPECT_EQ(Read("oldpass"), old);
    EXPECT_EQ(Read("pass"), "");
}
