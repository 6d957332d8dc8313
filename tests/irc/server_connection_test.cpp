// The server connection against a server played by the test on a loopback
// port: the registration bytes, lines cut out of the stream, a deferred
// read, the server closing the connection and the retry that follows, a
// refused connection tried up to the limit, the quit line, host overrides,
// and the retry decision itself for each state.
#include "irc/server_connection.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/bounded_text.h"
#include "foundation/general_settings.h"
#include "foundation/option_vectors.h"
#include "foundation/string_list.h"
#include "frame/command_line.h"
#include "frame/frame_messages.h"
#include "frame/timer_ids.h"
#include "frame/window_list.h"
#include "irc/irc_standins.h"
#include "irc/send_queue.h"
#include "irc/server_dispatch.h"
#include "irc/server_reader.h"

namespace {

// Filled by CollectLine, which SetUp installs in place of HandleServerLine. Lines are therefore
// recorded but not acted on, and a test has to set by hand any state that the normal handler would
// set.
std::vector<std::string> Received;
void CollectLine(char *line) { Received.push_back(line); }

// The frame's part: frame messages 10-14 and 77 to the connection.
LRESULT CALLBACK TestFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Frame messages are numbered from WM_USER, so the difference gives the FM_ number. The
    // unknown ones in this range are swallowed.
    if (message >= WM_USER && message <= WM_USER + 100) {
        switch (message - WM_USER) {
        case FM_LOCAL_HOST_LOOKUP:
            OnLocalHostLookup(lParam);
            // The lookup's answer arrives later as a message, so the attempt may have ended by
            // then. The connection goes on only if an address was found and an attempt is still
            // under way.
            if (LocalAddressNumber && ServerConnecting) ConnectToServer();
            return 0;
        case FM_SERVER_LOOKUP: OnServerLookup(lParam); return 0;
        case FM_SERVER_CONNECTED: OnServerConnected(lParam); return 0;
        case FM_SERVER_SOCKET:
            // A write event sends the next waiting line, if there is one; the other socket events
            // go to the connection. The test for SendQueue spares a call when nothing waits.
            if (WSAGETSELECTEVENT(lParam) == FD_WRITE) {
                if (SendQueue) SendServerLine(nullptr, 0);
            } else {
                OnServerSocketEvent(lParam);
            }
            return 0;
        case FM_CONTINUE_SENDING:
            if (SendQueue) SendServerLine(nullptr, 0);
            return 0;
        default: return 0;
        }
    }
    // Retry timers really run on this window, but their messages are dropped, so an attempt starts
    // only where a test calls BeginServerConnection.
    if (message == WM_TIMER) return 0; // the tests start retries themselves
    return DefWindowProcA(window, message, wParam, lParam);
}

// Empties the thread's message queue and returns without waiting. The null window handle takes the
// messages of all windows of this thread.
void Pump()
{
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

// Client and played server share one thread, so each wait has to keep dispatching messages or the
// client would stand still. The limit counts only the sleeps: 5000 ms are 500 rounds of 10. The
// last pump and check catch a condition that came true during the final sleep.
bool PumpUntil(const std::function<bool()> &done, int ms = 5000)
{
    for (int waited = 0; waited < ms; waited += 10) {
        Pump();
        if (done()) return true;
        Sleep(10);
    }
    Pump();
    return done();
}

// The test's side of the connection: a listening socket and one accepted peer.
class PlayedServer {
public:
    PlayedServer()
    {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a = {};
        // The port stays 0, so the system picks a free one; getsockname reads it back for the
        // client to use. This keeps the tests from depending on a fixed port.
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, (sockaddr *)&a, sizeof a);
        listen(listener_, 5);
        int size = sizeof a;
        getsockname(listener_, (sockaddr *)&a, &size);
        port_ = ntohs(a.sin_port);
        u_long on = 1;
        // With a blocking listener, accept would stop the thread, and with it the message loop
        // that the client needs in order to connect at all.
        ioctlsocket(listener_, FIONBIO, &on);
    }
    ~PlayedServer()
    {
        Drop();
        closesocket(listener_);
    }
    unsigned short port() const { return port_; }
    bool Accept()
    {
        // Dropping first also empties got_; otherwise ReadUntil could find its text in what an
        // earlier connection sent.
        Drop();
        return PumpUntil([this] {
            peer_ = accept(listener_, nullptr, nullptr);
            return peer_ != INVALID_SOCKET;
        });
    }
    void Send(const std::string &bytes) { send(peer_, bytes.data(), (int)bytes.size(), 0); }
    // What the client sent, read until it holds the text.
    std::string ReadUntil(const std::string &text)
    {
        // recv must return at once when no bytes have come, so that the pumping goes on between
        // tries.
        u_long on = 1;
        ioctlsocket(peer_, FIONBIO, &on);
        PumpUntil([&] {
            char buf[2048];
            int n = recv(peer_, buf, sizeof buf, 0);
            if (n > 0) got_.append(buf, n);
            return got_.find(text) != std::string::npos;
        });
        // Returns everything read since the accept, not just the text waited for. After a time-out
        // it is whatever has come so far, so the callers look for their text in the result.
        return got_;
    }
    void Drop()
    {
        // Closing the peer is how a test plays a server that hangs up. The listener stays open, so
        // the client can connect again to the same port.
        if (peer_ != INVALID_SOCKET) closesocket(peer_);
        peer_ = INVALID_SOCKET;
        got_.clear();
    }

private:
    SOCKET listener_ = INVALID_SOCKET, peer_ = INVALID_SOCKET;
    unsigned short port_ = 0;
    std::string got_;
};

class ServerConnectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetOptionsToDefaults();
        ResetConnectionState();
        InitWinsock();
        // A window class can be registered only once under its name in a process, while SetUp runs
        // for every test.
        static bool registered = false;
        if (!registered) {
            WNDCLASSA wc = {};
            wc.lpfnWndProc = TestFrameProc;
            wc.hInstance = GetModuleHandleA(nullptr);
            wc.lpszClassName = "ConnectionTestFrame";
            RegisterClassA(&wc);
            registered = true;
        }
        MainWindow = CreateWindowA("ConnectionTestFrame", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
        CopyText(FullName, "Bob Tester");
        CopyText(EmailAddress, "bob@client.example");
        CopyText(Nick, "bob");
        CopyText(CurrentServerHost, "127.0.0.1");
        CurrentServerPassword[0] = 0;
        QuitMessage[0] = 0;
        StartupServer[0] = 0;
        Received.clear();
        // Has to be in place before a test connects, or the first lines would go to the normal
        // handler and not into Received.
        ReceivedLineHandler = CollectLine;
    }
    void TearDown() override
    {
        ServerRetryPending = 0;
        // The connection is closed while its window and Winsock still exist; the window goes next,
        // and WSACleanup, the counterpart of InitWinsock, comes last.
        DisconnectServer("");
        ReceivedLineHandler = HandleServerLine;
        DestroyWindow(MainWindow);
        MainWindow = nullptr;
        ResetConnectionState();
        ResetOptionsToDefaults();
        WSACleanup();
    }
    // Connects to the played server and waits for the registration lines.
    std::string ConnectAndRegister(PlayedServer &server)
    {
        ServerPort = server.port();
        BeginServerConnection(1);
        if (!server.Accept()) return "<no connection>";
        // The full name ends the USER line, which is the last of the registration lines, so
        // waiting for it gives them all. If no connection comes, the marker text above fails any
        // comparison with expected lines.
        return server.ReadUntil(":Bob Tester\n");
    }
};

TEST_F(ServerConnectionTest, RegistersWithPasswordNickAndUser)
{
    PlayedServer server;
    CopyText(CurrentServerPassword, "letmein");
    EXPECT_EQ("PASS letmein\nNICK bob\nUSER bob client.example 127.0.0.1 :Bob Tester\n", ConnectAndRegister(server));
    EXPECT_EQ(1, ServerRegistering);
    EXPECT_STREQ("bob", CurrentNick);
    EXPECT_STREQ("127.0.0.1", TargetHost);
    EXPECT_EQ(1, AttemptCount);
}

TEST_F(ServerConnectionTest, LinesAreCutOutOfTheStream)
{
    PlayedServer server;
    ConnectAndRegister(server);
    // The blank line between the two CR LF pairs gives no entry in Received. The 1200 characters
    // without a line end are handed on in two pieces, 899 and then 301, so an overlong line loses
    // no text but arrives as two lines.
    server.Send(":irc.test 001 bob :Welcome\r\nPING :abc\r\n\r\n" + std::string(1200, 'x') + "\r\n");
    ASSERT_TRUE(PumpUntil([] { return Received.size() >= 4; }));
    EXPECT_EQ(1, ServerConnectedFlag);
    EXPECT_EQ(0, ServerConnecting);
    EXPECT_EQ(":irc.test 001 bob :Welcome", Received[0]);
    EXPECT_EQ("PING :abc", Received[1]);
    EXPECT_EQ(std::string(899, 'x'), Received[2]);
    EXPECT_EQ(std::string(301, 'x'), Received[3]);
}

