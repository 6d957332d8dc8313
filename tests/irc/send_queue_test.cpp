// The send queue and flood control against a pretend socket (ServerSend):
// one protocol line per call, the unsent rest first, refused lines kept in
// order, and flood control holding automatic lines under the byte budget
// while typed lines always go out.
#include "irc/send_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/bounded_text.h"
#include "foundation/option_vectors.h"
#include "foundation/string_list.h"
#include "frame/frame_messages.h"
#include "frame/window_list.h"
#include "irc/flood_control.h"
#include "irc/irc_standins.h"
#include "irc/server_connection.h"
#include "irc/server_parser.h"

namespace {

// Scripts the results of the next sends. wouldBlock is looked at first, then error, then takeOnly,
// so a refused send leaves a waiting takeOnly in place for a later one.
struct PretendSocket {
    std::string sent;   // every byte taken
    int wouldBlock = 0; // refuse this many sends with WSAEWOULDBLOCK
    int takeOnly = -1;  // the next send takes only this many bytes
    int error = 0;      // every send fails with this error
    int calls = 0;
};
PretendSocket Socket;

// Stands in for the real send through the ServerSend pointer. It keeps the same contract: the
// count of bytes taken, or SOCKET_ERROR with the reason in *error.
int PretendSend(const char *bytes, int length, int *error)
{
    Socket.calls++;
    if (Socket.wouldBlock > 0) {
        Socket.wouldBlock--;
        *error = WSAEWOULDBLOCK;
        return SOCKET_ERROR;
    }
    if (Socket.error) {
        *error = Socket.error;
        return SOCKET_ERROR;
    }
    int n = Socket.takeOnly >= 0 && Socket.takeOnly < length ? Socket.takeOnly : length;
    // A short send happens once; with -1 the following send takes its whole length again.
    Socket.takeOnly = -1;
    Socket.sent.append(bytes, (size_t)n);
    *error = 0;
    return n;
}

// A server line as the parser leaves it, for attributing held lines.
struct Message {
    // Tests put the address of message into CurrentServerMessage, so the object has to outlive the
    // sends that are attributed to it. They set the pointer back to nullptr before the object goes
    // out of scope.
    ServerMessage message;
    char *words[kServerWordSlots];
    explicit Message(const char *line)
    {
        // The clearing comes first because it ties the message to the words array, which the split
        // then has at hand.
        ClearServerMessage(&message, words, kServerWordSlots);
        SplitServerLine(&message, line);
        CutSenderAddress(&message);
    }
};

class SendQueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetOptionsToDefaults();
        ResetConnectionState();
        Socket = PretendSocket();
        // A message-only window is enough: continue messages posted to it stay in this thread's
        // queue until ContinuePosted takes them out, so nothing is sent behind the test's back.
        window_ = CreateWindowA("STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        MainWindow = window_;
        ServerSocket = (SOCKET)4242; // never used: the pretend socket takes the bytes
        ServerSend = PretendSend;
        CopyText(CurrentNick, "me");
    }
    // The queues and the flood state are globals, so lines left by one test would otherwise be
    // sent or counted in the next. The invented socket number is also replaced before other code
    // can use it.
    void TearDown() override
    {
        FreeSendQueues();
        ResetFloodState();
        ServerSend = SendOnServerSocket;
        ServerSocket = INVALID_SOCKET;
        MainWindow = nullptr;
        DestroyWindow(window_);
        ResetOptionsToDefaults();
    }
    // Continue messages posted since the last look.
    int ContinuePosted()
    {
        MSG m;
        int n = 0;
        // The same message number is both the lower and the upper limit, so other messages stay
        // queued. PM_REMOVE makes each one count once: a second look without a new post gives 0.
        while (PeekMessageA(&m, window_, FrameMessage(FM_CONTINUE_SENDING), FrameMessage(FM_CONTINUE_SENDING), PM_REMOVE))
            n++;
        return n;
    }
    std::vector<std::string> QueueTexts(StringListNode *queue)
    {
        std::vector<std::string> texts;
        // Entries of SendQueue with the value -1 are left out of the result; in other queues that
        // value has no such meaning here.
        for (StringListNode *n = queue; n; n = n->next)
            if (n->value != -1 || queue != SendQueue) texts.push_back(n->text);
        return texts;
    }
    // Has to follow SetUp, which puts the options back to their defaults. The budget is in bytes.
    void FloodOn(int budget = 300)
    {
        OptionSetting(OPT_FLOOD_ON) = 1;
        OptionSetting(OPT_FLOOD_BYTES) = budget;
    }
    HWND window_ = nullptr;
};

