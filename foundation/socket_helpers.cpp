// Local address and port choice for every socket (see socket_helpers.h).
#include "foundation/socket_helpers.h"

#include <cmath>

#include "dcc/dcc_standins.h"
#include "extensions/extensions_standins.h"
#include "foundation/general_settings.h"
#include "foundation/option_vectors.h"
#include "foundation/random.h"

// The range of random ports of mode 0.
constexpr int kRandomPortLow = 1024;
constexpr int kRandomPortHigh = 65000;
// Ports tried before the system is left to choose.
constexpr int kPortTries = 50;

static bool BindAddressConfigured() { return BindToConfiguredAddress && BindAddressText[0]; }

int BindToLocalAddress(SOCKET socket, unsigned short port)
{
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    if (BindAddressConfigured()) {
        // A text that is no dotted address (inet_addr's INADDR_NONE) would
        // bind to the broadcast address, which some stacks accept.
        address.sin_addr.s_addr = inet_addr(BindAddressText);
        if (address.sin_addr.s_addr != INADDR_NONE && bind(socket, (sockaddr *)&address, sizeof address) == 0)
            return 1;
    }
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    return bind(socket, (sockaddr *)&address, sizeof address) == 0;
}

static SOCKET CreateSocketOfKind(int kind)
{
    return socket(AF_INET, kind == SOCKET_KIND_UDP ? SOCK_DGRAM : SOCK_STREAM, 0);
}

// Whether a direct connection or a script socket holds the port.
static bool PortIsHeld(int port)
{
    unsigned short p = (unsigned short)port;
    return DccChatHoldsPort(p) || DccSendHoldsPort(p) || DccGetHoldsPort(p) || ScriptSocketHoldsPort(p);
}

// A random port of low..high.
static int RandomPort(int low, int high)
{
    return low + (int)fmodl(DrawRandom(), (long double)(high - low + 1));
}

static int NextPort(int port, int low, int high) { return port >= high ? low : port + 1; }

// Creates a socket of the kind bound (and for kind 0 listening) on the port.
// The first socket only tests the port; a second one is opened on it and
// returned. INVALID_SOCKET when the port cannot be used; *created is false
// when no socket could be created at all.
static SOCKET OpenOnPort(int kind, int port, bool *created)
{
    *created = true;
    for (int round = 0; round < 2; round++) {
        SOCKET s = CreateSocketOfKind(kind);
        if (s == INVALID_SOCKET) {
            *created = false;
            return INVALID_SOCKET;
        }
        if (!BindToLocalAddress(s, (unsigned short)port) || (kind == SOCKET_KIND_LISTEN && listen(s, 5) != 0)) {
            closesocket(s);
            return INVALID_SOCKET;
        }
        if (round == 1) return s;
        closesocket(s);
    }
    return INVALID_SOCKET;
}

// Searches low..high for a usable port; the socket, or INVALID_SOCKET.
static SOCKET SearchRange(int low, int high, unsigned short *outPort, int kind, int mode)
{
    int dccLow = OptionPort(OPT_DCC_FIRST_PORT), dccHigh = OptionPort(OPT_DCC_LAST_PORT);
    int start = low == high ? low : RandomPort(low, high);
    int port = start;
    for (int tries = 0; tries < kPortTries; tries++) {
        if (mode == PORT_MODE_RANDOM && port >= dccLow && port <= dccHigh) {
            start = port = RandomPort(low, high);
            continue;
        }
        // Every list is asked again after each step, so the port reached is
        // free in all of them.
        bool aroundOnce = false;
        while (PortIsHeld(port)) {
            port = NextPort(port, low, high);
            if (port == start) {
                aroundOnce = true;
                break;
            }
        }
        if (aroundOnce) break;
        bool created;
        SOCKET s = OpenOnPort(kind, port, &created);
        if (!created) break;
        if (s != INVALID_SOCKET) {
            if (outPort) *outPort = (unsigned short)port;
            return s;
        }
        port = NextPort(port, low, high);
        if (port == start) break;
    }
    return INVALID_SOCKET;
}

SOCKET OpenSocketOnFreePort(int low, int high, unsigned short *outPort, int kind, int mode)
{
    if (outPort) *outPort = 0;
    if (kind < SOCKET_KIND_LISTEN || kind > SOCKET_KIND_CONNECT) return INVALID_SOCKET;

    bool search = true;
    if (mode == PORT_MODE_RANDOM) {
        search = RandomLocalPorts != 0;
        low = kRandomPortLow;
        high = kRandomPortHigh;
    }
    // A range that holds no port (or port 0, the system's choice) is not searched.
    if (low < 1 || high > 65535 || low > high) search = false;
    if (search) {
        SOCKET s = SearchRange(low, high, outPort, kind, mode);
        if (s != INVALID_SOCKET) return s;
    }

    // No port of the range: the system chooses.
    if (mode == PORT_MODE_ONLY) return INVALID_SOCKET;
    SOCKET s = CreateSocketOfKind(kind);
    if (s == INVALID_SOCKET) return INVALID_SOCKET;
    if (kind != SOCKET_KIND_LISTEN && !BindAddressConfigured() && !outPort) return s;
    if (!BindToLocalAddress(s, 0) || (kind == SOCKET_KIND_LISTEN && listen(s, 5) != 0)) {
        closesocket(s);
        return INVALID_SOCKET;
    }
    if (outPort) {
        sockaddr_in address = {};
        int length = sizeof address;
        if (getsockname(s, (sockaddr *)&address, &length) != 0) {
            closesocket(s);
            return INVALID_SOCKET;
        }
        *outPort = ntohs(address.sin_port);
    }
    return s;
}

int ProbeSockets(unsigned short port)
{
    SOCKET s = OpenSocketOnFreePort(port, port, nullptr, SOCKET_KIND_LISTEN, PORT_MODE_ONLY);
    if (s == INVALID_SOCKET) return 0;
    closesocket(s);
    s = OpenSocketOnFreePort(port, port, nullptr, SOCKET_KIND_UDP, PORT_MODE_ONLY);
    if (s == INVALID_SOCKET) return 0;
    closesocket(s);
    return 1;
}