TEST_F(ServerConnectionTest, AReadWhileBusyWaitsForTheTick)
{
    PlayedServer server;
    ConnectAndRegister(server);
    server.Send("first\r\n");
    ASSERT_TRUE(PumpUntil([] { return Received.size() == 1; }));
    // While this flag is set the read event is not served: the bytes stay in the socket, and
    // SocketReselectPending records that a read is owed.
    DdeTransactionBusy = 1;
    server.Send("second\r\n");
    ASSERT_TRUE(PumpUntil([] { return SocketReselectPending == 1; }));
    EXPECT_EQ(1u, Received.size());
    // The tick's re-arming brings a fresh read event.
    DdeTransactionBusy = 0;
    SocketReselectPending = 0;
    // Selecting the events again makes Winsock post a new FD_READ if data is already waiting.
    // Without it no further event would announce the bytes of "second", as the first one has been
    // used up.
    WSAAsyncSelect(ServerSocket, MainWindow, FrameMessage(FM_SERVER_SOCKET), FD_READ | FD_WRITE | FD_CLOSE);
    ASSERT_TRUE(PumpUntil([] { return Received.size() == 2; }));
    EXPECT_EQ("second", Received[1]);
}

TEST_F(ServerConnectionTest, ServerClosingIsFollowedByARetry)
{
    PlayedServer server;
    ConnectAndRegister(server);
    server.Send(":irc.test 001 bob :Welcome\r\n");
    ASSERT_TRUE(PumpUntil([] { return ServerConnectedFlag == 1; }));
    server.Drop();
    ASSERT_TRUE(PumpUntil([] { return ServerSocket == INVALID_SOCKET; }));
    EXPECT_EQ(0, ServerConnectedFlag);
    EXPECT_EQ(1, ServerRetryPending);
    EXPECT_NE(0u, ServerRetryTimer);
    EXPECT_EQ(3000, ServerRetryDelay); // the same host again
    // The count already includes the attempt that is being waited for. Starting it with
    // BeginServerConnection(0) goes on with the series, so the count is still 2 afterwards.
    EXPECT_EQ(2, AttemptCount);

    // Timer 125 starts the next attempt of the series.
    BeginServerConnection(0);
    ASSERT_TRUE(server.Accept());
    EXPECT_NE(std::string::npos, server.ReadUntil("NICK bob\n").find("NICK bob\n"));
    EXPECT_EQ(2, AttemptCount);
}

TEST_F(ServerConnectionTest, RegisteredConnectionLostReconnectsWhenAsked)
{
    OptionSetting(OPT_RECONNECT_ON_LOSS) = 1;
    PlayedServer server;
    ConnectAndRegister(server);
    server.Send(":irc.test 001 bob :Welcome\r\n");
    ASSERT_TRUE(PumpUntil([] { return ServerConnectedFlag == 1; }));
    // CollectLine only records the welcome, so the flag is set here. It is what makes the loss
    // count as one after registration, which leads to the restart timer and 1500 ms and not to the
    // retry timer and 3000.
    ServerRegistered = 1; // what the welcome's handler does
    server.Drop();
    ASSERT_TRUE(PumpUntil([] { return ServerSocket == INVALID_SOCKET; }));
    EXPECT_EQ(1, ServerRetryPending);
    EXPECT_NE(0u, ServerRestartTimer);
    EXPECT_EQ(1500, ServerRetryDelay);
}

TEST_F(ServerConnectionTest, RefusedConnectionIsTriedUpToTheLimit)
{
    OptionSetting(OPT_RETRY_COUNT) = 2;
    unsigned short closedPort;
    {
        // Takes a port from the system and gives it back at the end of the block, so that most
        // likely nobody is listening on it when the client tries.
        PlayedServer gone;
        closedPort = gone.port();
    }
    ServerPort = closedPort;
    int attempts = 0;
    BeginServerConnection(1);
    // The guard only ends the loop if retries never stop; the expected way out is the break, once
    // no retry is pending.
    for (int guard = 0; guard < 10; guard++) {
        attempts++;
        ASSERT_TRUE(PumpUntil([] { return !ServerConnecting; }));
        EXPECT_EQ(0, ServerConnectedFlag);
        if (!ServerRetryPending) break;
        BeginServerConnection(0);
    }
    EXPECT_EQ(3, attempts); // the first attempt and two retries
    // Giving up sets the count back to 0, so a later series does not start near the limit.
    EXPECT_EQ(0, AttemptCount);
}

