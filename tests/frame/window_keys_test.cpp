// Keys made from window names: names that would break an INI line are
// escaped, ordinary names stay readable, and no name meets a fixed key.
#include "frame/window_keys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/settings_schema.h"

namespace {

std::string Key(const char *name)
{
    char out[kWindowKeyBuffer];
    return EncodeWindowKey(name, out, sizeof out) ? out : "<null>";
}

TEST(WindowKeys, EncodesOnlyWhatBreaksALine)
{
    struct Case {
        const char *name, *key;
    } cases[] = {
        {"#chat", "#chat"},
        {"Nick[away]", "Nick%5Baway%5D"},
        {"[x]", "%5Bx%5D"},               // would read as a section header
        {";note", "%3Bnote"},             // would read as a comment
        {"a=b", "a%3Db"},                 // would end the key
        {"100%", "100%25"},               // the escape itself
        {"\"q\"", "%22q%22"},
        {"line\r\nbreak", "line%0D%0Abreak"},
        {" padded ", "%20padded%20"},     // the profile functions trim blanks
        {"two words", "two words"},       // inner blanks are fine
        {"@custom", "@custom"},
        {"\xe9t\xe9", "\xe9t\xe9"},       // ANSI letters stay
    };
    for (const Case &c : cases) EXPECT_EQ(c.key, Key(c.name)) << c.name;
}

TEST(WindowKeys, EmptyNullAndTooLong)
{
    char out[8] = "x";
    EXPECT_EQ(nullptr, EncodeWindowKey(nullptr, out, sizeof out));
    EXPECT_STREQ("", out);
    EXPECT_EQ(nullptr, EncodeWindowKey("", out, sizeof out));
    EXPECT_EQ(nullptr, EncodeWindowKey("abcdefgh", out, sizeof out)); // 8 bytes + terminator
    EXPECT_STREQ("", out);
    EXPECT_EQ(nullptr, EncodeWindowKey("ab[", out, 5)); // the escape does not fit
    EXPECT_STREQ("abcdefg", EncodeWindowKey("abcdefg", out, sizeof out));

    // The longest window name always fits.
    std::string worst(253, '[');
    char big[kWindowKeyBuffer];
    ASSERT_NE(nullptr, EncodeWindowKey(worst.c_str(), big, sizeof big));
    EXPECT_EQ(3 * 253u, strlen(big));
}

TEST(WindowKeys, NoNameTakesAFixedKey)
{
    const char *fixed[] = {kPlacementKeyMain, kPlacementKeyStatus, kPlacementKeyAllChannels, kPlacementKeyAllQueries,
                           kPlacementKeyMessage, kPlacementKeyChats, kPlacementKeyFileServers, kPlacementKeySend,
                           kPlacementKeyReceive, kPlacementKeyChannelList, kPlacementKeyFinger, kPlacementKeyUrlList,
                           kPlacementKeyNotifyList, kPlacementKeyLinks, kPlacementKeyScriptEditor,
                           kPlacementKeyPlayback, kPlacementKeyChannelSize, kPlacementKeyQuerySize,
                           kPlacementKeyChatSize, kPlacementKeyFileServerSize, kFontKeyCustom, kFontKeyOther};
    for (const char *k : fixed) {
        EXPECT_TRUE(IsFixedWindowKey(k)) << k;
        // The name that looks like the fixed key is encoded away from it.
        EXPECT_FALSE(IsFixedWindowKey(Key(k).c_str())) << k;
        EXPECT_NE(k, Key(k));
    }
    EXPECT_FALSE(IsFixedWindowKey("status"));
    EXPECT_FALSE(IsFixedWindowKey("%5Bx"));
    EXPECT_FALSE(IsFixedWindowKey("%"));
}

} // namespace
