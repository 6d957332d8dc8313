// The client in a channel of a real IRC server (ngircd of the ircd fixture,
// port in <build>/ircd/port), started with a nick, the server and a channel
// on its command line, watched from outside: users played by the test over
// plain Winsock share the channel. The channel window's title and its member
// list box (read from this process) show the members with their prefixes,
// the op and voice given, the topic and the kicks; a private message opens a
// query window named by the sender. A test that runs the client's own
// start-up inside the test process reads what a painted text buffer holds:
// the peer's message, notice, topic and mode lines. Another test plays a
// server that puts its name before PING and checks the client's PONG.
// test-resource-lock: client_frame
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "foundation/control_ids.h"
#include "foundation/settings_schema.h"
#include "frame/startup.h"
#include "frame/window_list.h"
#include "irc/server_connection.h"
#include "tests/frame/window_buffer.h"
#include "tests/e2e/e2e_support.h"
#include "tests/support/temp_folder.h"

namespace {

std::string TitleOf(HWND window)
{
    char title[1000] = "";
    SendMessageTimeoutA(window, WM_GETTEXT, sizeof title, (LPARAM)title, SMTO_ABORTIFHUNG, 5000, nullptr);
    return title;
}

// The MDI children of the frame: the windows under its MDI client.
std::vector<HWND> MdiChildren(HWND frame)
{
    std::vector<HWND> out;
    HWND client = FindWindowExA(frame, nullptr, "MDIClient", nullptr);
    for (HWND c = client ? GetWindow(client, GW_CHILD) : nullptr; c; c = GetWindow(c, GW_HWNDNEXT)) out.push_back(c);
    return out;
}

HWND MdiChildTitled(HWND frame, const std::string &prefix)
{
    for (HWND c : MdiChildren(frame))
        if (TitleOf(c).compare(0, prefix.size(), prefix) == 0) return c;
    return nullptr;
}

// The rows of a list box of another process. The Unicode messages: under
// Wine an ANSI LB_GETTEXT sent to another process comes back with only
// the first character of the row.
std::vector<std::string> ListRows(HWND list)
{
    std::vector<std::string> rows;
    DWORD_PTR count = 0;
    if (!list || !SendMessageTimeoutW(list, LB_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, 5000, &count)) return rows;
    for (int i = 0; i < (int)count; i++) {
        WCHAR row[300] = L"";
        DWORD_PTR length = 0;
        SendMessageTimeoutW(list, LB_GETTEXTLEN, i, 0, SMTO_ABORTIFHUNG, 5000, &length);
        if ((LONG_PTR)length < 0 || length >= 300) return {"(row too long)"};
        SendMessageTimeoutW(list, LB_GETTEXT, i, (LPARAM)row, SMTO_ABORTIFHUNG, 5000, nullptr);
        char text[600] = "";
        WideCharToMultiByte(CP_ACP, 0, row, -1, text, sizeof text, nullptr, nullptr);
        rows.push_back(text);
    }
    return rows;
}

// The rows that belong to the given nicks (with or without a prefix), in
// the list's order.
std::vector<std::string> RowsOf(HWND list, const std::vector<std::string> &nicks)
{
    std::vector<std::string> out;
    for (const std::string &row : ListRows(list)) {
        size_t start = row.find_first_not_of("@+%~&");
        std::string nick = start == std::string::npos ? "" : row.substr(start);
        for (const std::string &n : nicks)
            if (n == nick) out.push_back(row);
    }
    return out;
}

std::string Joined(const std::vector<std::string> &rows)
{
    std::string all;
    for (const std::string &r : rows) all += (all.empty() ? "" : " ") + r;
    return all;
}

// A settings folder with an identity, closing without questions.
void WriteSettings(const TempFolder &folder)
{
    std::string ini = std::string("[") + kSectionFrame + "]\r\n" + kKeyExitWithoutAsking + "=" + kWordOn + "\r\n";
    ini += std::string("[") + kSectionGeneral + "]\r\n" + kKeyFullName + "=End To End\r\n" + kKeyEmail +
           "=e2e@client.invalid\r\n";
    // Value 8, position 0: no question at exit while channel windows are open.
    ini += std::string("[") + kSectionOptions + "]\r\n" + kOptionVectorKeys[7] + "=0\r\n";
    folder.write("ircclient.ini", ini);
}

// Waits until done() holds, reading the peers' sockets meanwhile so that
// the server's pings to them are answered; false when ms passed.
bool Eventually(const std::function<bool()> &done, int ms, std::vector<LineSocket *> peers)
{
    for (int waited = 0; waited <= ms; waited += 50) {
        if (done()) return true;
        for (LineSocket *p : peers) p->Poll();
        Sleep(50);
    }
    return done();
}

class ChannelE2E : public ::testing::Test {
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

// The member count in a channel title "#name [count]...", -1 when none.
int TitleCount(const std::string &title)
{
    size_t open = title.find(" [");
    return open == std::string::npos ? -1 : atoi(title.c_str() + open + 2);
}

TEST_F(ChannelE2E, ChannelWindowShowsMembersModesTopicKicksAndAQueryOpens)
{
    const std::string channel = "#e2emembers";
    Peer op(port_, "e2eChanOp");
    ASSERT_TRUE(op.registered());
    ASSERT_TRUE(op.Join(channel)); // the channel's creator: an operator

    TempFolder folder;
    WriteSettings(folder);
    Client client(folder, "-ne2eMember " + ServerArgument() + " -j" + channel);
    ASSERT_TRUE(client.started());
    ASSERT_TRUE(op.WaitLine(
        [](const std::string &l) { return l.find(":e2eMember!") == 0 && l.find(" JOIN ") != std::string::npos; },
        45000));
    Peer guest(port_, "e2eGuest"), aaron(port_, "e2eAaron");
    ASSERT_TRUE(guest.registered() && aaron.registered());
    ASSERT_TRUE(guest.Join(channel));
    ASSERT_TRUE(aaron.Join(channel));
    std::vector<LineSocket *> peers = {&op, &guest, &aaron};

    HWND window = nullptr;
    ASSERT_TRUE(Eventually([&] { return (window = MdiChildTitled(client.Frame(), channel + " [")) != nullptr; },
                           10000, peers));
    HWND list = GetDlgItem(window, IDC_SIDE_LIST);
    ASSERT_NE(nullptr, list);
    const std::vector<std::string> nicks = {"e2eChanOp", "e2eMember", "e2eGuest", "e2eAaron"};
    auto rowsAre = [&](const std::string &want) { return Joined(RowsOf(list, nicks)) == want; };

    // The members by rank, then by name without case, each with its prefix;
    // the creator, there before the client, comes from the names reply.
    EXPECT_TRUE(Eventually([&] { return rowsAre("@e2eChanOp e2eAaron e2eGuest e2eMember"); }, 10000, peers))
        << Joined(ListRows(list));
    EXPECT_EQ((int)ListRows(list).size(), TitleCount(TitleOf(window))) << TitleOf(window);

    // An op for the client and a voice for the guest move them up the list.
    op.Send("MODE " + channel + " +o e2eMember\r\n");
    EXPECT_TRUE(Eventually([&] { return rowsAre("@e2eChanOp @e2eMember e2eAaron e2eGuest"); }, 10000, peers))
        << Joined(ListRows(list));
    op.Send("MODE " + channel + " +v e2eGuest\r\n");
    EXPECT_TRUE(Eventually([&] { return rowsAre("@e2eChanOp @e2eMember +e2eGuest e2eAaron"); }, 10000, peers))
        << Joined(ListRows(list));

    // A new topic shows in the title.
    op.Send("TOPIC " + channel + " :a topic set from outside\r\n");
    EXPECT_TRUE(Eventually([&] { return TitleOf(window).find(": a topic set from outside") != std::string::npos; },
                           10000, peers))
        << TitleOf(window);

    // A kicked guest leaves the list and the count.
    int before = TitleCount(TitleOf(window));
    op.Send("KICK " + channel + " e2eGuest :out you go\r\n");
    EXPECT_TRUE(Eventually([&] { return rowsAre("@e2eChanOp @e2eMember e2eAaron"); }, 10000, peers)) << Joined(ListRows(list));
    EXPECT_EQ(before - 1, TitleCount(TitleOf(window))) << TitleOf(window);
    aaron.Send("PART " + channel + "\r\n");
    EXPECT_TRUE(Eventually([&] { return rowsAre("@e2eChanOp @e2eMember"); }, 10000, peers)) << Joined(ListRows(list));

    // A private message opens a query window named by the sender.
    EXPECT_EQ(nullptr, MdiChildTitled(client.Frame(), "e2eChanOp"));
    op.Send("PRIVMSG e2eMember :a word in private\r\n");
    EXPECT_TRUE(Eventually([&] { return MdiChildTitled(client.Frame(), "e2eChanOp") != nullptr; }, 10000, peers));

    // Kicked itself, the client closes the channel's window (no option keeps it).
    op.Send("KICK " + channel + " e2eMember :and you\r\n");
    EXPECT_TRUE(Eventually([&] { return !IsWindow(window); }, 10000, peers)) << TitleOf(window);
    EXPECT_EQ(nullptr, MdiChildTitled(client.Frame(), channel));
    EXPECT_NE(nullptr, MdiChildTitled(client.Frame(), "e2eChanOp"));
    EXPECT_TRUE(client.Running());
}

// A server of our own that puts its name before PING: the client answers
// with the token, as it answers the prefix-less form.
TEST_F(ChannelE2E, PingWithTheServersNameIsAnswered)
{
    SOCKET listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(0, bind(listener, (sockaddr *)&a, sizeof a));
    ASSERT_EQ(0, listen(listener, 1));
    int length = sizeof a;
    getsockname(listener, (sockaddr *)&a, &length);
    u_long on = 1;
    ioctlsocket(listener, FIONBIO, &on);

    TempFolder folder;
    WriteSettings(folder);
    Client client(folder, "-ne2ePinged -s127.0.0.1:" + std::to_string(ntohs(a.sin_port)));
    ASSERT_TRUE(client.started());
    SOCKET accepted = INVALID_SOCKET;
    for (int i = 0; i < 300 && accepted == INVALID_SOCKET; i++) {
        accepted = accept(listener, nullptr, nullptr);
        if (accepted == INVALID_SOCKET) Sleep(100);
    }
    closesocket(listener);
    ASSERT_NE(INVALID_SOCKET, accepted);
    struct ServerSide : LineSocket {
        explicit ServerSide(SOCKET s) : LineSocket(s) { answerPings_ = false; }
    } server(accepted);
    ASSERT_TRUE(server.WaitLine([](const std::string &l) { return l.compare(0, 5, "USER ") == 0; }, 20000));
    server.Send(":fake.test 001 e2ePinged :Welcome\r\n:fake.test PING :token-42\r\n");
    EXPECT_TRUE(server.WaitLine([](const std::string &l) { return l.compare(0, 5, "PONG ") == 0; }, 10000));
    EXPECT_EQ("PONG :token-42", server.last());
    server.Send("PING :plain\r\n");
    EXPECT_TRUE(server.WaitLine([](const std::string &l) { return l.compare(0, 5, "PONG ") == 0; }, 10000));
    EXPECT_EQ("PONG :plain", server.last());
}

// Pumps the test process's messages (the client runs in it), reading the
// peers' sockets meanwhile, until done() holds or ms passed.
bool PumpUntil(const std::function<bool()> &done, int ms, std::vector<LineSocket *> peers)
{
    for (int waited = 0; waited <= ms; waited += 10) {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
        if (done()) return true;
        if (waited % 100 == 0)
            for (LineSocket *p : peers) p->Poll();
        Sleep(10);
    }
    return false;
}

// The first logical line of the window's buffer that holds every part,
// or "" when none does.
std::string LineWith(const char *name, const std::vector<std::string> &parts)
{
    WindowRecord *r = FindWindowRecordByName(name);
    if (!r) return "";
    for (const std::string &line : BufferLines(r->window)) {
        bool all = true;
        for (const std::string &p : parts) all = all && line.find(p) != std::string::npos;
        if (all) return line;
    }
    return "";
}

// The client's own start-up in this process, so that the text buffers of
// its windows can be read: a peer's message, notice, topic and mode change
// in the channel show in the channel window, its private message in a query
// window of its nick.
TEST_F(ChannelE2E, PeerLinesShowInTheRightWindows)
{
    const char *channel = "#e2elines";
    Peer speaker(port_, "e2eSpeaker");
    ASSERT_TRUE(speaker.registered());
    ASSERT_TRUE(speaker.Join(channel));
    std::vector<LineSocket *> peers = {&speaker};

    TempFolder folder;
    WriteSettings(folder);
    std::string dir = folder.path();
    dir.pop_back();
    std::string commandLine =
        "-d\"" + dir + "\" -ne2eReader -s127.0.0.1:" + std::to_string(port_) + " -j" + std::string(channel);
    ASSERT_EQ(1, StartProcess(GetModuleHandleA(nullptr), commandLine.c_str(), SW_SHOWNORMAL));
    ASSERT_NE(nullptr, StatusWindow);
    bool joined = false;
    auto sawJoin = [](const std::string &l) {
        return l.find(":e2eReader!") == 0 && l.find(" JOIN ") != std::string::npos;
    };
    EXPECT_TRUE(PumpUntil([&] {
        joined = joined || speaker.WaitLine(sawJoin, 0);
        WindowRecord *r = FindWindowRecordByName(channel);
        return joined && r && r->type == WT_CHANNEL;
    }, 45000, {}));

    if (joined) {
        speaker.Send(std::string("PRIVMSG ") + channel + " :plain words to the channel\r\n"  + "NOTICE " + channel +
                     " :a notice to the channel\r\n" + "PRIVMSG e2eReader :words in private\r\n" + "TOPIC " +
                     channel + " :a topic seen inside\r\n" + "MODE " + channel + " +v e2eReader\r\n");
        EXPECT_TRUE(PumpUntil([&] { return FindWindowRecordByName("e2eSpeaker") != nullptr; }, 10000, peers));
        PumpUntil([&] { return !LineWith(channel, {"a notice to the channel"}).empty(); }, 5000, peers);

        EXPECT_NE("", LineWith(channel, {"e2eSpeaker", "plain words to the channel"}));
        EXPECT_NE("", LineWith(channel, {"e2eSpeaker", "a notice to the channel"}));
        EXPECT_NE("", LineWith("e2eSpeaker", {"e2eSpeaker", "words in private"}));
        EXPECT_EQ("", LineWith(channel, {"words in private"}));
        PumpUntil([&] { return !LineWith(channel, {"+v e2eReader"}).empty(); }, 5000, peers);
        EXPECT_NE("", LineWith(channel, {"e2eSpeaker", "a topic seen inside"}));
        EXPECT_NE("", LineWith(channel, {"e2eSpeaker", "+v e2eReader"}));
        WindowRecord *r = FindWindowRecordByName(channel);
        EXPECT_NE(std::string::npos, TitleOf(r->window).find(": a topic seen inside")) << TitleOf(r->window);
        EXPECT_EQ((std::vector<std::string>{"+e2eReader"}), RowsOf(r->sideList, {"e2eReader"}));
        WindowRecord *query = FindWindowRecordByName("e2eSpeaker");
        ASSERT_NE(nullptr, query);
        EXPECT_EQ(WT_PRIVATE, query->type);
    }

    PostMessageA(MainWindow, WM_CLOSE, 0, 0);
    bool quit = false;
    PumpUntil([&] {
        MSG m;
        if (PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) quit = true;
        return quit || !IsWindow(MainWindow);
    }, 20000, {});
    CleanUpAfterMessageLoop();
}

} // namespace
