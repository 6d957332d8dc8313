// The host-lookup queue: one outstanding lookup, merged and separate
// requests, the host part of user@host, a reverse lookup of a numeric host,
// answers for unknown handles ignored and requesters that cannot be looked
// up answered at once.
#include "irc/host_lookup.h"

#include <gtest/gtest.h>

#include <string>

#include "frame/frame_messages.h"
#include "frame/window_list.h"
#include "irc/server_connection.h"

namespace {

// Runs the lookup queue against real Winsock lookups. Winsock posts each answer to MainWindow, and
// this procedure hands it on with the lookup's handle in wParam and the result in lParam. Nothing
// arrives unless messages are pumped, so a test queues requests and then calls PumpUntilEmpty. The
// window and Winsock must therefore exist before the first request is queued.
LRESULT CALLBACK LookupFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == FrameMessage(FM_LOOKUP_QUEUE_REPLY)) {
        OnHostLookupReply(lParam, wParam);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Returns true once the queue is empty. Only the sleeps of 10 ms count towards the limit, so the
// real wait can be a little longer.
bool PumpUntilEmpty(int ms = 10000)
{
    for (int waited = 0; waited < ms && HostLookups; waited += 10) {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
        Sleep(10);
    }
    return !HostLookups;
}

class HostLookupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WSADATA data;
        WSAStartup(0x0101, &data);
        // A window class can be registered only once per process, while SetUp runs for each test.
        static bool registered = false;
        if (!registered) {
            WNDCLASSA wc = {};
            wc.lpfnWndProc = LookupFrameProc;
            wc.hInstance = GetModuleHandleA(nullptr);
            wc.lpszClassName = "LookupTestFrame";
            RegisterClassA(&wc);
            registered = true;
        }
        MainWindow = CreateWindowA("LookupTestFrame", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    }
    void TearDown() override
    {
        // Requests are dropped first, while the window and Winsock that they depend on still
        // exist.
        ClearHostLookups();
        DestroyWindow(MainWindow);
        MainWindow = nullptr;
        WSACleanup();
    }
    int Count()
    {
        int n = 0;
        for (HostLookupRequest *r = HostLookups; r; r = r->next) n++;
        return n;
    }
};

TEST_F(HostLookupTest, CommandLookupsAreSeparatePeerLookupsMerged)
{
    // The result 2 means queued, 1 answered at once, and 0 that there was nothing to look up.
    EXPECT_EQ(2, QueueHostLookup(0, "lookup", "localhost", 0, LOOKUP_COMMAND));
    EXPECT_EQ(2, QueueHostLookup(0, "lookup", "localhost", 0, LOOKUP_COMMAND));
    EXPECT_EQ(2, Count());
    EXPECT_EQ(2, QueueHostLookup(0, "chat", "127.0.0.1", 0, LOOKUP_CHAT_PEER));
    EXPECT_EQ(2, QueueHostLookup(0, "chat", "127.0.0.1", 0, LOOKUP_CHAT_PEER));
    // Two separate command lookups and one merged peer lookup make three.
    EXPECT_EQ(3, Count());
    // Only the head is outstanding.
    EXPECT_NE(0u, HostLookups->handle);
    // A handle of 0 marks a request that still waits for its turn.
    EXPECT_EQ(0u, HostLookups->next->handle);
    EXPECT_TRUE(PumpUntilEmpty());
}

TEST_F(HostLookupTest, OnlyTheHostPartOfUserAtHostIsLookedUp)
{
    EXPECT_EQ(2, QueueHostLookup(0, "bob", "bob@localhost", 0, LOOKUP_COMMAND));
    ASSERT_NE(nullptr, HostLookups);
    EXPECT_STREQ("localhost", HostLookups->host);
    // A host of blanks only is turned down and not queued.
    EXPECT_EQ(0, QueueHostLookup(0, "bob", "   ", 0, LOOKUP_COMMAND));
}

TEST_F(HostLookupTest, NumericHostIsLookedUpInReverse)
{
    // Emptied first, so that a name left from earlier cannot pass for the answer.
    LocalHostName[0] = 0;
    EXPECT_EQ(2, QueueHostLookup(0, "me", "127.0.0.1", 0, LOOKUP_OWN_HOST));
    ASSERT_TRUE(PumpUntilEmpty());
    EXPECT_STRNE("", LocalHostName); // the loopback address's name
    EXPECT_STRNE("127.0.0.1", LocalHostName);

    LocalAddressNumber = 0;
    EXPECT_EQ(2, QueueHostLookup(0, "me", "localhost", 0, LOOKUP_OWN_HOST));
    ASSERT_TRUE(PumpUntilEmpty());
    // The number has the first part of the address in its highest byte: 0x7F is 127.
    EXPECT_EQ(0x7F000001u, LocalAddressNumber);
    EXPECT_STREQ("127.0.0.1", LocalAddressText);
}

TEST_F(HostLookupTest, AnswerForAnUnknownHandleFreesNothing)
{
    EXPECT_EQ(2, QueueHostLookup(0, "lookup", "localhost", 0, LOOKUP_COMMAND));
    HostLookupRequest *head = HostLookups;
    // A reply without an error, but with a handle no request holds; the head must stay queued for
    // its own answer.
    OnHostLookupReply(WSAMAKEASYNCREPLY(0, 0), 0x1234567);
    EXPECT_EQ(head, HostLookups);
    EXPECT_TRUE(PumpUntilEmpty());
}

TEST_F(HostLookupTest, RequesterThatCannotBeLookedUpIsAnsweredAtOnce)
{
    EXPECT_EQ(1, QueueHostLookup(0, "nobody", "nobody@somewhere", 1, LOOKUP_NO_ADDRESS));
    EXPECT_EQ(nullptr, HostLookups);
}

TEST_F(HostLookupTest, LocalHandlesStayOutOfWinsocksRange)
{
    HostLookupRequest *a = NewHostLookupRequest();
    HostLookupRequest *b = NewHostLookupRequest();
    AssignLookupHandle(a);
    AssignLookupHandle(b);
    EXPECT_EQ(kFirstLocalLookupHandle, a->handle);
    EXPECT_EQ(kFirstLocalLookupHandle + 1, b->handle);
    // Frees the first handle while b keeps the second, so c gets the lowest free one and not the
    // next in sequence.
    CancelHostLookup(a);
    HostLookupRequest *c = NewHostLookupRequest();
    AssignLookupHandle(c);
    EXPECT_EQ(kFirstLocalLookupHandle, c->handle);
    EXPECT_EQ(1, IsHostLookupValid(b));
}

} // namespace