TEST_F(SendQueueTest, WholeSendPostsNothing)
{
    EXPECT_EQ(1, SendServerLine("PRIVMSG #a :hello\n", SEND_TYPED));
    EXPECT_EQ("PRIVMSG #a :hello\n", Socket.sent);
    EXPECT_EQ(0, ContinuePosted());
    EXPECT_EQ(nullptr, SendQueue);
}

TEST_F(SendQueueTest, PartialSendLeavesTheRestFirst)
{
    std::string line = "PRIVMSG #chan :0123456789ab\n"; // 28 bytes
    line.insert(0, "  ");                              // 30
    Socket.takeOnly = 10;
    // A partly taken line still counts as sent and returns 1. Ten of the 30 bytes go out, the
    // other 20 become the queue's head, and one continue message asks for the next round.
    EXPECT_EQ(1, SendServerLine(line.c_str(), SEND_TYPED));
    EXPECT_EQ(line.substr(0, 10), Socket.sent);
    EXPECT_EQ(1, ContinuePosted());
    ASSERT_NE(nullptr, SendQueue);
    EXPECT_STREQ(line.substr(10).c_str(), SendQueue->text);

    // A newer line waits behind the rest.
    EXPECT_EQ(1, SendServerLine("NICK newer\n", SEND_TYPED));
    // This call sent the 20 waiting bytes and queued its own line. Had the new line gone first, it
    // would have landed in the middle of the older one on the wire.
    EXPECT_EQ(line, Socket.sent);
    EXPECT_EQ(1, ContinuePosted());
    EXPECT_EQ(1, SendServerLine(nullptr, SEND_TYPED));
    EXPECT_EQ(line + "NICK newer\n", Socket.sent);
    EXPECT_EQ(0, ContinuePosted());
}

TEST_F(SendQueueTest, RefusedLinesKeepTheirOrder)
{
    // Refused while the queue was empty: queued with tag 0.
    Socket.wouldBlock = 1;
    // A return of 0 means that nothing went out, not that the line is lost: it is found in
    // SendQueue right after.
    EXPECT_EQ(0, SendServerLine("JOIN #a\n", SEND_AUTOMATIC));
    ASSERT_NE(nullptr, SendQueue);
    EXPECT_STREQ("JOIN #a\n", SendQueue->text);
    EXPECT_EQ(0, SendQueue->value);

    // Refused as the queue's head: it keeps its place and its tag.
    SendQueue->value = SEND_AUTOMATIC;
    Socket.wouldBlock = 1;
    // The call tries the waiting JOIN #a, is refused again, and appends JOIN #b behind it. The tag
    // set by hand above shows that the refused head is not queued anew with tag 0.
    EXPECT_EQ(0, SendServerLine("JOIN #b\n", SEND_TYPED));
    EXPECT_EQ((std::vector<std::string>{"JOIN #a\n", "JOIN #b\n"}), QueueTexts(SendQueue));
    EXPECT_EQ(SEND_AUTOMATIC, SendQueue->value);

    // The write event sends them in order, one per call.
    EXPECT_EQ(1, SendServerLine(nullptr, SEND_TYPED));
    EXPECT_EQ(1, SendServerLine(nullptr, SEND_TYPED));
    // Two lines need only two calls; the third finds none left and still returns 1.
    EXPECT_EQ(1, SendServerLine(nullptr, SEND_TYPED));
    EXPECT_EQ("JOIN #a\nJOIN #b\n", Socket.sent);
}