TEST_F(ServerConnectionTest, EndingSendsTheQuitLineAndNoRetryFollows)
{
    PlayedServer server;
    ConnectAndRegister(server);
    server.Send(":irc.test 001 bob :Welcome\r\n");
    ASSERT_TRUE(PumpUntil([] { return ServerConnectedFlag == 1; }));
    EndServerConnection();
    // QuitMessage is empty, so the line is the bare "QUIT". The client has closed its socket by
    // now, but the bytes sent before that can still be read on this side.
    EXPECT_NE(std::string::npos, server.ReadUntil("QUIT\n").find("QUIT\n"));
    EXPECT_EQ(0, ServerRetryPending);
    EXPECT_EQ(INVALID_SOCKET, ServerSocket);
    EXPECT_EQ(0, ServerConnectedFlag);
}

TEST_F(ServerConnectionTest, HostOverrides)
{
    // With retries off, a failed attempt on these hosts does not start a series of its own between
    // the steps.
    OptionSetting(OPT_RETRY_CONNECT) = 0;
    // A port of 0 (or none) gives the default server port.
    HostOverridePending = 1;
    CopyText(HostOverride, "127.0.0.2:0");
    BeginServerConnection(1);
    EXPECT_STREQ("127.0.0.2", TargetHost);
    EXPECT_EQ(6667, ServerPort);
    EXPECT_EQ(0, HostOverridePending);
    ServerRetryPending = 0;
    DisconnectServer("");

    // Without '.' it names a server group; an unknown group does not connect.
    CopyText(CurrentServerHost, "127.0.0.1");
    HostOverridePending = 1;
    CopyText(HostOverride, "nosuchgroup");
    // The override holds no '.', so it is looked up as a group name. As there is no such group, no
    // socket is opened and the current host is left as it was.
    BeginServerConnection(1);
    EXPECT_EQ(0, ServerConnecting);
    EXPECT_EQ(INVALID_SOCKET, ServerSocket);
    EXPECT_STREQ("127.0.0.1", CurrentServerHost);

    // The command line's server is a host even without '.'.
    CopyText(StartupServer, "localhost:7001");
    BeginServerConnection(1);
    EXPECT_STREQ("localhost", TargetHost);
    EXPECT_EQ(7001, ServerPort);
    EXPECT_EQ(1, ServerAddressFromOutside);
    // The startup server is used up by the first connection, so later ones do not return to it.
    EXPECT_STREQ("", StartupServer);
}

TEST_F(ServerConnectionTest, MissingIdentityOpensSetupInstead)
{
    Nick[0] = 0;
    BeginServerConnection(1);
    EXPECT_EQ(0, ServerConnecting);
    EXPECT_EQ(1, SetupOpenedForConnection);
    MSG m;
    // The command is only posted, so it is taken from the queue here before a pump could dispatch
    // it. The call has returned by then without opening a connection.
    EXPECT_TRUE(PeekMessageA(&m, MainWindow, WM_COMMAND, WM_COMMAND, PM_REMOVE));
}

