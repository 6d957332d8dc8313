// The registration lines' fields from the identity settings.
#include "irc/registration_lines.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The '@' in the address decides: the text before it becomes the user name, cut at the first
// blank, and the ident id counts only where there is no '@'. So "@example.org" with "ident" still
// gives kUserNameNoLocalPart, while "noatsign" with "idme" gives "idme".
TEST(RegistrationLines, UserNameFromEmailOrIdentId)
{
    struct Case {
        const char *email, *ident, *user;
    } cases[] = {
        {"bob@example.org", "", "bob"},
        {"@example.org", "ident", kUserNameNoLocalPart}, // nothing before '@'
        {"noatsign", "", kUserNameNoAddress},
        {"noatsign", "idme", "idme"},
        {"john doe@example.org", "", "john"}, // a blank would shift the USER parameters
    };
    for (const Case &c : cases) {
        char out[100];
        EXPECT_STREQ(c.user, RegistrationUserName(c.email, c.ident, out, sizeof out)) << c.email;
    }
}

// An empty host falls back to the part of the address after '@', and either source is cut at its
// first blank: "my host" gives "my" and "a@b c" gives "b".
TEST(RegistrationLines, HostFieldNeverHoldsABlankNorIsEmpty)
{
    struct Case {
        const char *host, *email, *field;
    } cases[] = {
        {"myhost", "a@b.org", "myhost"},
        {"", "a@mail.example.org", "mail.example.org"},
        {"my host", "a@b", "my"},
        {"", "a@b c", "b"},
        {"", "noat", kEmptyHostField},
    };
    for (const Case &c : cases) {
        char out[100];
        EXPECT_STREQ(c.field, RegistrationHostField(c.host, c.email, out, sizeof out)) << c.host << "|" << c.email;
    }
}

TEST(RegistrationLines, LineTexts)
{
    // An empty password gives an empty text, so there is no PASS line to send; an empty quit text
    // drops the " :" part as well.
    char out[950];
    EXPECT_STREQ("PASS secret\n", FormatPassLine("secret", out, sizeof out));
    EXPECT_STREQ("", FormatPassLine("", out, sizeof out));
    EXPECT_STREQ("NICK bob\n", FormatNickLine("bob", out, sizeof out));
    EXPECT_STREQ("USER bob myhost irc.example.org :Bob Smith\n",
                 FormatUserLine("bob", "myhost", "irc.example.org", "Bob Smith", out, sizeof out));
    EXPECT_STREQ("QUIT :bye all\n", FormatQuitLine("bye all", out, sizeof out));
    EXPECT_STREQ("QUIT\n", FormatQuitLine("", out, sizeof out));
}

} // namespace
