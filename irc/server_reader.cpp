// The server socket's read side (see server_reader.h). Handlers that run
// for a line may print, fire events, send, close windows or even end the
// connection and start a new one; the connection serial tells the reader
// that the socket it was reading is gone, so no byte of an old connection
// reaches the parser afterwards.
#include "irc/server_reader.h"

#include "chrome/chrome_standins.h"
#include "foundation/bounded_text.h"
#include "foundation/resource_strings.h"
#include "foundation/text_limits.h"
#include "frame/colours.h"
#include "frame/frame_messages.h"
#include "frame/frame_standins.h"
#include "frame/line_printer.h"
#include "frame/message_loop.h"
#include "frame/window_list.h"
#include "irc/connection_print.h"
#include "irc/server_connection.h"
#include "irc/server_dispatch.h"

ServerLineBuffer ServerPartialLine;
void (*ReceivedLineHandler)(char *line) = HandleServerLine;

// Hands one line to the parser while the connection it came from lasts.
static int DeliverServerLine(char *line, void *context)
{
    unsigned serial = *(unsigned *)context;
    if (serial != ServerConnectionSerial || ServerSocket == INVALID_SOCKET) return 0;
    ReceivedLineHandler(line);
    return serial == ServerConnectionSerial && ServerSocket != INVALID_SOCKET;
}

// Lets the waiting window messages run, up to the next socket message or
// the quit message (at most a bounded number, so a message that keeps
// coming back cannot hold the reader).
static void DispatchWaitingMessages()
{
    MSG message;
    for (int count = 0; count < 2000; count++) {
        if (!PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_NOYIELD)) return;
        if (message.message == WM_QUIT || message.message == FrameMessage(FM_SERVER_SOCKET)) return;
        if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD)) return;
        PreTranslateAndDispatch(&message);
    }
}

// The connection ended: a read error is reported, then the loss; the retry
// is decided and the connection torn down. Returns 1.
static int EndServerRead(int error)
{
    if (error && ServerConnectedFlag) {
        char line[kLineBuffer];
        FormatText(line, sizeof line, kReadErrorFormat, SocketErrorText(error));
        StatusPrint(line, Info2Colour, CONNECTION_PRINT_TIME_STAMP | CONNECTION_PRINT_WRAP);
    }
    if (ServerConnectedFlag) {
        StatusSeparator(0);
        StatusAdd(LoadResString(MSG_DISCONNECTED), InfoColour, CONNECTION_PRINT_TIME_STAMP);
    }
    ScheduleServerRetry(0);
    DisconnectServer(kPeerClosedText);
    QuitSent = 0;
    return 1;
}

int OnServerSocketEvent(LPARAM lParam)
{
    if (ServerSocket == INVALID_SOCKET) return 0;
    StartTrayBlink(2);
    if (ServerConnecting) MarkServerConnected();

    int error = WSAGETSELECTERROR(lParam);
    if (error) return EndServerRead(error);

    if (ServerReading || DdeTransactionBusy) {
        SocketReselectPending = 1;
        return 0;
    }
    if (PrintedLineCount >= kPrintedLinesBeforeYield) {
        PrintedLineCount = kPrintedLinesAfterYield;
        unsigned serial = ServerConnectionSerial;
        DispatchWaitingMessages();
        if (ServerSocket == INVALID_SOCKET || serial != ServerConnectionSerial) return 0;
    }

    SocketReselectPending = 0;
    for (;;) {
        char received[kReceiveChunk + 1];
        int n = recv(ServerSocket, received, kReceiveChunk, 0);
        if (n == SOCKET_ERROR) {
            int readError = WSAGetLastError();
            if (readError == WSAEWOULDBLOCK) return 0;
            return EndServerRead(readError);
        }
        if (n <= 0) return EndServerRead(0);
        received[n] = 0;

        unsigned serial = ServerConnectionSerial;
        ServerReading = 1;
        int counting = PrintedLineCounting;
        PrintedLineCounting = 1; // the printer counts what these lines print
        int whole = FeedServerLineBytes(&ServerPartialLine, received, n, DeliverServerLine, &serial);
        PrintedLineCounting = counting;
        ServerReading = 0;
        // A handler ended the connection: its teardown has run already.
        if (!whole || serial != ServerConnectionSerial || ServerSocket == INVALID_SOCKET) return 1;
    }
}
