/*
 * Checks the reading and writing of ini values, numbered lists and scrambled secrets on a file in
 * a temporary folder. Most tests write through the store and read back through it; the secrets
 * test also searches the raw file for the plain text. Lists are stored as a prefix with a running
 * number, and since reading ends at the first missing number, writing must leave no gaps. Lists
 * that are read belong to the caller, who frees them or passes them to the next read.
 */
#include "foundation/settings_store.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/settings_schema.h"
#include "foundation/string_list.h"
#include "tests/support/temp_folder.h"

namespace {

// Gives each test its own settings file, which does not exist until the first write.
class SettingsFile : public ::testing::Test {
protected:
    std::string Read(const char *section, const char *key)
    {
        char value[1000];
        IniReadString(section, key, nullptr, value, sizeof value, path_.c_str());
        return value;
    }
    // Tells an absent key from a present one by a default that is a single control character. A
    // longer value is cut to fit the small buffer but still returns more than 1, so it counts as
    // present.
    bool Has(const char *section, const char *key)
    {
        char value[8];
        return IniReadString(section, key, "\x01", value, sizeof value, path_.c_str()) != 1 ||
               value[0] != '\x01';
    }
    const char *file() const { return path_.c_str(); }

    TempFolder folder_;
    // Must stay below folder_: members are initialised in the order they are declared, and this
    // one calls folder_.
    std::string path_ = folder_.file("settings.ini");
};

// Keeps the order of the texts. The result belongs to the caller, and no texts give a null list.
StringListNode *MakeList(const std::vector<std::string> &texts)
{
    StringListNode *list = nullptr;
    for (const std::string &t : texts) list = ListAdd(list, t.c_str(), 0, 0);
    return list;
}

std::vector<std::string> Texts(const StringListNode *list)
{
    std::vector<std::string> out;
    for (; list; list = list->next) out.push_back(list->text);
    return out;
}

} // namespace

TEST_F(SettingsFile, WriteStringRules)
{
    IniWriteString("s", "k", "old", file());
    // The digits after \x03 belong to the colour code and are removed with it, so nothing is left.
    // The literal is split because a hex escape would otherwise take the 4 as one more digit.
    EXPECT_EQ(IniWriteString("s", "k", "\x02\x03" "4,5\x1f\x16\x0f", file()), 0);
    EXPECT_EQ(Read("s", "k"), "old") << "a value of control codes only keeps the old value";

    // Each line break character becomes its own blank, so \r\n leaves two and \n one.
    IniWriteString("s", "k", "one\r\ntwo\nthree", file());
    EXPECT_EQ(Read("s", "k"), "one  two three") << "line breaks become blanks";

    IniWriteString("s", "k", "\x02" "bold\x02 \x03" "12,4red", file());
    EXPECT_EQ(Read("s", "k"), "bold red") << "control codes are removed";

    IniWriteString("s", "k", std::string(1200, 'x').c_str(), file());
    EXPECT_EQ(Read("s", "k"), std::string(998, 'x')) << "values are cut at 998 characters";

    // A second key shows that deleting "k" leaves the rest of the section alone.
    IniWriteString("s", "other", "kept", file());
    IniWriteString("s", "k", nullptr, file());
    EXPECT_FALSE(Has("s", "k")) << "a null value deletes the key";
    IniWriteString("s", "k", "v", file());
    // Unlike a value that only becomes empty by stripping, one that is empty from the start
    // deletes the key.
    IniWriteString("s", "k", "", file());
    EXPECT_FALSE(Has("s", "k")) << "an empty value deletes the key";
    EXPECT_EQ(Read("s", "other"), "kept");
    EXPECT_EQ(IniSectionExists("s", file()), 1);

    IniWriteString("s", nullptr, nullptr, file());
    EXPECT_FALSE(Has("s", "other")) << "a null key deletes the section";
    EXPECT_EQ(IniSectionExists("s", file()), 0);
    IniWriteString(nullptr, nullptr, nullptr, file()); // flushes the cached copy
    EXPECT_EQ(IniSectionExists("s", file()), 0);
}

TEST_F(SettingsFile, WriteListWithLimitWritesIndicesUpToTheLimit)
{
    IniWriteString("hist", "n25", "left over", file());
    std::vector<std::string> texts;
    for (int i = 0; i < 30; i++) texts.push_back("entry " + std::to_string(i));
    StringListNode *list = MakeList(texts);
    // The limit is the last index and not a count: 20 writes n0 to n20, which makes 21 entries.
    IniWriteList(list, "hist", "n", 20, file());
    ListFree(list);

    EXPECT_EQ(Read("hist", "n20"), "entry 20");
    EXPECT_FALSE(Has("hist", "n21"));
    EXPECT_FALSE(Has("hist", "n25")) << "the section is deleted first";
    StringListNode *back = IniReadList("hist", "n", nullptr, file(), 0);
    EXPECT_EQ(ListCount(back), 21);
    // Limit 0 writes everything; reading frees the old list it is given.
    list = MakeList(texts);
    IniWriteList(list, "hist", "n", 0, file());
    ListFree(list);
    // The old list goes in and is freed by the call, so back must take the result and must not be
    // freed separately.
    back = IniReadList("hist", "n", back, file(), 0);
    EXPECT_EQ(ListCount(back), 30);
    ListFree(back);
}

