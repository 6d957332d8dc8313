// Port and address choice of the socket helpers, on the loopback interface.
// Ports "held" by direct connections and script sockets come from the
// stand-in tables; ports taken by other programs make a case skip.
#include "foundation/socket_helpers.h"

#include <gtest/gtest.h>

#include "dcc/dcc_standins.h"
#include "extensions/extensions_standins.h"
#include "foundation/bounded_text.h"
#include "foundation/general_settings.h"
#include "foundation/option_vectors.h"
#include "foundation/random.h"

namespace {

enum HeldList { CHAT, SEND, GET, SCRIPT };

void Hold(HeldList list, unsigned short port)
{
    switch (list) {
    case CHAT: StandinDccChatPorts[StandinDccChatPortCount++] = port; break;
    case SEND: StandinDccSendPorts[StandinDccSendPortCount++] = port; break;
    case GET: StandinDccGetPorts[StandinDccGetPortCount++] = port; break;
    case SCRIPT: StandinScriptSocketPorts[StandinScriptSocketPortCount++] = port; break;
    }
}

// Resetting the counts is enough to empty the tables, because Hold writes from index zero again.
void ReleaseAll()
{
    StandinDccChatPortCount = StandinDccSendPortCount = StandinDccGetPortCount = 0;
    StandinScriptSocketPortCount = 0;
}

// The local address a socket is bound to; false when it is not bound.
bool LocalAddress(SOCKET s, sockaddr_in *address)
{
    // getsockname reads this length as the buffer size, so it must be set before the call.
    int length = sizeof *address;
    *address = {};
    // An unbound socket shows up either as a failed call or as port zero, so both are tested. The
    // address was zeroed first, which leaves the caller defined contents in either case.
    return getsockname(s, (sockaddr *)address, &length) == 0 && address->sin_port != 0;
}

// Whether TCP and UDP sockets can be bound to the port on any address now.
bool PortFreeInSystem(unsigned short port)
{
    // TCP and UDP have separate port spaces, so a port free for one can be taken for the other.
    for (int type : {SOCK_STREAM, SOCK_DGRAM}) {
        SOCKET s = socket(AF_INET, type, 0);
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        bool ok = bind(s, (sockaddr *)&a, sizeof a) == 0;
        // Closing comes before the result is tested, so the early return leaves no socket open and
        // a successful probe does not keep the port.
        closesocket(s);
        if (!ok) return false;
    }
    return true;
}

// A port the system has just handed out and taken back.
unsigned short SystemFreePort()
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    // The port field is still zero here, which asks the system to choose; LocalAddress then reads
    // the choice back. This shows the port free for TCP only.
    bind(s, (sockaddr *)&a, sizeof a);
    LocalAddress(s, &a);
    closesocket(s);
    return ntohs(a.sin_port);
}

class SocketHelpers : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        WSADATA data;
        WSAStartup(MAKEWORD(1, 1), &data);
    }
    void SetUp() override
    {
        ResetOptionsToDefaults();
        RandomLocalPorts = 0;
        BindToConfiguredAddress = 0;
        BindAddressText[0] = 0;
        ReleaseAll();
    }
    // Runs even when an ASSERT leaves the test body early, so kept sockets do not occupy ports in
    // later tests.
    void TearDown() override
    {
        ReleaseAll();
        for (SOCKET s : opened)
            if (s != INVALID_SOCKET) closesocket(s);
    }
    // Accepts INVALID_SOCKET too, which TearDown skips; a result can therefore be wrapped before
    // it is checked.
    SOCKET Keep(SOCKET s)
    {
        opened.push_back(s);
        return s;
    }
    std::vector<SOCKET> opened;
};

TEST_F(SocketHelpers, HeldSinglePortFailsInModeTwoAndFallsBackInModeOne)
{
    Hold(SEND, 4000);
    // Starts nonzero so that the zero expected below proves the failing call wrote to it.
    unsigned short port = 123;
    EXPECT_EQ(OpenSocketOnFreePort(4000, 4000, &port, SOCKET_KIND_LISTEN, PORT_MODE_ONLY), INVALID_SOCKET);
    EXPECT_EQ(port, 0);

    // The same held port no longer fails here: this mode falls back to a port outside the range,
    // and the reported number must match the real binding.
    SOCKET s = Keep(OpenSocketOnFreePort(4000, 4000, &port, SOCKET_KIND_LISTEN, PORT_MODE_RANGE));
    ASSERT_NE(s, INVALID_SOCKET);
    sockaddr_in a;
    ASSERT_TRUE(LocalAddress(s, &a));
    EXPECT_NE(port, 4000);
    EXPECT_EQ(ntohs(a.sin_port), port);
}

