// The client against a real IRC server: ngircd, started by the ircd fixture
// on 127.0.0.1 (its port is in <build>/ircd/port). The client is started
// with a nick, the server and a channel on its command line; a second user,
// played by the test over plain Winsock, watches it from the same server:
// the client registers, falls back to its alternative nick when the nick is
// taken, answers the server's pings, and comes back after the server
// closed every connection (an operator's RESTART).
// test-resource-lock: client_frame
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "foundation/settings_schema.h"
#include "frame/child_window.h"
#include "frame/startup.h"
#include "tests/e2e/e2e_support.h"
#include "tests/support/temp_folder.h"

namespace {

// A settings folder with an identity, closing without any exit question;
// extraOptions are the stored option vectors (key=value lines).
void WriteSettings(const TempFolder &folder, const std::string &extraOptions = "")
{
    std::string ini = std::string("[") + kSectionFrame + "]\r\n" + kKeyExitWithoutAsking + "=" + kWordOn + "\r\n";
    ini += std::string("[") + kSectionGeneral + "]\r\n" + kKeyFullName + "=End To End\r\n" + kKeyEmail +
           "=e2e@client.invalid\r\n";
    // No exit question for open channel windows either (value 8 position 0).
    ini += std::string("[") + kSectionOptions + "]\r\n" + kOptionVectorKeys[7] + "=0\r\n" + extraOptions;
    folder.write("ircclient.ini", ini);
}

class ConnectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WSADATA data;
        WSAStartup(0x0101, &data);
        port_ = IrcServerPort();
        ASSERT_NE(0, port_) << "no IRC server: " << BuildFolder() << "ircd\\port";
    }
    void TearDown() override { WSACleanup(); }
    std::string ServerArgument() const { return "-s127.0.0.1:" + std::to_string(port_); }
    int port_ = 0;
};

TEST_F(ConnectionTest, RegistersAndAnswersPings)
{
    TempFolder folder;
    WriteSettings(folder);
    Peer watcher(port_, "e2eWatcher");
    ASSERT_TRUE(watcher.registered());
    Client client(folder, "-ne2eBob,e2eBob2 " + ServerArgument() + " -j#test");
    ASSERT_TRUE(client.started());
    EXPECT_TRUE(watcher.WaitOnline("e2eBob", 30000));

    // The server pings an idle client after 6 seconds and drops it when no
    // answer came within 8 more: still there after 20 seconds, it answered.
    // (The watcher answers its own pings meanwhile.)
    watcher.WaitLine([](const std::string &) { return false; }, 20000);
    EXPECT_EQ(1, watcher.Online("e2eBob"));
    EXPECT_TRUE(client.Running());
}

TEST_F(ConnectionTest, TakenNickFallsBackToTheAlternativeNick)
{
    TempFolder folder;
    WriteSettings(folder);
    Peer holder(port_, "e2eTaken");
    ASSERT_TRUE(holder.registered());
    Client client(folder, "-ne2eTaken,e2eAlt " + ServerArgument());
    ASSERT_TRUE(client.started());
    EXPECT_TRUE(holder.WaitOnline("e2eAlt", 30000));
}

TEST_F(ConnectionTest, ServerClosingTheConnectionIsFollowedByAnotherAttempt)
{
    TempFolder folder;
    // Value 4, position 4: reconnect after a registered connection was lost.
    WriteSettings(folder, std::string(kOptionVectorKeys[3]) + "=5000,0,0,0,1\r\n");
    Client client(folder, "-ne2eRetry " + ServerArgument());
    ASSERT_TRUE(client.started());
    {
        Peer op(port_, "e2eOperator");
        ASSERT_TRUE(op.registered());
        ASSERT_TRUE(op.WaitOnline("e2eRetry", 30000));
        op.Send("OPER testop testpass\r\n");
        ASSERT_TRUE(op.WaitLine([](const std::string &l) { return l.find(" 381 ") != std::string::npos; }, 5000));
        op.Send("RESTART\r\n");
        op.WaitLine([](const std::string &) { return false; }, 3000); // until the server closes
        EXPECT_TRUE(op.closed());
    }
    // The server listens again at once; the client's next attempt finds it.
    Sleep(1000);
    Peer watcher(port_, "e2eWatcher2");
    ASSERT_TRUE(watcher.registered());
    EXPECT_TRUE(watcher.WaitOnline("e2eRetry", 40000));
    EXPECT_TRUE(client.Running());
}

} // namespace
