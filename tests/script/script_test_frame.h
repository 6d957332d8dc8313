// The fixture of the script-engine tests: a real MDI frame with a status,
// a channel and a query window, the user "me" connected, every line sent to
// the server recorded (SendServerLine diverted, with its origin tag), alias
// files built from texts, and a small evaluator for tests that need values:
// it replaces $1.. by the positional parameters and $* by the repeat
// marker, and records the text of every statement it evaluates.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "foundation/bounded_text.h"
#include "foundation/general_settings.h"
#include "foundation/option_vectors.h"
#include "foundation/resource_strings.h"
#include "foundation/string_ids.h"
#include "foundation/string_list.h"
#include "frame/line_printer.h"
#include "frame/window_create.h"
#include "frame/window_list.h"
#include "irc/send_queue.h"
#include "irc/server_connection.h"
#include "script/command_dispatch.h"
#include "script/evaluation_context.h"
#include "script/script_errors.h"
#include "script/script_execution.h"
#include "script/script_file_record.h"
#include "script/script_nodes.h"
#include "script/script_standins.h"
#include "script/script_text.h"
#include "tests/frame/mdi_test_frame.h"
#include "tests/frame/window_buffer.h"

struct ScriptTest : ::testing::Test {
    MdiTestFrame frame;
    HWND status = nullptr, channel = nullptr, query = nullptr;
    char savedSeparator[kSeparatorText];
    std::vector<ScriptFileRecord *> files;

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
    static std::vector<std::string> &Evaluated()
    {
        static std::vector<std::string> evaluated;
        return evaluated;
    }
    static std::vector<std::string> &Returned()
    {
        static std::vector<std::string> returned;
        return returned;
    }

    void SetUp() override
    {
        CopyText(savedSeparator, SeparatorText);
        SeparatorText[0] = 0;
        status = CreateTypedWindow("Status", WT_STATUS, 0, 0);
        channel = CreateTypedWindow("#chan", WT_CHANNEL, 0, 0);
        query = CreateTypedWindow("bob", WT_PRIVATE, WS_QUERY, 0);
        ASSERT_NE(nullptr, status);
        ASSERT_NE(nullptr, channel);
        ASSERT_NE(nullptr, query);
        CopyText(CurrentNick, "me");
        Connect(true);
        DivertServerLines = RecordSent;
        Sent().clear();
        Evaluated().clear();
        Returned().clear();
        ScriptErrorText[0] = 0;
        ScriptHaltFlag = 0;
        CommandPrefix = '/';
        OwnAwayFlag = 0;
    }
    void TearDown() override
    {
        DivertServerLines = nullptr;
        StandinEvaluateTokensHook = nullptr;
        Connect(false);
        AliasFileList = MenuFileList = EventScriptFileList = nullptr;
        for (ScriptFileRecord *f : files) {
            ListFree(f->lines);
            delete f;
        }
        CopyText(SeparatorText, savedSeparator);
        CommandPrefix = '/';
        ScriptErrorText[0] = 0;
        ActiveChild = nullptr;
    }

    static void Connect(bool on)
    {
        ServerConnectedFlag = on ? 1 : 0;
        ServerSocket = on ? (SOCKET)1 : INVALID_SOCKET;
    }

    static std::vector<std::string> SentLines()
    {
        std::vector<std::string> out;
        for (auto &s : Sent()) out.push_back(s.first);
        return out;
    }

    // An alias file parsed as the alias store parses it: definition lines
    // at depth 0 get their first letter as line kind, the lines inside a
    // block kind 0; every line records its depth and its file.
    ScriptFileRecord *AliasFile(const char *path, std::vector<const char *> texts)
    {
        ScriptFileRecord *file = new ScriptFileRecord();
        CopyText(file->path, path);
        int depth = 0;
        for (const char *t : texts) {
            StringListNode *line = ListAddNode(file->lines, t, 0, 0);
            LineDepth(line) = depth;
            SetLineOwner(line, file);
            const char *p = t;
            while (*p == ' ') p++;
            if (*p == '/') p++;
            if (depth == 0 && *p && !IsCommentText(p)) LineKind(line) = strchr(p, ' ') ? (unsigned char)(*p | 0x20) : 1;
            depth = CountBraceDepth(t, depth, 0);
        }
        files.push_back(file);
        file->next = AliasFileList;
        AliasFileList = file;
        return file;
    }

    // The test evaluator: $N and $N- from the parameters, $* as the repeat
    // marker (setting the repeat flag), a lone { or } removed; every other
    // token evaluates to itself. Records the joined statement and the last
    // returned value of each call.
    static int TestEvaluator(EvaluationContext *context)
    {
        StringListNode *&head = *context->tokens;
        std::string text;
        for (StringListNode *t = head; t; t = t->next) text += (text.empty() ? "" : " ") + std::string(t->text);
        Evaluated().push_back(text);
        Returned().push_back(context->lastReturned ? context->lastReturned : "<none>");
        if (head && !strcmp(head->text, "set")) { // no variables here: a set command does nothing
            for (StringListNode *t = head; t; t = t->next) SetTokenValue(head, t, "", 0);
            return EVALUATION_DONE;
        }
        for (StringListNode *t = head; t;) {
            StringListNode *next = t->next;
            std::string word = t->text;
            if (word == "{" || word == "}") {
                head = ListRemoveNode(head, t);
                t = next;
                continue;
            }
            if (word == "$*") {
                SetTokenValue(head, t, kRepeatItemMarker, 1);
                *context->repeatFlag = 1;
            } else if (word.size() > 1 && word[0] == '$' && word[1] >= '0' && word[1] <= '9') {
                char out[kLineBuffer];
                FormatParameterRange(word.c_str() + 1, out, context->parameters, context->parameterCount, 0);
                SetTokenValue(head, t, out, 1);
            } else if (word == "$crlf") {
                SetTokenValue(head, t, "a\r\nQUIT :injected", 1);
            } else {
                TokenState(t) = TOKEN_EVALUATED;
                TokenBlankBefore(t) = t != head;
            }
            t = next;
        }
        return EVALUATION_DONE;
    }
    static void UseTestEvaluator() { StandinEvaluateTokensHook = TestEvaluator; }

    // Runs lines as one script list (the first line first).
    static int RunLines(HWND window, std::vector<const char *> texts, int lineType = ScriptLine,
                        const char *parameters = nullptr)
    {
        StringListNode *list = nullptr;
        for (const char *t : texts) list = ListAdd(list, t, 0, 0);
        int result = ExecuteScript(window, list, parameters, lineType, 0, nullptr, nullptr, 1, 0, nullptr, nullptr, 1,
                                   nullptr, nullptr, nullptr, nullptr);
        ListFree(list);
        return result;
    }
};
