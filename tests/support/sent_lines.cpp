// The list of lines "sent" to the server in test programs that read
// StandinSentLines (irc/irc_standins.h): a program that uses the list links
// this file, whose start-up diverts every line given to SendServerLine into
// the list (text, and the origin tag as the node's value) instead of the
// socket. Programs that never name the list send for real.
#include "foundation/string_list.h"
#include "irc/irc_standins.h"
#include "irc/send_queue.h"

StringListNode *StandinSentLines = nullptr;

namespace {

int RecordSentLine(const char *line, int origin)
{
    if (line) StandinSentLines = ListAdd(StandinSentLines, line, 0, origin);
    return 1;
}

struct DivertAtStart {
    DivertAtStart() { DivertServerLines = RecordSentLine; }
} divertAtStart;

} // namespace
