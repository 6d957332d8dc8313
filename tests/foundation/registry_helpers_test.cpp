// Registry texts under the program's key, under both roots the system
// version can choose.
#include "foundation/registry_helpers.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "foundation/settings_schema.h"
#include "foundation/text_limits.h"
#include "frame/startup.h"

namespace {

// A name no other test process uses.
std::string UniqueName(const char *what)
{
    // For "round" in process 1234 this gives "test-round-1234", so test runs at the same time do
    // not delete each other's entries.
    return std::string("test-") + what + "-" + std::to_string(GetCurrentProcessId());
}

// Ties a value of NewShell to the registry root and key path the helpers must use with it.
struct Root {
    int newShell;
    HKEY root;
    const char *path;
};

class RegistryTexts : public ::testing::TestWithParam<Root> {
protected:
    // NewShell is a global, so it is set before each test and put back to 1 afterwards for the
    // tests that follow.
    void SetUp() override { NewShell = GetParam().newShell; }
    void TearDown() override { NewShell = 1; }
};

TEST_P(RegistryTexts, RoundTripUnderTheProgramKey)
{
    std::string name = UniqueName("round");
    ASSERT_EQ(RegistryWriteString(name.c_str(), "first value"), 1);
    ASSERT_EQ(RegistryWriteString(name.c_str(), "second value"), 1);

    // The text is the default value of a subkey of the program's key.
    char direct[kValueBuffer] = "";
    // RegQueryValueA reads the buffer's capacity from size and then stores the length there, so it
    // must be set before the call.
    LONG size = sizeof direct;
    std::string subkey = std::string(GetParam().path) + "\\" + name;
    // Reading past the helpers proves the place of the text; a round trip alone would also pass if
    // both used the same wrong key.
    EXPECT_EQ(RegQueryValueA(GetParam().root, subkey.c_str(), direct, &size), ERROR_SUCCESS);
    EXPECT_STREQ(direct, "second value");

    char buffer[kValueBuffer] = "junk";
    EXPECT_EQ(RegistryReadString(name.c_str(), buffer), 1);
    EXPECT_STREQ(buffer, "second value");

    EXPECT_EQ(RegistryDeleteString(name.c_str()), 1);
    // Five bytes include the closing zero. The junk shows that a failed read empties the buffer
    // and does not just leave it alone.
    CopyMemory(buffer, "junk", 5);
    EXPECT_EQ(RegistryReadString(name.c_str(), buffer), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(RegistryDeleteString(name.c_str()), 0);
}

INSTANTIATE_TEST_SUITE_P(Roots, RegistryTexts,
                         ::testing::Values(Root{1, HKEY_CURRENT_USER, kRegistryKeyPath},
                                           Root{0, HKEY_CLASSES_ROOT, kRegistryKeyPathOld}));

TEST(RegistryHelpers, ANameNeverWrittenReadsEmpty)
{
    char buffer[kValueBuffer] = "junk";
    EXPECT_EQ(RegistryReadString(UniqueName("never").c_str(), buffer), 0);
    EXPECT_STREQ(buffer, "");
}

} // namespace