TEST_F(SocketHelpers, WholeRangeHeldEndsAfterOnePass)
{
    // The three tables together cover 1024 to 1026, so no candidate is left and the search must
    // stop by itself rather than wrap round again.
    Hold(CHAT, 1024);
    Hold(GET, 1025);
    Hold(SCRIPT, 1026);
    ASSERT_EQ(SeedRandomWith(1802, 9373), 1); // a random start inside the range
    for (int kind : {SOCKET_KIND_LISTEN, SOCKET_KIND_UDP, SOCKET_KIND_CONNECT}) {
        SCOPED_TRACE(kind);
        unsigned short port = 0;
        // For each kind the strict mode has to give up, while the range mode on the next call gets
        // a port outside 1024 to 1026.
        EXPECT_EQ(OpenSocketOnFreePort(1024, 1026, &port, kind, PORT_MODE_ONLY), INVALID_SOCKET);
        SOCKET s = Keep(OpenSocketOnFreePort(1024, 1026, &port, kind, PORT_MODE_RANGE));
        ASSERT_NE(s, INVALID_SOCKET);
        EXPECT_TRUE(port < 1024 || port > 1026) << port;
    }
}

TEST_F(SocketHelpers, SkipsPortsHeldByAnyListAndPortsInUse)
{
    // Range 47311-47314: the first port is held by a transfer, the second by
    // a chat, the third is in use by a real socket; only the fourth is free.
    const unsigned short first = 47311;
    // Only the third and fourth ports are checked, since the tables rule out the first two
    // whatever the system says.
    for (int i = 2; i < 4; i++)
        if (!PortFreeInSystem(first + i)) GTEST_SKIP() << "port " << first + i << " is in use";
    Hold(SEND, first);
    Hold(CHAT, first + 1);
    // This socket is entered in no table, so the search can learn that the port is taken only by
    // trying it.
    SOCKET busy = Keep(socket(AF_INET, SOCK_STREAM, 0));
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_port = htons(first + 2);
    ASSERT_EQ(bind(busy, (sockaddr *)&a, sizeof a), 0);
    ASSERT_EQ(listen(busy, 1), 0);

    unsigned short port = 0;
    SOCKET s = Keep(OpenSocketOnFreePort(first, first + 3, &port, SOCKET_KIND_LISTEN, PORT_MODE_ONLY));
    ASSERT_NE(s, INVALID_SOCKET);
    EXPECT_EQ(port, first + 3);
    ASSERT_TRUE(LocalAddress(s, &a));
    EXPECT_EQ(ntohs(a.sin_port), first + 3);
}

struct SystemChoiceCase {
    const char *what;
    int kind;
    int bindFlag;
    const char *bindAddress;
    bool wantPort;
    bool bound;          // expected: the socket is bound
    unsigned long local; // expected local address when bound (host order)
};

class SystemChoice : public SocketHelpers, public ::testing::WithParamInterface<SystemChoiceCase> {};

// Random ports are off, so this mode leaves the choice to the system. A connecting or UDP socket
// stays unbound unless a port number or a local address is asked for, because either needs a bind.
TEST_P(SystemChoice, ModeZeroWithoutRandomPorts)
{
    const SystemChoiceCase &c = GetParam();
    SCOPED_TRACE(c.what);
    BindToConfiguredAddress = c.bindFlag;
    CopyText(BindAddressText, c.bindAddress);
    unsigned short port = 0;
    // A null pointer means the caller does not ask for the port. The unbound cases show that the
    // 4000 to 4000 range is not enforced in this mode.
    SOCKET s = Keep(OpenSocketOnFreePort(4000, 4000, c.wantPort ? &port : nullptr, c.kind, PORT_MODE_RANDOM));
    ASSERT_NE(s, INVALID_SOCKET);
    sockaddr_in a;
    EXPECT_EQ(LocalAddress(s, &a), c.bound);
    if (c.bound) {
        EXPECT_EQ(ntohl(a.sin_addr.s_addr), c.local);
    }
    // Both sides come from one binding: the cases that ask for a port also expect a bound socket,
    // so the address has been filled in.
    if (c.wantPort) {
        EXPECT_NE(port, 0);
        EXPECT_EQ(ntohs(a.sin_port), port);
    }
}

