// Address masks: every mask type for one sample address, the number variant,
// numeric hosts, '=' labels, user cutting, and the addresses that give none.
#include "irc/address_masks.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/bounded_text.h"
#include "foundation/wildcard.h"

namespace {

// The mask of address (a copy), or "FAIL".
std::string Mask(const char *address, int type)
{
    char buffer[kValueBuffer];
    CopyText(buffer, address);
    if (!BuildAddressMask(buffer, type)) return "FAIL";
    return buffer;
}

TEST(AddressMasks, EveryTypeForOneAddress)
{
    const char *address = "Nick!~user@host3.area12.example.com";
    const char *masks[] = {
        "*!~user@host3.area12.example.com",    // 0
        "*!*user@host3.area12.example.com",    // 1
        "*!*@host3.area12.example.com",        // 2
        "*!*user@*.area12.example.com",        // 3
        "*!*@*.area12.example.com",            // 4
        "Nick!~user@host3.area12.example.com", // 5
        "Nick!*user@host3.area12.example.com", // 6
        "Nick!*@host3.area12.example.com",     // 7
        "Nick!*user@*.area12.example.com",     // 8
        "Nick!*@*.area12.example.com",         // 9
    };
    for (int type = 0; type < 10; type++) {
        EXPECT_EQ(masks[type], Mask(address, type)) << type;
        // Every mask matches the address it was made from.
        EXPECT_EQ(1, WildcardMatch(masks[type], address, 0)) << type;
    }
    // Any other type gives the address itself; 10 and more are the variant.
    EXPECT_EQ("Nick!~user@host?.area??.example.com", Mask(address, 42));
    EXPECT_EQ("Nick!~user@host3.area12.example.com", Mask(address, -1));
    EXPECT_STREQ("Nick!~user@host3.area12.example.com", AddressMaskText);
}

TEST(AddressMasks, NumberVariantKeepsTheLastTwoLabels)
{
    const char *address = "Nick!~user@host3.area12.example4.com";
    EXPECT_EQ("*!*user@host?.area??.example4.com", Mask(address, 13));
    EXPECT_EQ("*!*@host?.area??.example4.com", Mask(address, 12));
    EXPECT_EQ("Nick!*@host?.area??.example4.com", Mask(address, 19));
    // Fewer than two dots: every digit goes.
    EXPECT_EQ("*!*@dial??.net?", Mask("a!b@dial42.net9", 12));
    // A numeric host keeps the numeric rule.
    EXPECT_EQ("*!*@10.1.2.*", Mask("a!b@10.1.2.3", 14));
    EXPECT_EQ("*!*@10.1.2.3", Mask("a!b@10.1.2.3", 12));
}

TEST(AddressMasks, HostShapes)
{
    struct Case {
        const char *address;
        int type;
        const char *mask;
    } cases[] = {
        {"a!b@192.168.4.77", 4, "*!*@192.168.4.*"},
        {"a!b@192.168.4.77", 9, "a!*@192.168.4.*"},
        {"a!b@localhost", 4, "*!*@localhost"},          // no dot
        {"a!b@example.com", 4, "*!*@example.com"},      // a single dot
        {"a!b@example.com", 2, "*!*@example.com"},
        {"a!b@12345", 4, "*!*@12345"},                  // numeric without a dot
        {"a!b@x=y.host.net", 4, "*!*@*.host.net"},      // '=' label, then masked
        {"a!b@x=y.host.net", 3, "*!*b@*.host.net"},
        {"a!b@x=y.host.net", 2, "*!*@x=y.host.net"},    // only types 3, 4, 8 and 9
        {"a!b@x=y.host.net", 0, "*!b@x=y.host.net"},
        {"a!b@p.q=r.host.net", 9, "a!*@*.*.host.net"},
        {"a!b@1=2.3.4.5", 4, "*!*@*.3.4.*"},             // the '=' label makes it numeric
    };
    for (const Case &c : cases) EXPECT_EQ(c.mask, Mask(c.address, c.type)) << c.address << " " << c.type;
}

TEST(AddressMasks, Users)
{
    // The ident mark goes in the starred shapes only.
    EXPECT_EQ("*!*ab@h.x", Mask("n!~ab@h.x", 1));
    EXPECT_EQ("*!*ab@h.x", Mask("n!+ab@h.x", 1));
    EXPECT_EQ("*!*-@h.x", Mask("n!-@h.x", 1)); // a lone mark stays
    EXPECT_EQ("n!~ab@h.x", Mask("n!~ab@h.x", 5));
    // Sixteen characters: the starred shapes keep the last nine.
    const char *longUser = "n!~abcdefghijklmnop@h.x";
    EXPECT_EQ("*!*hijklmnop@h.x", Mask(longUser, 1));
    EXPECT_EQ("n!*hijklmnop@h.x", Mask(longUser, 6));
    // Without a '*' before it the user stays whole, so the mask still matches.
    EXPECT_EQ("*!~abcdefghijklmnop@h.x", Mask(longUser, 0));
    EXPECT_EQ(1, WildcardMatch(Mask(longUser, 0).c_str(), longUser, 0));
    EXPECT_EQ("n!~abcdefghijklmnop@h.x", Mask(longUser, 5));
    // Parts end at a blank.
    EXPECT_EQ("*!*u@h.x", Mask("n!u@h.x extra", 1));
    EXPECT_EQ("*!*@h", Mask("n!u@h x.y.z", 4));
}

TEST(AddressMasks, AddressesWithoutAMask)
{
    for (const char *address : {"nick", "nick!", "nick!user", "nick!user@", "", "n@h!u"})
        EXPECT_EQ("FAIL", Mask(address, 3)) << address;
    EXPECT_EQ(0, BuildAddressMask(nullptr, 10, 3));
}

TEST(AddressMasks, TheMaskIsCutNeverOverrun)
{
    // Type 1 adds up to four characters: a buffer with no room fails.
    char exact[8] = "a!u@h.x";
    EXPECT_EQ(0, BuildAddressMask(exact, 1));
    char room[12] = "a!u@h.x";
    EXPECT_EQ(1, BuildAddressMask(room, 1));
    EXPECT_STREQ("*!*u@h.x", room);
    // A long address.
    std::string address = "n!u@" + std::string(900, 'h') + ".example.com";
    char big[kValueBuffer];
    CopyText(big, address.c_str());
    EXPECT_EQ(1, BuildAddressMask(big, 4));
    EXPECT_STREQ("*!*@*.example.com", big);
}

} // namespace
