// Helpers shared by the end-to-end tests: where the build tree is as seen
// from inside Wine, the port of the test IRC server, and the frame window of a
// client process.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

class TempFolder;

// The build folder as a Windows path with a trailing '\\' (Z: maps the
// Linux root under Wine).
std::string BuildFolder();

// The port of the ngircd the ircd fixture started, 0 when there is none.
int IrcServerPort();

// EnumWindows search for the frame window of one process: fill pid, pass
// the record to FrameOfProcess, read frame.
struct FrameSearch {
    DWORD pid;
    HWND frame;
};
BOOL CALLBACK FrameOfProcess(HWND window, LPARAM param);

// One run of the client with a settings folder of its own, closed through
// its close sequence (killed only when it hangs).
class Client {
public:
    // Starts ircclient.exe of the build with the folder as its settings
    // folder (-d) and the further arguments.
    Client(const TempFolder &folder, const std::string &arguments);
    // Asks the frame to close and waits; kills the client only when it hangs.
    ~Client();
    Client(const Client &) = delete;
    Client &operator=(const Client &) = delete;
    bool started() const { return started_; }
    HWND Frame();
    bool Running();

private:
    PROCESS_INFORMATION pi_ = {};
    bool started_ = false;
};

// Reads lines from a non-blocking socket, answering PING, and keeps them.
class LineSocket {
public:
    explicit LineSocket(SOCKET s = INVALID_SOCKET) : socket_(s)
    {
        u_long on = 1;
        if (s != INVALID_SOCKET) ioctlsocket(socket_, FIONBIO, &on);
    }
    ~LineSocket()
    {
        if (socket_ != INVALID_SOCKET) closesocket(socket_);
    }
    LineSocket(const LineSocket &) = delete;
    LineSocket &operator=(const LineSocket &) = delete;
    void Send(const std::string &text) { send(socket_, text.data(), (int)text.size(), 0); }

    // Reads lines until one satisfies test (kept in last()); false when ms
    // passed or the other side closed. Every line read is kept in seen().
    bool WaitLine(const std::function<bool(const std::string &)> &test, int ms)
    {
        for (int waited = 0; waited <= ms; waited += 20) {
            char buf[4096];
            int n;
            while ((n = recv(socket_, buf, sizeof buf, 0)) > 0) in_.append(buf, n);
            for (size_t end; (end = in_.find('\n')) != std::string::npos;) {
                std::string line = in_.substr(0, end);
                in_.erase(0, end + 1);
                if (!line.empty() && line.back() == '\r') line.pop_back();
                if (answerPings_ && line.compare(0, 5, "PING ") == 0) {
                    Send("PONG " + line.substr(5) + "\r\n");
                    continue;
                }
                seen_.push_back(line);
                if (test(line)) {
                    last_ = line;
                    return true;
                }
            }
            if (n == 0) {
                closed_ = true;
                return false;
            }
            Sleep(20);
        }
        return false;
    }
    // Reads (and answers pings) for a moment without waiting for anything.
    void Poll() { WaitLine([](const std::string &) { return false; }, 0); }
    const std::string &last() const { return last_; }
    const std::vector<std::string> &seen() const { return seen_; }
    // 1 when the other side closed the connection.
    bool closed() const { return closed_; }
    // How many of the lines read so far contain part.
    int Count(const std::string &part) const
    {
        int n = 0;
        for (const std::string &l : seen_)
            if (l.find(part) != std::string::npos) n++;
        return n;
    }

protected:
    SOCKET socket_;
    bool answerPings_ = true;

private:
    std::string in_, last_;
    std::vector<std::string> seen_;
    bool closed_ = false;
};

// A user of the server played by the test.
class Peer : public LineSocket {
public:
    Peer(int port, const std::string &nick) : LineSocket(socket(AF_INET, SOCK_STREAM, 0)), nick_(nick)
    {
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_port = htons((u_short)port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        u_long off = 0;
        ioctlsocket(socket_, FIONBIO, &off);
        if (connect(socket_, (sockaddr *)&a, sizeof a) != 0) return;
        u_long on = 1;
        ioctlsocket(socket_, FIONBIO, &on);
        Send("NICK " + nick + "\r\nUSER peer 0 * :End-to-end peer\r\n");
        registered_ = WaitLine([](const std::string &l) { return l.find(" 001 ") != std::string::npos; }, 10000);
    }
    bool registered() const { return registered_; }
    // Joins and waits for the end of the channel's names.
    bool Join(const std::string &channel)
    {
        Send("JOIN " + channel + "\r\n");
        return WaitLine([](const std::string &l) { return l.find(" 366 ") != std::string::npos; }, 10000);
    }

    // 1 when the server knows a user of that nick (ISON), 0 when not, -1 no answer.
    int Online(const std::string &nick)
    {
        Send("ISON " + nick + "\r\n");
        std::string marker = " 303 " + nick_ + " :";
        if (!WaitLine([&](const std::string &l) { return l.find(marker) != std::string::npos; }, 5000)) return -1;
        std::string names = " " + last().substr(last().find(marker) + marker.size()) + " ";
        return names.find(" " + nick + " ") != std::string::npos ? 1 : 0;
    }
    // Asks until the nick is online; false when it never was within ms.
    bool WaitOnline(const std::string &nick, int ms)
    {
        for (int waited = 0; waited <= ms; waited += 500) {
            if (Online(nick) == 1) return true;
            Sleep(500);
        }
        return false;
    }

private:
    std::string nick_;
    bool registered_ = false;
};
