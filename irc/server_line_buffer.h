// Cutting the server's byte stream into lines: carriage returns are dropped,
// a line feed ends a line, an empty line is not passed on, and a line that
// grows to 899 characters is handed on as if a line feed had come (the rest
// starts a new line). Pure text work, no window system: the reader
// (server_reader.cpp) feeds it what recv returned.
#pragma once

constexpr int kPartialLineSize = 999;  // the partial line's buffer
constexpr int kLineHandOnLength = 899; // a line is handed on at this length at the latest
constexpr int kReceiveChunk = 949;     // bytes read by one recv

// The line being received and its length.
struct ServerLineBuffer {
    char text[kPartialLineSize];
    int length;
};

void ClearServerLineBuffer(ServerLineBuffer *buffer);

// Receives one complete line (terminated, writable, without CR or LF).
// Returns 0 to stop the walk (the connection ended meanwhile), else 1.
using ServerLineSink = int (*)(char *line, void *context);

// Walks count bytes: CR is dropped, LF ends the partial line (handed to sink
// when not empty), any other byte is appended and at 899 bytes the line is
// handed on. The buffer is cleared before the sink runs, so a sink may
// clear or reuse it. Returns 1 when every byte was walked, 0 when the sink
// stopped the walk.
int FeedServerLineBytes(ServerLineBuffer *buffer, const char *bytes, int count, ServerLineSink sink, void *context);
