// Sockets for direct connections, the finger client, the ident and listening
// servers, proxies and script sockets are all opened here, so that one
// policy picks their local address and port: the configured bind address or
// any address, a port from the caller's range or at random, skipping ports
// that running direct connections and script sockets hold. Winsock 1.1,
// Internet family only.
#pragma once
#include <windows.h>

// Socket kinds of OpenSocketOnFreePort.
enum LocalSocketKind {
    SOCKET_KIND_LISTEN = 0,  // TCP, listening with a backlog of 5
    SOCKET_KIND_UDP = 1,     // UDP
    SOCKET_KIND_CONNECT = 2, // TCP for an outgoing connection (not listening)
};

// Port modes of OpenSocketOnFreePort.
enum LocalPortMode {
    PORT_MODE_RANDOM = 0,   // the caller's range is ignored: a random port of 1024-65000
                            // outside the direct-connection range when the random-ports
                            // setting is on, else the system's choice
    PORT_MODE_RANGE = 1,    // the caller's range, else the system's choice
    PORT_MODE_ONLY = 2,     // the caller's range only
};

// Binds the socket to the port (host order) on the configured local address
// when binding to it is switched on and an address is set; otherwise, or
// when that bind fails, on any address. 1 when bound.
int BindToLocalAddress(SOCKET socket, unsigned short port);

// Opens a socket of the kind on a free local port and returns it, or
// INVALID_SOCKET (-1). In modes 0 and 1 at most 50 ports are tried, from a
// random start and upwards with wrap-around, one pass around the range at
// most. When no port is found, mode 2 fails and the others let the system
// choose (a UDP or outgoing socket is then left unbound unless a bind
// address is configured or the port is asked for). The port used goes to
// *outPort (0 when none is known); outPort may be null.
SOCKET OpenSocketOnFreePort(int low, int high, unsigned short *outPort, int kind, int mode);

// 1 when both a listening TCP socket and a UDP socket can be opened on
// exactly that port (both are closed again).
int ProbeSockets(unsigned short port);
