// The fixture of the server-command handler tests: a real MDI frame with a
// status window, the user connected as "me", lines fed to HandleServerLine
// as the server sends them, and what the handlers leave observed at their
// seams: the window buffers (logical lines), the member lists, the lines
// sent (SendServerLine diverted) and the script events fired.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "foundation/bounded_text.h"
#include "foundation/general_settings.h"
#include "foundation/option_vectors.h"
#include "foundation/string_list.h"
#include "frame/line_printer.h"
#include "frame/member_list.h"
#include "frame/window_list.h"
#include "irc/address_list.h"
#include "irc/channel_fields.h"
#include "irc/handler_support.h"
#include "irc/irc_standins.h"
#include "irc/join_part_handlers.h"
#include "irc/prefix_tables.h"
#include "irc/send_queue.h"
#include "irc/server_connection.h"
#include "irc/server_dispatch.h"
#include "script/script_standins.h"
#include "tests/frame/mdi_test_frame.h"

struct HandlerTest : ::testing::Test {
    MdiTestFrame frame;
    WindowRecord *status = nullptr;
    char savedSeparator[kSeparatorText];
    static std::vector<std::pair<std::string, int>> &Sent()
    {
        static std::vector<std::pair<std::string, int>> sent;
        return sent;
    }
    static int RecordSent(const char *line, int origin)
    {
        Sent().emplace_back(line ? line : "", origin);
        return 1;
    }

    void SetUp() override
    {
        CopyText(savedSeparator, SeparatorText);
        SeparatorText[0] = 0;
        ResetCustomWindowRequest();
        status = FindWindowRecord(CreateTypedWindow("Status", WT_STATUS, 0, 0));
        ASSERT_NE(nullptr, status);
        CopyText(CurrentNick, "me");
        CopyText(Nick, "me");
        CopyText(AltNick, "me_");
        CopyText(ServerName, "irc.test");
        ResetServerAnnouncements();
        InitAddressList();
        DivertServerLines = RecordSent;
        Sent().clear();
        EventScriptsSwitch = 1;
        StandinScriptEventHook = nullptr;
    }
    void TearDown() override
    {
        DivertServerLines = nullptr;
        StandinScriptEventHook = nullptr;
        ResetJoinHandlerState();
        FreeAddressEntries(1);
        ResetServerAnnouncements();
        CopyText(SeparatorText, savedSeparator);
        ActiveChild = nullptr;
    }

    // Feeds one line as the server sent it.
    static void Feed(const std::string &line)
    {
        std::vector<char> buffer(line.begin(), line.end());
        buffer.push_back(0);
        HandleServerLine(buffer.data());
    }
    static std::vector<std::string> SentLines()
    {
        std::vector<std::string> out;
        for (auto &s : Sent()) out.push_back(s.first);
        return out;
    }
    // The logical lines of a window's buffer (continuation pieces joined
    // without their indent; the last-read marker line left out).
    static std::vector<std::string> Lines(const WindowRecord *r)
    {
        std::vector<std::string> out;
        if (!r) return out;
        int serial = -1;
        for (StringListNode *n = r->lineList; n; n = n->next) {
            if (WindowLineFlagOf(n) == LINE_MARKER) continue;
            const char *text = n->text;
            if (n->words1[LINE_SERIAL] == serial && !out.empty()) {
                for (int i = 0; i < n->words1[LINE_INDENT] && *text == ' '; i++) text++;
                out.back() += text;
            } else {
                out.push_back(text);
            }
            serial = n->words1[LINE_SERIAL];
        }
        return out;
    }
    static std::vector<std::string> Lines(HWND window) { return Lines(FindWindowRecord(window)); }
    static int LastColour(const WindowRecord *r) { return r && r->lineList ? r->lineList->prev->value : -1; }
    // The members as "nick:bits", in list order.
    static std::vector<std::string> Members(const WindowRecord *r)
    {
        std::vector<std::string> out;
        for (StringListNode *n = r ? r->memberList : nullptr; n; n = n->next)
            out.push_back(std::string(n->text) + ":" + std::to_string(n->value));
        return out;
    }
    static WindowRecord *Channel(const char *name) { return FindChannelWindow(name); }
    // Joins the user to a channel (the server's echo and a names list).
    static WindowRecord *Joined(const char *channel, std::vector<std::string> others = {})
    {
        Feed(std::string(":me!u@me.host JOIN ") + channel);
        WindowRecord *r = FindChannelWindow(channel);
        for (auto &nick : others) UpdateChannelMember(nick.c_str(), r, 1, 1);
        return r;
    }
    // The script events fired since count, as "event/mode".
    static std::vector<std::string> EventsSince(int count)
    {
        std::vector<std::string> out;
        for (int i = count; i < StandinEventCount; i++)
            out.push_back(std::to_string(StandinEvents[i % 64].event) + "/" + std::to_string(StandinEvents[i % 64].mode));
        return out;
    }
    static int Contains(const std::vector<std::string> &lines, const std::string &text)
    {
        for (auto &l : lines)
            if (l.find(text) != std::string::npos) return 1;
        return 0;
    }
};