TEST_F(SendQueueTest, ALineNeverStartsASecondProtocolLine)
{
    // The text is cut at its first CR or LF and ended with a single LF. "\n" and "" therefore
    // leave nothing to send, yet the call returns 1 for them as well.
    struct Case {
        const char *given, *sent;
    } cases[] = {
        {"PRIVMSG x :a\r\nQUIT :gone\n", "PRIVMSG x :a\n"},
        {"PRIVMSG x :a\nJOIN #evil\n", "PRIVMSG x :a\n"},
        {"PRIVMSG x :a\rMODE #c +o evil\n", "PRIVMSG x :a\n"},
        {"PRIVMSG x :hi\r\n", "PRIVMSG x :hi\n"},
        {"NICK bob", "NICK bob\n"},
        {"\n", ""},
        {"", ""},
    };
    for (const Case &c : cases) {
        Socket.sent.clear();
        EXPECT_EQ(1, SendServerLine(c.given, SEND_TYPED)) << c.given;
        EXPECT_EQ(c.sent, Socket.sent) << c.given;
    }
    // Also when the line waits in the queue first.
    Socket.sent.clear();
    Socket.wouldBlock = 1;
    // The cut must hold for the queued copy too, because the later call with nullptr sends what
    // the queue holds and not the text given here.
    SendServerLine("PRIVMSG x :a\nQUIT\n", SEND_TYPED);
    SendServerLine(nullptr, SEND_TYPED);
    EXPECT_EQ("PRIVMSG x :a\n", Socket.sent);
}

TEST_F(SendQueueTest, WithoutASocketNothingIsSent)
{
    ServerSocket = INVALID_SOCKET;
    EXPECT_EQ(0, SendServerLine("NICK bob\n", SEND_TYPED));
    // The call count shows that the send function is not even reached, so the 0 above is not the
    // result of a failed send.
    EXPECT_EQ(0, Socket.calls);
}

TEST_F(SendQueueTest, FloodControlOffIgnoresTags)
{
    std::string reply = "NOTICE someone :an automatic reply to a request\n";
    // The 20 lines make 960 bytes, more than three times the budget the other tests use, and still
    // none is held while the option is off.
    for (int i = 0; i < 20; i++) SendServerLine(reply.c_str(), SEND_ATTRIBUTED);
    EXPECT_EQ(20 * reply.size(), Socket.sent.size());
    EXPECT_EQ(nullptr, FloodQueue);
}

TEST_F(SendQueueTest, BudgetHoldsAutomaticLinesButNeverTypedOnes)
{
    FloodOn(300);
    std::string typed = "PRIVMSG #chan :" + std::string(84, 't') + "\n"; // 100 bytes
    // Typed lines are not held, but they do use up the budget: three lines of 100 bytes fill the
    // 300.
    for (int i = 0; i < 3; i++) EXPECT_EQ(1, SendServerLine(typed.c_str(), SEND_TYPED));
    EXPECT_EQ(300u, Socket.sent.size());

    Socket.sent.clear();
    // This reply is the first automatic line after the budget is spent. It is queued, sending is
    // paused, and a probe addressed to the user's own nick goes out in its place; the return value
    // is 1 although the reply has not been sent.
    EXPECT_EQ(1, SendServerLine("NOTICE bob :\x01VERSION client\x01\n", SEND_ATTRIBUTED));
    EXPECT_EQ(1, FloodPaused);
    EXPECT_EQ(std::string("PRIVMSG me :") + kProbeText + "\n", Socket.sent); // the probe, not the reply
    EXPECT_EQ(1, ListCount(FloodQueue));

    Socket.sent.clear();
    EXPECT_EQ(1, SendServerLine("MODE #chan +o friend\n", SEND_AUTOMATIC)); // held too
    EXPECT_EQ("", Socket.sent);
    EXPECT_EQ(1, SendServerLine(typed.c_str(), SEND_TYPED)); // typed: at once
    EXPECT_EQ(typed, Socket.sent);
    // The count is still 2, so the typed line passed the held ones and was not queued.
    EXPECT_EQ(2, ListCount(FloodQueue));
}

TEST_F(SendQueueTest, BurstOfAutomaticRepliesStaysWithinTheBudget)
{
    FloodOn(300);
    std::string reply = "NOTICE asker :\x01PING 1234567890\x01\n";
    for (int i = 0; i < 200; i++) {
        char line[80];
        // Each request comes from a host of its own, so the limit for held lines from one host is
        // not what stops this burst; the limit for the whole queue is.
        FormatText(line, sizeof line, ":user%d!u@host%d.example PRIVMSG me :\x01PING 1\x01", i, i);
        Message m(line);
        CurrentServerMessage = &m.message;
        SendServerLine(reply.c_str(), SEND_ATTRIBUTED);
        CurrentServerMessage = nullptr;
    }
    size_t replies = 0;
    for (size_t p = Socket.sent.find(reply); p != std::string::npos; p = Socket.sent.find(reply, p + 1)) replies++;
    // A reply has 32 bytes, so at most 9 whole replies (288 bytes) fit into the budget, out of 200
    // requests.
    EXPECT_LE(replies * reply.size(), 300u);
    EXPECT_EQ(1, FloodPaused);
    EXPECT_EQ(30, ListCount(FloodQueue)); // the most held message lines
}