// The retry decision for each state, without sockets.
TEST_F(ServerConnectionTest, RetryDecisions)
{
    // Each row sets the whole state by hand, calls ScheduleServerRetry once and compares what it
    // leaves. The delay tells the cases apart: 1500 for a further address or a registered
    // connection that was lost, 3000 for the same host again, 30000 when throttled.
    struct Case {
        const char *name;
        int connecting, connected, registered, retry, reconnect, throttled, addresses, quitSent;
        int pending;     // a timer runs afterwards
        UINT timer;      // which one
        int delay;       // its delay
        int reason;      // failure reason left
    } cases[] = {
        {"refused, retry on", 1, 0, 0, 1, 0, 0, 0, 0, 1, TIMER_SERVER_RETRY, 3000, 0},
        {"refused, throttled", 1, 0, 0, 1, 0, 1, 0, 0, 1, TIMER_SERVER_RETRY, 30000, 0},
        {"refused, next address", 1, 0, 0, 1, 0, 0, 1, 0, 1, TIMER_SERVER_RETRY, 1500, 0},
        {"refused, retry off, next address", 1, 0, 0, 0, 0, 0, 1, 0, 1, TIMER_SERVER_RESTART, 1500, 0},
        {"refused, retry off, none left", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, FAILURE_CONNECT},
        {"lost before welcome, retry off, reconnect", 0, 1, 0, 0, 1, 0, 0, 0, 1, TIMER_SERVER_RESTART, 3000, 0},
        {"lost before welcome, nothing on", 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, FAILURE_GAVE_UP},
        {"lost after welcome, reconnect", 0, 1, 1, 1, 1, 0, 0, 0, 1, TIMER_SERVER_RESTART, 1500, 0},
        {"lost after welcome, reconnect off", 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0},
        {"quit sent", 0, 1, 1, 1, 1, 0, 0, 1, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        ServerConnecting = c.connecting;
        ServerConnectedFlag = c.connected;
        ServerRegistered = c.registered;
        OptionSetting(OPT_RETRY_CONNECT) = c.retry;
        OptionSetting(OPT_RECONNECT_ON_LOSS) = c.reconnect;
        ServerThrottled = c.throttled;
        QuitSent = c.quitSent;
        // Frees what the row before left; a row whose retry did not take the address still has it
        // in the list.
        ListFree(OtherServerAddresses);
        OtherServerAddresses = c.addresses ? ListAdd(nullptr, "127.0.0.9", 0, 0) : nullptr;
        CopyText(CurrentServerHost, "127.0.0.1");
        AttemptCount = 1;
        ServerRestartTimer = ServerRetryTimer = 0;
        ServerRetryDelay = 0;
        // Starts with a reason already set, so that a 0 afterwards shows it was cleared. A
        // scheduled retry clears it, while a refused connection with nothing left to try keeps
        // FAILURE_CONNECT.
        FailureReason = FAILURE_CONNECT;

        ScheduleServerRetry(0);
        EXPECT_EQ(c.pending, ServerRetryPending) << c.name;
        if (c.pending) {
            EXPECT_EQ(c.delay, ServerRetryDelay) << c.name;
            EXPECT_NE(0u, c.timer == TIMER_SERVER_RETRY ? ServerRetryTimer : ServerRestartTimer) << c.name;
            // Just one of the two timers may run; with both, two attempts would be started for a
            // single loss.
            EXPECT_EQ(0u, c.timer == TIMER_SERVER_RETRY ? ServerRestartTimer : ServerRetryTimer) << c.name;
        }
        // The next address is made the current host when the retry is scheduled, not when the
        // timer fires.
        if (c.addresses && c.pending) EXPECT_STREQ("127.0.0.9", CurrentServerHost) << c.name;
        if (!c.quitSent) EXPECT_EQ(c.reason, FailureReason) << c.name;
        // The timers are real ones on MainWindow, so they are stopped before the next row sets the
        // two variables to 0.
        KillTimer(MainWindow, TIMER_SERVER_RETRY);
        KillTimer(MainWindow, TIMER_SERVER_RESTART);
    }
    // The rows pretend to be connected without having a socket; TearDown must not find these flags
    // still set when it disconnects.
    ServerConnecting = ServerConnectedFlag = ServerRegistered = QuitSent = 0;
    ListFree(OtherServerAddresses);
    OtherServerAddresses = nullptr;
}

TEST_F(ServerConnectionTest, HostWithThreeAddressesIsTriedOnEachInTurn)
{
    ServerConnecting = 1;
    OtherServerAddresses = ListAdd(ListAdd(nullptr, "10.0.0.2", 0, 0), "10.0.0.3", 0, 0);
    CopyText(CurrentServerHost, "10.0.0.1");
    AttemptCount = 1;
    std::vector<std::string> hosts;
    for (int i = 0; i < 3; i++) {
        ScheduleServerRetry(0);
        hosts.push_back(CurrentServerHost);
        EXPECT_EQ(i < 2 ? 1500 : 3000, ServerRetryDelay) << i;
    }
    EXPECT_EQ((std::vector<std::string>{"10.0.0.2", "10.0.0.3", "10.0.0.3"}), hosts);
    // The count starts at 1 and each of the three calls adds one, whether or not the address
    // changed.
    EXPECT_EQ(4, AttemptCount);
    ServerConnecting = 0;
}

TEST_F(ServerConnectionTest, RequireConnectionAndErrorTexts)
{
    EXPECT_EQ(0, RequireServerConnection(2));
    ServerConnectedFlag = 1;
    EXPECT_EQ(0, RequireServerConnection(2)); // no socket
    // Both the flag and a socket other than INVALID_SOCKET are needed for a 1. The number is made
    // up, so it is taken back before TearDown could close it.
    ServerSocket = (SOCKET)77;
    EXPECT_EQ(1, RequireServerConnection(2));
    ServerSocket = INVALID_SOCKET;
    ServerConnectedFlag = 0;

    EXPECT_STREQ("WSAECONNREFUSED Connection refused", SocketErrorText(10061));
    EXPECT_STREQ("Unknown error 12345", SocketErrorText(12345));
    char text[200];
    // The user's text leaves out the WSA name that SocketErrorText puts in front, and error 0
    // gives no reason after the colon, nor the colon itself.
    EXPECT_STREQ("Connection failed: Connection refused", FormatConnectError(10061, text, sizeof text));
    EXPECT_STREQ("Connection failed", FormatConnectError(0, text, sizeof text));
}

} // namespace