// Test names may hold only letters, digits and underscores, so the index names the case and the
// descriptive text goes into the trace.
INSTANTIATE_TEST_SUITE_P(
    Cases, SystemChoice,
    ::testing::Values(
        SystemChoiceCase{"outgoing, nothing asked: unbound", SOCKET_KIND_CONNECT, 0, "", false, false, 0},
        SystemChoiceCase{"udp, nothing asked: unbound", SOCKET_KIND_UDP, 0, "", false, false, 0},
        SystemChoiceCase{"outgoing, port asked: bound", SOCKET_KIND_CONNECT, 0, "", true, true, INADDR_ANY},
        SystemChoiceCase{"listening: always bound", SOCKET_KIND_LISTEN, 0, "", false, true, INADDR_ANY},
        SystemChoiceCase{"outgoing, bind address: bound to it", SOCKET_KIND_CONNECT, 1, "127.0.0.1", false, true,
                         INADDR_LOOPBACK},
        SystemChoiceCase{"address set, binding off: unbound", SOCKET_KIND_CONNECT, 0, "127.0.0.1", false, false,
                         0}),
    [](const ::testing::TestParamInfo<SystemChoiceCase> &info) { return "Case" + std::to_string(info.index); });

struct BindCase {
    int bindFlag;
    const char *address;
    unsigned long expected; // host order
};

class BindAddress : public SocketHelpers, public ::testing::WithParamInterface<BindCase> {};

TEST_P(BindAddress, ConfiguredAddressOrAny)
{
    BindToConfiguredAddress = GetParam().bindFlag;
    CopyText(BindAddressText, GetParam().address);
    SOCKET s = Keep(socket(AF_INET, SOCK_STREAM, 0));
    // Port zero lets the system choose. The call must report success in every case, including
    // those whose configured address cannot be used, because it then binds to any address.
    ASSERT_EQ(BindToLocalAddress(s, 0), 1);
    sockaddr_in a;
    ASSERT_TRUE(LocalAddress(s, &a));
    EXPECT_EQ(ntohl(a.sin_addr.s_addr), GetParam().expected);
}

// With the flag set, only a usable local address is taken; a foreign address, unparsable text and
// empty text fall back to INADDR_ANY. With the flag clear even a valid address is ignored.
INSTANTIATE_TEST_SUITE_P(Cases, BindAddress,
                         ::testing::Values(BindCase{1, "127.0.0.1", INADDR_LOOPBACK},
                                           BindCase{1, "192.0.2.1", INADDR_ANY}, // not an address of this host
                                           BindCase{1, "not an address", INADDR_ANY},
                                           BindCase{1, "", INADDR_ANY},
                                           BindCase{0, "127.0.0.1", INADDR_ANY}));

TEST_F(SocketHelpers, RandomPortsAvoidTheDirectConnectionRange)
{
    RandomLocalPorts = 1;
    // The excluded range starts at 1024 and ends at 30000, so an accepted random port has to lie
    // above 30000. The 4000 passed below would break that if it were used.
    OptionSetting(OPT_DCC_FIRST_PORT) = 1024;
    OptionSetting(OPT_DCC_LAST_PORT) = 30000;
    ASSERT_EQ(SeedRandomWith(1802, 9373), 1);
    for (int i = 0; i < 5; i++) {
        unsigned short port = 0;
        // Earlier sockets stay open through the loop, so a repeated draw would meet a port in use.
        SOCKET s = Keep(OpenSocketOnFreePort(4000, 4000, &port, SOCKET_KIND_LISTEN, PORT_MODE_RANDOM));
        ASSERT_NE(s, INVALID_SOCKET);
        EXPECT_GT(port, 30000);
    }
}

TEST_F(SocketHelpers, UnknownKindFails)
{
    // Range mode normally falls back to another port, so the failure here comes from the kind. A
    // null port pointer must be accepted on this path too.
    for (int kind : {-1, 3}) EXPECT_EQ(OpenSocketOnFreePort(1024, 5000, nullptr, kind, PORT_MODE_RANGE), INVALID_SOCKET);
}

TEST_F(SocketHelpers, ProbeNeedsBothProtocolsOnExactlyThatPort)
{
    unsigned short port = 0;
    // SystemFreePort vouches for TCP only, so candidates are tried until one is free for UDP as
    // well; port stays zero if five tries fail.
    for (int i = 0; i < 5 && !port; i++) {
        unsigned short p = SystemFreePort();
        if (PortFreeInSystem(p)) port = p;
    }
    ASSERT_NE(port, 0);
    EXPECT_EQ(ProbeSockets(port), 1);

    Hold(GET, port);
    EXPECT_EQ(ProbeSockets(port), 0);
    // Without this release the table entry would still force a zero, and the UDP check below would
    // prove nothing.
    ReleaseAll();

    SOCKET udp = Keep(socket(AF_INET, SOCK_DGRAM, 0));
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    ASSERT_EQ(bind(udp, (sockaddr *)&a, sizeof a), 0);
    EXPECT_EQ(ProbeSockets(port), 0); // TCP would work, UDP does not
}

} // namespace