TEST_F(SendQueueTest, RequestersTakeTurns)
{
    FloodOn(300);
    // Pausing from the start makes the queue take every reply, so the order below comes from the
    // queueing alone.
    FloodPaused = 1;
    const char *senders[] = {":A!a@host-a PRIVMSG me :x", ":B!b@host-b PRIVMSG me :x", ":C!c@host-c PRIVMSG me :x"};
    for (const char *sender : senders) {
        Message m(sender);
        CurrentServerMessage = &m.message;
        for (int i = 1; i <= 5; i++) {
            char line[40];
            FormatText(line, sizeof line, "NOTICE x :reply %d\n", i);
            EXPECT_EQ(1, SendServerLine(line, SEND_ATTRIBUTED));
        }
        CurrentServerMessage = nullptr;
    }
    std::string order;
    // A held line starts with its requester as nick@host, so the first character tells whose it
    // is. Each requester queued five replies in a row, yet the queue alternates between the three.
    for (StringListNode *n = FloodQueue; n; n = n->next) order += n->text[0];
    EXPECT_EQ("ABCABCABCABCABC", order);
    EXPECT_STREQ("A@host-a NOTICE x :reply 1\n", FloodQueue->text);
    EXPECT_EQ("", Socket.sent);
}

TEST_F(SendQueueTest, FairPlaceExamples)
{
    char text[kLineBuffer];
    StringListNode *queue = nullptr;
    // The same buffer is filled again for each line, which works because every queue entry keeps
    // its own text.
    for (const char *line : {"A@h x 1", "B@h x 1", "A@h x 2", "B@h x 2"}) queue = FloodQueueAdd(queue, CopyText(text, line), 1);
    // C has nothing waiting, so its first line goes behind the other first lines and ahead of the
    // second ones. A's third line then goes to the end, since nobody else has a third.
    queue = FloodQueueAdd(queue, CopyText(text, "C@h x 1"), 1);
    queue = FloodQueueAdd(queue, CopyText(text, "A@h x 3"), 1);
    std::vector<std::string> got;
    for (StringListNode *n = queue; n; n = n->next) got.push_back(n->text);
    EXPECT_EQ((std::vector<std::string>{"A@h x 1", "B@h x 1", "C@h x 1", "A@h x 2", "B@h x 2", "A@h x 3"}), got);
    // This queue is local to the test, so TearDown does not reach it.
    ListFree(queue);

    queue = nullptr;
    // B arrives after three lines from A and still gets the second place: A's first line keeps the
    // front, and A's second and third move back.
    for (const char *line : {"A@h x 1", "A@h x 2", "A@h x 3", "B@h x 1"}) queue = FloodQueueAdd(queue, CopyText(text, line), 1);
    got.clear();
    for (StringListNode *n = queue; n; n = n->next) got.push_back(n->text);
    EXPECT_EQ((std::vector<std::string>{"A@h x 1", "B@h x 1", "A@h x 2", "A@h x 3"}), got);
    ListFree(queue);
}

TEST_F(SendQueueTest, TooManyHeldLinesFromOneHost)
{
    FloodOn(300);
    FloodPaused = 1;
    Message m(":flooder!f@bad.example PRIVMSG me :\x01VERSION\x01");
    CurrentServerMessage = &m.message;
    for (int i = 0; i < 10; i++) SendServerLine("NOTICE flooder :reply\n", SEND_ATTRIBUTED);
    EXPECT_EQ(10, ListCount(FloodQueue));
    StandinIgnoredMask[0] = 0;

    // The eleventh is dropped; with 0 ignore seconds nobody is ignored.
    EXPECT_EQ(1, SendServerLine("NOTICE flooder :reply\n", SEND_ATTRIBUTED));
    EXPECT_EQ(10, ListCount(FloodQueue));
    EXPECT_STREQ("", StandinIgnoredMask);

    // With 60 ignore seconds the host is ignored for 60 seconds.
    OptionSetting(OPT_FLOOD_IGNORE_SECONDS) = 60;
    EXPECT_EQ(1, SendServerLine("NOTICE flooder :reply\n", SEND_ATTRIBUTED));
    EXPECT_EQ(10, ListCount(FloodQueue));
    // The mask covers the host with any nick and user name, so a change of nick does not get round
    // it.
    EXPECT_STREQ("*!*@bad.example", StandinIgnoredMask);
    EXPECT_EQ(60, StandinIgnoredSeconds);
    CurrentServerMessage = nullptr;
}

