// The one-second tick: the online timer's clock-jump rule, the daily log
// switch, the duties that wait for the connection, and the 60-second end of
// a flood pause.
#include "frame/one_second_tick.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "frame/frame_standins.h"
#include "irc/irc_standins.h"

namespace {

struct OnlineCase {
    long last, now;
    int h, m, s;        // before
    int eh, em, es;     // after
    int carried;
    long expectLast;
};

TEST(StepOnlineTimer, ClockJumpsCountOneSecond)
{
    const OnlineCase cases[] = {
        {1000, 1002, 0, 0, 10, 0, 0, 12, 0, 1002},   // two seconds
        {1000, 4600, 0, 0, 10, 0, 0, 11, 0, 4600},   // an hour forward: one second
        {1000, 400, 0, 0, 10, 0, 0, 11, 0, 400},     // set back: one second
        {1000, 1000, 0, 0, 10, 0, 0, 11, 0, 1000},   // no time passed: one second
        {1000, 1002, 0, 59, 59, 1, 0, 1, 1, 1002},   // carries into minutes and hours
        {1000, 1001, 0, -5, 3, 0, 0, 0, 0, 1001},    // a negative part resets all three
    };
    for (const OnlineCase &c : cases) {
        long last = c.last;
        int h = c.h, m = c.m, s = c.s;
        EXPECT_EQ(c.carried, StepOnlineTimer(c.now, &last, &h, &m, &s)) << c.now;
        EXPECT_EQ(c.eh, h);
        EXPECT_EQ(c.em, m);
        EXPECT_EQ(c.es, s);
        EXPECT_EQ(c.expectLast, last);
    }
}

TEST(LogDateChanged, ADayChangeReopensOnce)
{
    LogDate date = {};
    struct tm today = {};
    today.tm_year = 124;
    today.tm_mon = 2;
    today.tm_mday = 9;
    EXPECT_EQ(0, LogDateChanged(&date, today)); // not known yet: taken
    EXPECT_EQ(9, date.day);
    EXPECT_EQ(0, LogDateChanged(&date, today));
    today.tm_mday = 10;
    EXPECT_EQ(1, LogDateChanged(&date, today));
    EXPECT_EQ(0, LogDateChanged(&date, today));
    EXPECT_EQ(10, date.day);
}

class Tick : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSecondTick();
        ServerConnectedFlag = 0;
        ServerSocket = INVALID_SOCKET;
        SocketReselectPending = 0;
        FloodPaused = FloodPauseSeconds = FloodPauseBytes = 0;
    }
    void TearDown() override
    {
        if (ServerSocket != INVALID_SOCKET) closesocket(ServerSocket);
        ServerSocket = INVALID_SOCKET;
        ServerConnectedFlag = 0;
        WSACleanup();
    }
};

TEST_F(Tick, WithoutTheConnectionOnlyTheFirstDutiesRun)
{
    PrintedLineCount = 25;
    SocketReselectPending = 1;
    OnSecondTick();
    OnSecondTick();
    EXPECT_EQ(0, PrintedLineCount);
    EXPECT_EQ(2, IdleSeconds);
    EXPECT_EQ(1, SocketReselectPending); // a duty of the connection: not run
}

TEST_F(Tick, ConnectedDutiesAndTheFloodPauseLimit)
{
    WSADATA data;
    ASSERT_EQ(0, WSAStartup(0x0101, &data));
    ServerSocket = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_NE(INVALID_SOCKET, ServerSocket);
    ServerConnectedFlag = 1;
    SocketReselectPending = 1;
    FloodPaused = 1;
    FloodPauseBytes = 500;
    for (int i = 0; i < 59; i++) OnSecondTick();
    EXPECT_EQ(0, SocketReselectPending);
    EXPECT_EQ(1, FloodPaused);
    EXPECT_EQ(59, FloodPauseSeconds);
    OnSecondTick();
    EXPECT_EQ(0, FloodPaused);
    EXPECT_EQ(0, FloodPauseBytes);
    EXPECT_EQ(0, FloodPauseSeconds);
}

} // namespace
