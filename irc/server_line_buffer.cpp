// Cutting the server's byte stream into lines (see server_line_buffer.h).
#include "irc/server_line_buffer.h"

#include <cstring>

void ClearServerLineBuffer(ServerLineBuffer *buffer)
{
    buffer->length = 0;
    buffer->text[0] = 0;
}

// Hands the partial line on through a copy of its own, so that the sink may
// clear the buffer or feed it again.
static int HandOn(ServerLineBuffer *buffer, ServerLineSink sink, void *context)
{
    char line[kPartialLineSize];
    std::memcpy(line, buffer->text, buffer->length);
    line[buffer->length] = 0;
    ClearServerLineBuffer(buffer);
    return sink(line, context);
}

int FeedServerLineBytes(ServerLineBuffer *buffer, const char *bytes, int count, ServerLineSink sink, void *context)
{
    if (buffer->length < 0 || buffer->length >= kLineHandOnLength) ClearServerLineBuffer(buffer);
    for (int i = 0; i < count; i++) {
        char c = bytes[i];
        if (c == '\r') continue;
        if (c == '\n') {
            if (buffer->length > 0 && !HandOn(buffer, sink, context)) return 0;
            continue;
        }
        if (c == 0) continue; // a NUL would end the line early for every reader after this one
        buffer->text[buffer->length++] = c;
        buffer->text[buffer->length] = 0;
        if (buffer->length >= kLineHandOnLength && !HandOn(buffer, sink, context)) return 0;
    }
    return 1;
}