TEST_F(SettingsFile, ReadListStopsAtTheFirstGap)
{
    IniWriteString("l", "k0", "a", file());
    IniWriteString("l", "k1", "b", file());
    IniWriteString("l", "k3", "d", file());
    // k2 is missing, so k3 is not reached although it is in the file.
    StringListNode *list = IniReadList("l", "k", nullptr, file(), 0);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"a", "b"}));
    ListFree(list);
    EXPECT_EQ(IniReadList("missing", "k", nullptr, file(), 0), nullptr);
}

TEST_F(SettingsFile, EntryEmptyAfterStrippingTakesNoIndex)
{
    StringListNode *list = MakeList({"first", "\x02\x02", "", "third"});
    // Only entries with something left after stripping get a number, so "third" becomes n1.
    // Numbering by list position would leave a gap after n0 and lose it on reading.
    IniWriteList(list, "l", "n", 0, file());
    ListFree(list);
    EXPECT_EQ(Read("l", "n1"), "third");
    StringListNode *back = IniReadList("l", "n", nullptr, file(), 0);
    EXPECT_EQ(Texts(back), (std::vector<std::string>{"first", "third"}));
    ListFree(back);
}

// Filter 0 keeps everything. Filter 1 wants a colon with text behind it and puts an entry without
// SERVER: into that form, with the part before the first colon as its name. Filter 2 keeps the web
// address, filter 3 the entry already in the SERVER: form.
TEST_F(SettingsFile, ReadListFilters)
{
    const char *values[] = {"old.example.net:6667", "no colon", "nothing after:",
                            "Net SERVER:irc.example.net:6667GROUP:net", "see https://example.net"};
    for (int i = 0; i < 5; i++) IniWriteString("f", ("n" + std::to_string(i)).c_str(), values[i], file());
    struct Case { int filter; std::vector<std::string> expected; } cases[] = {
        {0, {values[0], values[1], values[2], values[3], values[4]}},
        {1, {"old.example.netSERVER:old.example.net:6667", values[3],
             "see httpsSERVER:see https://example.net"}},
        {2, {values[4]}},
        {3, {values[3]}},
    };
    for (const Case &c : cases) {
        StringListNode *list = IniReadList("f", "n", nullptr, file(), c.filter);
        EXPECT_EQ(Texts(list), c.expected) << "filter " << c.filter;
        ListFree(list);
    }
}

// Blanks and line ends may follow the closing bracket, but a tab may not, and nothing may stand
// before the opening one. Empty brackets count, and a null line gives 0.
TEST(IsSectionHeader, NeedsBracketsAndOnlyBlanksAfter)
{
    struct Case { const char *line; int expected; } cases[] = {
        {"[general]", 1}, {"[general]   ", 1}, {"[general]\r\n", 1}, {"[a b]\n", 1}, {"[]", 1},
        {" [general]", 0}, {"[general", 0}, {"[general] x", 0}, {"general]", 0}, {"", 0},
        {"[general]\t", 0},
    };
    for (const Case &c : cases) EXPECT_EQ(IsSectionHeader(c.line), c.expected) << c.line;
    EXPECT_EQ(IsSectionHeader(nullptr), 0);
}

TEST_F(SettingsFile, SecretsAreStoredScrambled)
{
    EXPECT_EQ(IniWriteSecret("proxy", "pw", "open sesame", file()), 1);
    EXPECT_EQ(folder_.read("settings.ini").find("open sesame"), std::string::npos);
    char back[100];
    // The result is the length of the plain text, 11 for "open sesame". A null second argument
    // means there is no older key to look at.
    EXPECT_EQ(IniReadSecret("proxy", nullptr, "pw", back, sizeof back, file()), 11);
    EXPECT_STREQ(back, "open sesame");

    // An older value in the clear is taken, stored scrambled and removed.
    IniWriteString("proxy", "oldpw", "letmein", file());
    // The old key is given here, so its value wins over the "open sesame" still stored under the
    // new one.
    IniReadSecret("proxy", "oldpw", "pw", back, sizeof back, file());
    EXPECT_STREQ(back, "letmein");
    EXPECT_FALSE(Has("proxy", "oldpw"));
    EXPECT_NE(Read("proxy", "pw"), "letmein");
    // The old key is gone by now, so this second read proves that the value was really stored
    // under the new one.
    IniReadSecret("proxy", "oldpw", "pw", back, sizeof back, file());
    EXPECT_STREQ(back, "letmein");

    // Secrets whose scrambled bytes the file cannot keep as they are (a zero
    // byte, enclosing quotes) still come back whole, and never in the clear.
    for (const char *secret : {"\xfe\xfe", "\xff\xfe" "ab", "!x!"}) {
        EXPECT_EQ(IniWriteSecret("proxy", "pw", secret, file()), 1) << secret;
        EXPECT_EQ(Read("proxy", "pw").find(secret), std::string::npos);
        // The length is compared as well as the text, so a secret cut short at a zero byte would
        // show up.
        EXPECT_EQ(IniReadSecret("proxy", nullptr, "pw", back, sizeof back, file()), (int)strlen(secret));
        EXPECT_STREQ(back, secret);
    }
    // A secret is stored first, so that there is a key for the empty one to delete.
    IniWriteSecret("proxy", "pw", "x1", file());
    IniWriteSecret("proxy", "pw", "", file());
    EXPECT_FALSE(Has("proxy", "pw")) << "an empty secret deletes the key";
}
