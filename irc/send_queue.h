// Every protocol line the client sends to the server goes through
// SendServerLine: one line per call, oldest queued line first, the unsent
// rest of a line kept for the socket's next write event or the frame's
// continue message (frame message 77). Flood control (flood_control.h)
// decides before each send whether an automatic line is held instead.
#pragma once

struct StringListNode;

// Origin tags of SendServerLine.
enum SendOrigin {
    SEND_TYPED = 0,      // typed by the user, or the connection's own lines: never held
    SEND_ATTRIBUTED = 1, // an automatic reply caused by another user: may be held, attributed
    SEND_AUTOMATIC = 2,  // other automatic lines: may be held, not attributed
};

// The send queue, oldest first: node text the line as it will be sent, value
// the origin tag, or -1 on the node handed to the socket by the last call.
extern StringListNode *SendQueue;

// Sends one line (null: only the queue's head, for the write event and the
// continue message). The caller formats the whole line ending in a single
// line feed. A line never becomes more than one protocol line: it ends at
// its first CR or LF, and one line feed ends what is sent. Returns 1 when
// the line was sent, held, or there was nothing to send; 0 when it was
// queued for later or the connection failed.
int SendServerLine(const char *line, int origin);

// The length of the line's one protocol line (up to its first CR or LF) and
// whether the text is already exactly that line and a single line feed.
int ProtocolLineLength(const char *line, int *alreadyExact);

// Frees the send queue and the flood queue (a new attempt, the teardown).
void FreeSendQueues();

// The raw-traffic log's form of a sent line: a password or operator
// password, and the text after IDENTIFY in a message, are replaced by
// asterisks. Returns out.
char *MaskSecretsForLog(const char *line, char *out, int size);

// Posts the continue message to the frame (frame message 77).
void PostContinueSending();

// Tests: when set, every line given to SendServerLine goes to this function
// instead (no socket, queue or flood control), and its result is returned.
using ServerLineDivert = int (*)(const char *line, int origin);
extern ServerLineDivert DivertServerLines;

// Sends bytes on the server socket; tests replace it to see what is sent
// and to make the socket refuse or take part of a line. Returns what send
// returns (-1 on an error, with the error in *error).
using ServerSendFunction = int (*)(const char *bytes, int length, int *error);
extern ServerSendFunction ServerSend;
int SendOnServerSocket(const char *bytes, int length, int *error);
