// The server socket's read side: OnServerSocketEvent (frame message 14, every
// event but FD_WRITE) drains the socket, cuts the bytes into lines and hands
// each to HandleServerLine. It refuses to nest (a read while lines are being
// handed on, or while a DDE client transaction runs, is deferred to the
// one-second tick), lets waiting window messages run after every 20 printed
// lines, and reports a lost connection.
#pragma once
#include <windows.h>

#include "irc/server_line_buffer.h"

// The line being received.
extern ServerLineBuffer ServerPartialLine;

// Where received lines go: HandleServerLine; tests replace it to see them.
extern void (*ReceivedLineHandler)(char *line);

// 1 when the connection ended, else 0.
int OnServerSocketEvent(LPARAM lParam);

// At this many printed lines the reader lets waiting messages run first,
// and sets the count to kPrintedLinesAfterYield.
constexpr int kPrintedLinesBeforeYield = 20;
constexpr int kPrintedLinesAfterYield = 10;
