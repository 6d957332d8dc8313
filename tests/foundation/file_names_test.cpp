/*
 * Checks the recognition of reserved device names and the replacement of characters that a file
 * name cannot hold. The replacement edits the text in place and also changes a result that would
 * name a device.
 */
#include "foundation/file_names.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(IsFixedDeviceName, ReservedNamesWithAnyExtensionOrFolder)
{
    // The part after the last separator counts, up to its first dot and without trailing spaces;
    // ".con" has nothing before the dot, and "con\x.txt" has the device as a folder.
    struct { const char *name; int device; } cases[] = {
        {"con", 1}, {"CON", 1}, {"Con.txt", 1}, {"nul.tar.gz", 1}, {"prn", 1}, {"aux .log", 1},
        {"com1", 1}, {"COM9.x", 1}, {"lpt1", 1}, {"lpt9.log", 1}, {"clock$", 1},
        {"conin$", 1}, {"CONOUT$.txt", 1}, {"logs\\aux.log", 1}, {"c:nul", 1}, {"a/b/lpt3", 1},
        {"com0", 0}, {"com10", 0}, {"lpt", 0}, {"console", 0}, {"icon", 0}, {"con_", 0},
        {"nulls.txt", 0}, {"readme.txt", 0}, {"", 0}, {".con", 0}, {"con\\x.txt", 0},
    };
    for (const auto &c : cases) EXPECT_EQ(IsFixedDeviceName(c.name), c.device) << c.name;
}

static std::string Replaced(const char *text, int keepFirst = 0, int strict = 0)
{
    char buffer[128];
    // The edit needs a writable copy; the texts used here are far shorter than 128.
    std::strcpy(buffer, text);
    ReplaceUnsafeFileNameChars(buffer, keepFirst, strict);
    return buffer;
}

TEST(ReplaceUnsafeFileNameChars, EveryInvalidCharacterBecomesUnderscore)
{
    EXPECT_EQ(Replaced("a\\b/c:d*e?f\"g<h>i|j"), "a_b_c_d_e_f_g_h_i_j");
    EXPECT_EQ(Replaced("..\\..\\windows\\win.ini"), "_._.._windows_win.ini");
    // The literal is split because a hex escape would otherwise take in the following 'b', '4c' or
    // 'd'.
    EXPECT_EQ(Replaced("\x02" "b\x03" "4c\x0f\x16\x1f" "d"), "_b_4c___d");
    EXPECT_EQ(Replaced("tab\there\r\n"), "tab_here__");
    EXPECT_EQ(Replaced("ok name-1 (2).txt"), "ok name-1 (2).txt");
    EXPECT_EQ(Replaced("\xe9t\xe9"), "\xe9t\xe9"); // letters of the code page stay
}

TEST(ReplaceUnsafeFileNameChars, LeadingDotAndKeptFirstCharacter)
{
    EXPECT_EQ(Replaced(".hidden"), "_hidden");
    EXPECT_EQ(Replaced(".", 1), "_");
    // The second argument spares the first character, the third limits the rest to letters and
    // digits.
    EXPECT_EQ(Replaced("#chan", 1, 1), "#chan");     // kept even in strict mode
    EXPECT_EQ(Replaced("#chan", 0, 1), "_chan");
    EXPECT_EQ(Replaced("\\evil", 1), "_evil");       // a kept first character must be valid
    EXPECT_EQ(Replaced(":x", 1), "_x");
    EXPECT_EQ(Replaced("a-b.c d", 0, 1), "a_b_c_d");
    EXPECT_EQ(Replaced(""), "");
}

TEST(ReplaceUnsafeFileNameChars, ResultIsNeverAFixedDeviceName)
{
    EXPECT_EQ(Replaced("con"), "co_");
    EXPECT_EQ(Replaced("NUL"), "NU_");
    EXPECT_EQ(Replaced("com1.log"), "com_.log");
    // The last letter of the device name is replaced, not the space after it.
    EXPECT_EQ(Replaced("aux .txt"), "au_ .txt");
    EXPECT_EQ(Replaced("lpt1:"), "lpt1_");          // no device once the colon became part of the name
    EXPECT_EQ(Replaced("x/con"), "x_con");
}