TEST_F(SendQueueTest, ProbeEchoReleasesHeldLinesUpToTheBudget)
{
    FloodOn(300);
    FloodPaused = 1;
    for (int i = 0; i < 12; i++) SendServerLine("NOTICE x :held automatic line of forty bytes\n", SEND_AUTOMATIC);
    ASSERT_EQ(12, ListCount(FloodQueue));
    Message other(":someone!s@h PRIVMSG me :hello");
    // An ordinary message to the user gives 0 and must not be taken for the echo, or held lines
    // would be released too early.
    EXPECT_EQ(0, FloodProbeEcho(&other.message));

    char echo[100];
    FormatText(echo, sizeof echo, ":me!u@h PRIVMSG me :%s", kProbeText);
    Message probe(echo);
    EXPECT_EQ(1, FloodProbeEcho(&probe.message));
    // The frame's continue message releases the next line each time, until
    // the budget is spent and the next probe goes out.
    for (int i = 0; i < 20 && ContinuePosted(); i++) FlushFloodQueue();
    // The loop above ends when a flush posts no continue message; its 20 rounds are more than the
    // 12 held lines could need. Being paused again shows that the budget ran out before the queue
    // did.
    EXPECT_EQ(1, FloodPaused);
    size_t released = 0;
    for (size_t p = Socket.sent.find("held automatic"); p != std::string::npos; p = Socket.sent.find("held automatic", p + 1))
        released++;
    EXPECT_GT(released, 0u);
    // The bound allows one line beyond the budget: 346 / 46 gives at most 7 of the 12 lines.
    EXPECT_LE(released * 46, 300u + 46);
    EXPECT_NE(std::string::npos, Socket.sent.find(kProbeText));
    // Released and still held lines add up to 12, so none was lost or sent twice.
    EXPECT_EQ(12, (int)released + ListCount(FloodQueue));
}

TEST_F(SendQueueTest, NeverHeldCommandsUnlessHoldEverything)
{
    FloodOn(300);
    FloodPaused = 1;
    // A server drops a client that does not answer its PING, so PONG goes out even during a pause,
    // unless the hold-all option is set.
    EXPECT_EQ(1, SendServerLine("PONG :server\n", SEND_AUTOMATIC));
    EXPECT_EQ("PONG :server\n", Socket.sent);
    OptionSetting(OPT_FLOOD_HOLD_ALL) = 1;
    Socket.sent.clear();
    EXPECT_EQ(1, SendServerLine("PONG :server\n", SEND_AUTOMATIC));
    EXPECT_EQ("", Socket.sent);
    EXPECT_EQ(1, ListCount(FloodQueue));
}

// The mask has four asterisks whatever the secret's length, so the log does not give the length
// away. The words before it stay readable, such as the OPER name, and an ordinary message is left
// as it is.
TEST(SendQueueLog, SecretsAreMaskedInTheRawLog)
{
    struct Case {
        const char *line, *logged;
    } cases[] = {
        {"PASS hunter2\n", "PASS ****\n"},
        {"OPER admin s3cret\n", "OPER admin ****\n"},
        {"PRIVMSG NickServ :IDENTIFY mypass\n", "PRIVMSG NickServ :IDENTIFY ****\n"},
        {"NICKSERV IDENTIFY mypass\n", "NICKSERV IDENTIFY ****\n"},
        {"PRIVMSG #c :hello\n", "PRIVMSG #c :hello\n"},
    };
    for (const Case &c : cases) {
        char out[1000];
        EXPECT_STREQ(c.logged, MaskSecretsForLog(c.line, out, sizeof out)) << c.line;
    }
}

} // namespace
