// Script and command errors: the safe message formatter, every kind of
// command error and identifier error, the fatal-error box that never opens
// twice, locating a failing line in the script-file lists and printing an
// error once with its place in the right window.
#include "script/script_errors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/bounded_text.h"
#include "foundation/resource_strings.h"
#include "foundation/string_list.h"
#include "frame/colours.h"
#include "frame/window_list.h"
#include "script/script_file_record.h"
#include "script/script_standins.h"
#include "tests/frame/window_buffer.h"

namespace {

// Checks how script errors are worded, kept waiting, located and printed. The expected texts are
// mostly built through Message from the resource strings, so rewording a resource does not break
// the tests. A report without a window leaves its text in the global ScriptErrorText, while a
// report with a window, or PrintScriptError, puts it into a window and empties that global.
// Because this text, the error box function, the file lists and the status window are shared by
// the whole program, tests set them first and put them back or clear them at the end.
std::string Message(int id, const char *a = nullptr, const char *b = nullptr)
{
    char out[1000];
    return FormatStringMessage(out, sizeof out, id, a, b);
}

TEST(FormatMessageText, OnlyItsOwnPlaceholders)
{
    char out[64];
    EXPECT_STREQ("a and b", FormatMessageText(out, sizeof out, "%s and %s", "a", "b"));
    EXPECT_STREQ("b before a", FormatMessageText(out, sizeof out, "%2 before %1", "a", "b"));
    // "%%" gives one percent sign, while "%d" and "%n" are copied as they stand and use up no
    // argument, so "x" is still there for "%s".
    EXPECT_STREQ("100% %d %n x", FormatMessageText(out, sizeof out, "100%% %d %n %s", "x", nullptr));
    // An argument is text, never a format.
    EXPECT_STREQ("<%s%n%x>", FormatMessageText(out, sizeof out, "<%s>", "%s%n%x", nullptr));
    // A null argument and a placeholder beyond the last argument both become empty text, which
    // leaves the final blank in place.
    EXPECT_STREQ("[] [] ", FormatMessageText(out, sizeof out, "[%s] [%s] %s", nullptr, nullptr));
    // The size counts the closing zero: of ten digits, seven fit into 8 bytes.
    FormatMessageText(out, 8, "%s", "0123456789", nullptr);
    EXPECT_STREQ("0123456", out);
}

TEST(ReportCommandError, EachKindWithAndWithoutItsArguments)
{
    // Kind 2 has three wordings: the command name wins even when a text is given, an empty name
    // falls back to the text, and with neither the general message is used.
    struct Case {
        const char *name, *text;
        int kind;
        // Empty means that the call must write nothing, so this table cannot express a cleared
        // text. Kinds that clear are therefore checked after the loop.
        std::string expected;
    } cases[] = {
        {"cmd", nullptr, 0, Message(MSG_COMMAND_MISSING_ARGUMENTS, "cmd")},
        {nullptr, nullptr, 0, ""},
        {"cmd", "f.txt", 1, Message(MSG_COMMAND_FILE_NOT_FOUND, "cmd", "f.txt")},
        {"cmd", nullptr, 1, ""},
        {"cmd", "x", 2, Message(MSG_COMMAND_OUT_OF_MEMORY, "cmd")},
        {"", "reading", 2, Message(MSG_OUT_OF_MEMORY_TEXT, "reading")},
        {nullptr, nullptr, 2, Message(MSG_OUT_OF_MEMORY)},
        {"cmd", nullptr, 3, Message(MSG_COMMAND_INVALID_ARGUMENTS, "cmd")},
        {"cmd", "f.txt", 4, Message(MSG_COMMAND_FILE_NOT_OPENED, "cmd", "f.txt")},
        {nullptr, nullptr, 4, Message(MSG_FILE_NOT_OPENED)},
        {"ready %s text", nullptr, 6, "ready %s text"},
        {"@win", nullptr, 7, Message(MSG_COMMAND_NO_WINDOW, "@win")},
        {"cmd", nullptr, 9, Message(MSG_COMMAND_SELECTION_MEMORY, "cmd")},
        {"cmd", nullptr, 10, Message(MSG_COMMAND_RESULT_TOO_LONG, "cmd")},
        {"run", nullptr, 11, Message(MSG_COMMAND_SWITCHED_OFF, "run")},
        {"who", nullptr, 12, Message(MSG_COMMAND_NOT_CONNECTED, "who")},
    };
    for (const Case &c : cases) {
        // Refilled for every case, since otherwise the message of the case before could pass for
        // untouched text.
        CopyText(ScriptErrorText, "old");
        EXPECT_EQ(0, ReportCommandError(nullptr, c.name, c.text, c.kind));
        std::string expected = c.expected.empty() ? "old" : c.expected; // nothing written: the old text stays
        EXPECT_EQ(expected, ScriptErrorText) << "kind " << c.kind;
    }
    // Kind 8 and unknown kinds clear the waiting error.
    CopyText(ScriptErrorText, "old");
    ReportCommandError(nullptr, "x", nullptr, 8);
    EXPECT_STREQ("", ScriptErrorText);
    CopyText(ScriptErrorText, "old");
    ReportCommandError(nullptr, "x", nullptr, 77);
    EXPECT_STREQ("", ScriptErrorText);
}

TEST(ReportCommandError, WithAWindowItPrintsAtOnce)
{
    BufferedWindow window(WT_CHANNEL);
    ScriptErrorText[0] = 0;
    ReportCommandError(window.get(), "cmd", nullptr, 0);
    EXPECT_STREQ("", ScriptErrorText);
    EXPECT_EQ(Message(MSG_COMMAND_MISSING_ARGUMENTS, "cmd"), NewestLine(window.get()));
    // The prev link of the first node leads to the last one, so this is the colour stored with the
    // newest line.
    EXPECT_EQ(InfoColour, window.record()->lineList->prev->value);
    // Kind 0 without a name prints nothing.
    size_t lines = BufferLines(window.get()).size();
    ReportCommandError(window.get(), nullptr, nullptr, 0);
    EXPECT_EQ(lines, BufferLines(window.get()).size());
}

int Boxes;
std::string BoxText;
// Stands in for the real box and reports a second fatal error from inside it. If that report
// opened a box too, it would call this function again without end, and BoxText would no longer
// hold the first message.
void CountingBox(HWND, const char *text, const char *)
{
    Boxes++;
    BoxText = text;
    ReportCommandError(nullptr, nullptr, "second", 5); // while the box is open
}

TEST(ReportCommandError, FatalErrorBoxNeverTwiceAtOnce)
{
    // The box function is global, so it is restored at the end. The EXPECT checks carry on after a
    // failure, which lets the restoring line be reached.
    ErrorBoxFunction saved = ShowErrorBox;
    ShowErrorBox = CountingBox;
    Boxes = 0;
    CopyText(ScriptErrorText, "old");
    ReportCommandError(nullptr, nullptr, "disk full", 5);
    EXPECT_EQ(1, Boxes);
    EXPECT_EQ(Message(MSG_FATAL_ERROR, "disk full"), BoxText);
    EXPECT_STREQ("", ScriptErrorText);
    ReportCommandError(nullptr, nullptr, nullptr, 5); // no text: no box
    EXPECT_EQ(1, Boxes);
    ShowErrorBox = saved;
}

TEST(ReportIdentifierError, MessageFollowedByTheName)
{
    struct Case {
        int kind;
        int message;
    } cases[] = {{3, MSG_IDENT_ARGUMENT_TOO_LONG}, {4, MSG_IDENT_TOO_FEW_ARGUMENTS}, {5, MSG_IDENT_TOO_MANY_ARGUMENTS},
                 {6, MSG_IDENT_INVALID_ARGUMENTS}, {8, MSG_IDENT_OUT_OF_MEMORY},     {9, MSG_IDENT_RESULT_TOO_LONG},
                 {10, MSG_IDENT_SWITCHED_OFF},     {1, MSG_IDENT_ERROR},             {7, MSG_IDENT_ERROR}};
    // The closing bracket is missing on purpose of the test data: the name is what stands before
    // "(", so "$left(abc,2" must give "$left" both in the message and in scratch.
    StringListNode *token = ListAdd(nullptr, "$left(abc,2", 0, 0);
    char scratch[kLineBuffer];
    for (const Case &c : cases) {
        EXPECT_EQ(0, ReportIdentifierError(token, scratch, c.kind));
        EXPECT_EQ(std::string(LoadResString(c.message)) + "$left", ScriptErrorText);
        EXPECT_STREQ("$left", scratch);
    }
    ListFree(token);
    ScriptErrorText[0] = 0;
}

// A loaded file of the given path with one line per text.
ScriptFileRecord *File(const char *path, std::vector<const char *> texts)
{
    ScriptFileRecord *file = new ScriptFileRecord();
    CopyText(file->path, path);
    // ListAdd starts a list when given null and returns its head, so the result has to be stored
    // back each time.
    for (const char *t : texts) file->lines = ListAdd(file->lines, t, 0, 0);
    return file;
}
void Free(ScriptFileRecord *file)
{
    ListFree(file->lines);
    delete file;
}
// Numbers start at 1, as in the printed places. The walk does not check for the end of the list,
// so the number must not exceed the file's line count.
StringListNode *Line(ScriptFileRecord *file, int number)
{
    StringListNode *l = file->lines;
    while (--number > 0) l = l->next;
    return l;
}

class Locate : public ::testing::Test {
protected:
    void SetUp() override
    {
        aliases = File("c:\\prog\\aliases.txt", {"a one", "b {", "  two", "}"});
        menus = File("c:\\prog\\menus.ini", {"x", "y"});
        events = File("c:\\prog\\scripts\\events.txt", {"on 1:text:*:#: { x }", "c line"});
        AliasFileList = aliases;
        MenuFileList = menus;
        EventScriptFileList = events;
    }
    void TearDown() override
    {
        // The global lists are emptied before the records are freed, so that they never point to
        // freed memory.
        AliasFileList = MenuFileList = EventScriptFileList = nullptr;
        Free(aliases);
        Free(menus);
        Free(events);
        ScriptErrorText[0] = 0;
    }
    ScriptFileRecord *aliases, *menus, *events;
};

TEST_F(Locate, TheFailingLineElseTheBlockItCameFrom)
{
    StringListNode *line = nullptr;
    int number = 0;
    // The three nodes are the failing line, the first line of the running list and the alias line
    // it came from. The failing line is in a loaded file here, so the answer is 3 and not the
    // alias line's 2.
    ScriptErrorLocation at = {Line(aliases, 3), Line(aliases, 3), Line(aliases, 2)};
    EXPECT_EQ(aliases, LocateScriptLine(&at, &line, &number));
    EXPECT_EQ(3, number);
    // A statement of a temporary one-line list: located at its alias line.
    StringListNode *temporary = ListAdd(nullptr, "two", 0, 0);
    at = {temporary, temporary, Line(aliases, 2)};
    EXPECT_EQ(aliases, LocateScriptLine(&at, &line, &number));
    EXPECT_EQ(2, number);
    // The event-script file holds the first line of the running list.
    at = {temporary, Line(events, 2), nullptr};
    EXPECT_EQ(events, LocateScriptLine(&at, &line, &number));
    EXPECT_EQ(2, number);
    at = {temporary, temporary, nullptr};
    EXPECT_EQ(nullptr, LocateScriptLine(&at, &line, &number));
    ListFree(temporary);
}

TEST_F(Locate, PrintedOnceWithThePlaceInTheRightWindow)
{
    BufferedWindow channel(WT_CHANNEL);
    BufferedWindow transfer(WT_TRANSFER);
    BufferedWindow status(WT_STATUS);
    HWND savedStatus = StatusWindow;
    StatusWindow = status.get();

    ScriptErrorLocation at = {Line(aliases, 3), Line(aliases, 2), nullptr};
    CopyText(ScriptErrorText, "boom");
    PrintScriptError(channel.get(), &at);
    // The number comes from the failing line, 3, not from the list's first line, 2, and the path
    // is cut down to the file name.
    EXPECT_EQ("boom" + Message(MSG_SCRIPT_ERROR_PLACE, "3", "aliases.txt"), NewestLine(channel.get()));
    EXPECT_STREQ("", ScriptErrorText);

    // Transfer, list and custom windows send errors to the status window;
    // a text that begins like message 2802 has the second colour.
    CopyText(ScriptErrorText, LoadResString(MSG_SCRIPT_BREAK));
    at = {Line(events, 1), Line(events, 1), nullptr};
    PrintScriptError(transfer.get(), &at);
    EXPECT_TRUE(BufferLines(transfer.get()).empty());
    EXPECT_EQ(std::string(LoadResString(MSG_SCRIPT_BREAK)) + Message(MSG_SCRIPT_ERROR_PLACE, "1", "events.txt"),
              NewestLine(status.get()));
    EXPECT_EQ(Info2Colour, status.record()->lineList->prev->value);

    // No place found: the text alone.
    StringListNode *typed = ListAdd(nullptr, "/oops", 0, 0);
    at = {typed, typed, nullptr};
    CopyText(ScriptErrorText, "plain");
    PrintScriptError(channel.get(), &at);
    EXPECT_EQ("plain", NewestLine(channel.get()));
    ListFree(typed);
    StatusWindow = savedStatus;
}

} // namespace
