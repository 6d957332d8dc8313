// The input line: typed and pasted text reach RunScriptLine once per line, in
// order, with their window; the history and the last line entered keep each
// line; the input event may halt a line or close the window; Ctrl sends plain
// text; two-line boxes, the recall texts, the refilled prefix, closed chats
// and the locked main window; and the control codes put into input boxes.
#include "frame/input_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dcc/dcc_standins.h"
#include "dialogs/dialogs_standins.h"
#include "foundation/option_vectors.h"
#include "foundation/string_list.h"
#include "frame/child_messages.h"
#include "frame/frame_standins.h"
#include "frame/one_second_tick.h"
#include "script/event_ids.h"
#include "script/script_standins.h"
#include "tests/frame/mdi_test_frame.h"

namespace {

// Drives text through the input boxes of windows made in a test frame and checks what reaches the
// script runner. A hook appends each run to the shared Runs list, and the tests compare that list
// with the box, the window's history and LastEnteredLine. Lines get there by a direct
// SubmitInputLine call, by the box's own change notice or by a forwarded key message. Runs, the
// hooks and the flags are global, so the fixture resets them around each test. A second fixture
// adds a focused box for InsertControlCode, which works on the focus and takes no window.
struct RunCall {
    HWND window;
    std::string text;
    int lineType;
    int noEnter;
};
std::vector<RunCall> Runs;

int RecordRun(HWND window, const char *text, int lineType)
{
    // InputNoEnterFlag is sampled during the run because it is back at 0 once the submission has
    // returned.
    Runs.push_back({window, text, lineType, InputNoEnterFlag});
    return 1;
}

// Records every RunScriptLine call of a test and the input events.
struct InputFixture : ::testing::Test {
    // As a member, the frame is built before SetUp and destroyed after TearDown, so the hooks are
    // already cleared when its windows go.
    MdiTestFrame frame;
    void SetUp() override
    {
        Runs.clear();
        StandinRunScriptLineHook = RecordRun;
        StandinScriptEventHook = nullptr;
        // Tests read StandinEvents[0] as their first event, so counting has to start again from
        // zero.
        StandinEventCount = 0;
        InputEnterFlag = 0;
        FreeLastEnteredLine();
    }
    void TearDown() override
    {
        StandinRunScriptLineHook = nullptr;
        StandinScriptEventHook = nullptr;
        InputEnterFlag = 0;
        // Releases the keys even when a failed ASSERT left a test before its own SetKeys({});
        // otherwise Ctrl would stay down for the tests that follow.
        SetKeys({});
        FreeLastEnteredLine();
    }
    static void SetKeys(std::vector<int> down)
    {
        BYTE keys[256] = {};
        // The high bit marks a key as down. The whole 256-entry table is replaced, so a key that
        // is not named counts as released.
        for (int k : down) keys[k] = 0x80;
        SetKeyboardState(keys);
    }
    static std::vector<std::string> Texts()
    {
        std::vector<std::string> out;
        for (const RunCall &c : Runs) out.push_back(c.text);
        return out;
    }
    static std::vector<std::string> History(HWND w)
    {
        std::vector<std::string> out;
        for (StringListNode *n = FindWindowRecord(w)->inputHistory; n; n = n->next) out.push_back(n->text);
        return out;
    }
    static std::string Box(HWND w)
    {
        char text[2000];
        GetWindowTextA(FindWindowRecord(w)->inputBox, text, sizeof text);
        return text;
    }
    static void SetBox(HWND w, const char *text) { SetWindowTextA(FindWindowRecord(w)->inputBox, text); }
};

TEST_F(InputFixture, AnEnteredLineRunsOnceWithItsWindow)
{
    HWND w = CreateTypedWindow("#typed", WT_CHANNEL, 0, 0);
    SetBox(w, "hello there");
    // A nonzero start value, so that the check for 0 below proves that the submission reset the
    // idle time.
    IdleSeconds = 40;
    // The second argument tells how the entry came about: 1 stands for the Enter key, 0 for text
    // sent without it and 2 for Alt+Enter.
    EXPECT_EQ(1, SubmitInputLine(w, 1));
    ASSERT_EQ(1u, Runs.size());
    EXPECT_EQ(w, Runs[0].window);
    EXPECT_EQ("hello there", Runs[0].text);
    EXPECT_EQ(kInputLineType, Runs[0].lineType);
    EXPECT_EQ("", Box(w));
    EXPECT_STREQ("hello there", LastEnteredLine);
    EXPECT_EQ((std::vector<std::string>{"hello there"}), History(w));
    EXPECT_EQ(0, IdleSeconds);
    EXPECT_EQ(0, InputControlFlag);
    EXPECT_EQ(0, InputNoEnterFlag);
    // The input event ran in the window, before the line.
    ASSERT_GE(StandinEventCount, 1);
    EXPECT_EQ(EVENT_INPUT, StandinEvents[0].event);
    EXPECT_EQ(w, StandinEvents[0].window);
    // An empty box takes nothing.
    EXPECT_EQ(0, SubmitInputLine(w, 1));
    EXPECT_EQ(1u, Runs.size());
    EXPECT_EQ(0, SubmitInputLine(nullptr, 1));
}

TEST_F(InputFixture, EnterTypedIntoTheBoxRunsTheWholeLineOnce)
{
    HWND w = CreateTypedWindow("#enter", WT_CHANNEL, 0, 0);
    WindowRecord *r = FindWindowRecord(w);
    SetBox(w, "hello");
    // Enter in the middle: the hook sets the flag, the box inserts a line
    // break, and its change notice submits.
    SendMessageA(r->inputBox, EM_SETSEL, 3, 3);
    InputEnterFlag = 1;
    SendMessageA(r->inputBox, WM_CHAR, VK_RETURN, 0);
    // The caret stood at 3, so the box briefly held "hel" and "lo" on two lines. With
    // InputEnterFlag set, that break counts as the key and is taken out again, which gives one
    // line, not two.
    EXPECT_EQ((std::vector<std::string>{"hello"}), Texts());
    EXPECT_EQ(0, InputEnterFlag); // cleared after the submission it caused
    EXPECT_EQ("", Box(w));
    // Enter at the end.
    SetBox(w, "second");
    SendMessageA(r->inputBox, EM_SETSEL, 6, 6);
    InputEnterFlag = 1;
    SendMessageA(r->inputBox, WM_CHAR, VK_RETURN, 0);
    EXPECT_EQ((std::vector<std::string>{"hello", "second"}), Texts());
    // The forwarded Enter key of the child window procedure.
    SetBox(w, "third");
    // This route does not pass through the box's change notice, so no InputEnterFlag is set
    // beforehand.
    SendMessageA(w, ChildMessage(CM_INPUT_KEY), VK_RETURN, 0);
    EXPECT_EQ((std::vector<std::string>{"hello", "second", "third"}), Texts());
}

TEST_F(InputFixture, APasteRunsEveryLineInOrderAndSkipsBlankLines)
{
    HWND w = CreateTypedWindow("#paste", WT_CHANNEL, 0, 0);
    WindowRecord *r = FindWindowRecord(w);
    SetFocus(r->inputBox);
    // EM_REPLACESEL raises the box's change notice as a real paste does, so the lines go out
    // without a call to SubmitInputLine. SetBox does not do this, which is why tests that use it
    // submit by hand.
    SendMessageA(r->inputBox, EM_REPLACESEL, TRUE, (LPARAM) "one\r\ntwo\r\n\r\nthree");
    EXPECT_EQ((std::vector<std::string>{"one", "two", "three"}), Texts());
    for (const RunCall &c : Runs) {
        EXPECT_EQ(w, c.window);
        EXPECT_EQ(1, c.noEnter); // no Enter key: a paste
    }
    EXPECT_EQ((std::vector<std::string>{"one", "two", "three"}), History(w));
    EXPECT_STREQ("three", LastEnteredLine);
    EXPECT_EQ("", Box(w));
}

TEST_F(InputFixture, APasteOfManyLinesRunsEachOnce)
{
    HWND w = CreateTypedWindow("#many", WT_CHANNEL, 0, 0);
    std::string text;
    // Each line ends with a break, the last one too, so no unfinished rest stays behind in the
    // box.
    for (int i = 0; i < 200; ++i) text += "line " + std::to_string(i) + "\r\n";
    SendMessageA(FindWindowRecord(w)->inputBox, EM_REPLACESEL, TRUE, (LPARAM)text.c_str());
    ASSERT_EQ(200u, Runs.size());
    for (int i = 0; i < 200; ++i) EXPECT_EQ("line " + std::to_string(i), Runs[i].text);
    std::vector<std::string> h = History(w);
    ASSERT_EQ(30u, h.size());
    EXPECT_EQ("line 170", h.front());
}

TEST_F(InputFixture, LongLinesAreCutAndCtrlSendsPlainText)
{
    HWND w = CreateTypedWindow("#long", WT_CHANNEL, 0, 0);
    std::string line(1200, 'x');
    SetBox(w, line.c_str());
    SubmitInputLine(w, 1);
    ASSERT_EQ(1u, Runs.size());
    // The 251 characters past the limit are dropped; they do not run as a second line.
    EXPECT_EQ(std::string(949, 'x'), Runs[0].text);
    EXPECT_EQ(949u, strlen(LastEnteredLine));

    // With Ctrl down the text keeps its slash and only the line type changes, so the runner is
    // told to treat "/join #x" as plain text.
    SetKeys({VK_CONTROL});
    SetBox(w, "/join #x");
    SubmitInputLine(w, 1);
    SetKeys({});
    ASSERT_EQ(2u, Runs.size());
    EXPECT_EQ("/join #x", Runs[1].text);
    EXPECT_EQ(kPlainTextLineType, Runs[1].lineType);
    EXPECT_EQ(0, InputControlFlag);
}

// Returning 0 halts the line. Other events get 1, so that creating or closing windows is not
// disturbed.
int HaltInput(int event, int mode) { return event == EVENT_INPUT ? 0 : 1; }

// The hook is a plain function without a context argument, so the window it should close has to be
// passed through a global.
HWND WindowToClose;
int CloseOnInput(int event, int mode)
{
    // SendMessage returns only after the close was handled, so the window is already gone when the
    // hook returns to the submission. The IsWindow test keeps a later event from closing it twice.
    if (event == EVENT_INPUT && WindowToClose && IsWindow(WindowToClose)) SendMessageA(WindowToClose, WM_CLOSE, 0, 0);
    return 1;
}

TEST_F(InputFixture, TheInputEventMayHaltALineOrCloseTheWindow)
{
    HWND w = CreateTypedWindow("Bob", WT_PRIVATE, WS_QUERY, 0);
    StandinScriptEventHook = HaltInput;
    SetBox(w, "halted");
    EXPECT_EQ(1, SubmitInputLine(w, 1));
    EXPECT_TRUE(Runs.empty());
    // Halting stops only the run: the line is still kept in the history and as the last line
    // entered.
    EXPECT_EQ((std::vector<std::string>{"halted"}), History(w));
    EXPECT_STREQ("halted", LastEnteredLine);

    // A handler that closes the window: the remaining lines are dropped.
    StandinScriptEventHook = CloseOnInput;
    WindowToClose = w;
    SetBox(w, "first\r\nsecond\r\nthird");
    EXPECT_EQ(1, SubmitInputLine(w, 0));
    WindowToClose = nullptr;
    // Even "first" does not run, although the hook returned 1 for it. After the event the
    // submission has to look again whether its window still exists before it uses the record.
    EXPECT_TRUE(Runs.empty());
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(nullptr, FindWindowRecord(w));
}

int CloseOnRun(HWND window, const char *text, int lineType)
{
    Runs.push_back({window, text, lineType, 0});
    // Here the window dies inside the run itself, after the event has passed, so the check for a
    // living window is also needed between one line and the next.
    if (std::string(text) == "/close") SendMessageA(window, WM_CLOSE, 0, 0);
    return 1;
}

TEST_F(InputFixture, ALineThatClosesItsWindowEndsTheEntry)
{
    HWND w = CreateTypedWindow("Carol", WT_PRIVATE, WS_QUERY, 0);
    StandinRunScriptLineHook = CloseOnRun;
    SetBox(w, "hi\r\n/close\r\nafter");
    EXPECT_EQ(1, SubmitInputLine(w, 0));
    // "/close" was handed over before the window went and therefore counts; "after" has no window
    // left to run in.
    EXPECT_EQ((std::vector<std::string>{"hi", "/close"}), Texts());
    EXPECT_STREQ("/close", LastEnteredLine);
}

TEST_F(InputFixture, TheSingleMessageWindowGetsItsPrefixBack)
{
    HWND w = CreateTypedWindow("msgs", WT_PRIVATE, WS_MESSAGE_WINDOW, 0);
    ASSERT_EQ(PrivateMessagePrefix, Box(w));
    SetBox(w, "/msg dave hello");
    SubmitInputLine(w, 1);
    EXPECT_EQ((std::vector<std::string>{"/msg dave hello"}), Texts());
    EXPECT_EQ(PrivateMessagePrefix, Box(w));
    DWORD start = 0, end = 0;
    SendMessageA(FindWindowRecord(w)->inputBox, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    // Start and end are equal, so nothing is selected and the next typed character goes in behind
    // the prefix and does not replace it.
    EXPECT_EQ(5u, start);
    EXPECT_EQ(5u, end);
}

TEST_F(InputFixture, RecallTextsSendNothing)
{
    HWND w = CreateTypedWindow("#recall", WT_CHANNEL, 0, 0);
    SetBox(w, kRecallLastLineTexts[0]);
    // The fixture freed the last entered line and this window is new, so there is nothing to
    // recall and the entry returns 0.
    EXPECT_EQ(0, SubmitInputLine(w, 1)); // no last line yet
    SetBox(w, "older");
    SubmitInputLine(w, 1);
    // The trailing break does not make a second, empty line: the count of runs below is 2, one for
    // each entry.
    SetBox(w, "newest\r\n");
    SubmitInputLine(w, 1);
    ASSERT_EQ(2u, Runs.size());
    for (const char *t : kRecallHistoryTexts) {
        SetBox(w, t);
        EXPECT_EQ(1, SubmitInputLine(w, 1)) << t;
        EXPECT_EQ("newest", Box(w)) << t;
        // The head's prev link leads to the newest entry, which the recall has just marked.
        // Without clearing the mark, the next text would step on to "older".
        FindWindowRecord(w)->inputHistory->prev->value = 0; // start the recall afresh
    }
    HWND other = CreateTypedWindow("#other", WT_CHANNEL, 0, 0);
    // The last entered line is shared by all windows. #other has no history of its own, yet it
    // gets the line that was entered in #recall.
    for (const char *t : kRecallLastLineTexts) {
        SetBox(other, t);
        EXPECT_EQ(1, SubmitInputLine(other, 1)) << t;
        EXPECT_EQ("newest", Box(other)) << t;
    }
    EXPECT_EQ(2u, Runs.size());
    EXPECT_EQ(2u, History(w).size());
}

TEST_F(InputFixture, TwoLineBoxes)
{
    // The option has to be set before the window is made, because the window takes its
    // twoLineInput from it on creation.
    OptionSetting(OPT_TWO_LINE_INPUT) = 1;
    HWND w = CreateTypedWindow("#two", WT_CHANNEL, 0, 0);
    WindowRecord *r = FindWindowRecord(w);
    ASSERT_EQ(1, r->twoLineInput);
    // Enter in the middle keeps the line break in the box and sends nothing.
    SetBox(w, "first half");
    // The caret at 5 stands between "first" and " half", so the break lands before the space.
    SendMessageA(r->inputBox, EM_SETSEL, 5, 5);
    InputEnterFlag = 1;
    SendMessageA(r->inputBox, WM_CHAR, VK_RETURN, 0);
    EXPECT_TRUE(Runs.empty());
    EXPECT_EQ("first\r\n half", Box(w));
    // Alt+Enter at the end adds a line break and sends nothing.
    SetBox(w, "line one");
    SendMessageA(r->inputBox, EM_SETSEL, 8, 8);
    // The result 2 tells that a line break was added and nothing was sent.
    EXPECT_EQ(2, SubmitInputLine(w, 2));
    EXPECT_EQ("line one\r\n", Box(w));
    SendMessageA(r->inputBox, EM_REPLACESEL, TRUE, (LPARAM) "line two");
    EXPECT_TRUE(Runs.empty());
    // Enter with the caret at the end sends every line of the box.
    SendMessageA(r->inputBox, EM_SETSEL, 60000, 60000);
    // The selection call before this asks for 60000, which the edit box limits to the end of its
    // text. The caret position decides here: at the end Enter sends, in the middle it only breaks
    // the line.
    EXPECT_EQ(1, SubmitInputLine(w, 1));
    EXPECT_EQ((std::vector<std::string>{"line one", "line two"}), Texts());
    // Alt+Enter on an empty two-line box, and on a one-line box.
    EXPECT_EQ(0, SubmitInputLine(w, 2));
    OptionSetting(OPT_TWO_LINE_INPUT) = 0;
    HWND one = CreateTypedWindow("#one", WT_CHANNEL, 0, 0);
    // A one-line box answers 1 for Alt+Enter although it is empty, where the empty two-line box
    // answers 0.
    EXPECT_EQ(1, SubmitInputLine(one, 2));
}

TEST_F(InputFixture, AClosedChatRefusesPlainTextButTakesCommands)
{
    HWND w = CreateTypedWindow("chat Bob", WT_PRIVATE, WS_CHAT, 0);
    // The last value is the session state. In state 1 only commands pass, and in state 3 plain
    // text passes as well.
    DccChatSession session = {nullptr, w, 1};
    StandinDccChatList = &session;
    SetBox(w, "hello");
    EXPECT_EQ(0, SubmitInputLine(w, 1));
    EXPECT_TRUE(Runs.empty());
    SetBox(w, "/me waves");
    EXPECT_EQ(1, SubmitInputLine(w, 1));
    session.state = 3;
    SetBox(w, "hello again");
    EXPECT_EQ(1, SubmitInputLine(w, 1));
    // The list points at a local variable, so it has to be cleared before this function returns.
    StandinDccChatList = nullptr;
    EXPECT_EQ((std::vector<std::string>{"/me waves", "hello again"}), Texts());
}

TEST_F(InputFixture, ALockedHiddenMainWindowDropsTheEntry)
{
    HWND w = CreateTypedWindow("#locked", WT_CHANNEL, 0, 0);
    MainWindowLocked = 1;
    // The lock alone does not refuse an entry; the main window has to be hidden too, as the second
    // half of the test shows.
    ShowWindow(MainWindow, SW_HIDE);
    SetBox(w, "secret");
    EXPECT_EQ(0, SubmitInputLine(w, 1));
    ShowWindow(MainWindow, SW_SHOWNORMAL);
    SetBox(w, "shown");
    EXPECT_EQ(1, SubmitInputLine(w, 1)); // locked but visible: taken
    MainWindowLocked = 0;
    EXPECT_EQ((std::vector<std::string>{"shown"}), Texts());
    // A single entry means that the dropped "secret" did not get into the history either.
    EXPECT_EQ(nullptr, FindWindowRecord(w)->inputHistory->next);
}

TEST_F(InputFixture, ASubmissionClearsTheRecentNickMarks)
{
    HWND w = CreateTypedWindow("#nicks", WT_CHANNEL, 0, 0);
    RecentNickList = ListAdd(RecentNickList, "alice", 0, 1);
    SetBox(w, "hi");
    SubmitInputLine(w, 1);
    // Only the mark is cleared. The node stays in the list, so the test has to free it and reset
    // the global pointer.
    EXPECT_EQ(0, RecentNickList->value);
    ListFree(RecentNickList);
    RecentNickList = nullptr;
}

std::vector<std::string> Lines(const char *text)
{
    std::vector<std::string> out;
    ForEachInputLine(
        text,
        [](const char *segment, void *context) {
            // The lambda captures nothing, so that it can serve as a plain function pointer; the
            // result vector travels through the context argument. Returning 1 asks for the next
            // line.
            static_cast<std::vector<std::string> *>(context)->push_back(segment);
            return 1;
        },
        &out);
    return out;
}

TEST(ForEachInputLine, SplitsAtHardLineBreaksOnly)
{
    using V = std::vector<std::string>;
    EXPECT_EQ((V{"a", "b"}), Lines("a\r\nb"));
    EXPECT_EQ((V{"a", "b"}), Lines("a\nb\n"));
    EXPECT_EQ((V{"a", "b", "c"}), Lines("a\nb\r\nc")); // a lone LF never reaches a line
    EXPECT_EQ((V{"a", "b"}), Lines("a\rb"));
    EXPECT_EQ((V{"a long line"}), Lines("a long \r\r\nline")); // the edit box's soft break
    EXPECT_EQ((V{}), Lines("\r\n\r\n\n"));
    EXPECT_EQ((V{}), Lines(""));
    // The 51 characters past 949 are skipped up to the break, and the next segment starts cleanly
    // at "z".
    EXPECT_EQ((V{std::string(949, 'y'), "z"}), Lines((std::string(1000, 'y') + "\r\nz").c_str()));
    // The callback may stop the walk.
    int seen = 0;
    ForEachInputLine(
        "1\r\n2\r\n3",
        [](const char *, void *context) {
            ++*static_cast<int *>(context);
            return 0;
        },
        &seen);
    EXPECT_EQ(1, seen);
}

// ---- control codes ----

struct CodeFixture : InputFixture {
    HWND window = nullptr;
    HWND box = nullptr;
    void SetUp() override
    {
        // The base part runs first, so the hooks and counters are reset before the window is made.
        InputFixture::SetUp();
        window = CreateTypedWindow("#codes", WT_CHANNEL, 0, 0);
        box = FindWindowRecord(window)->inputBox;
        SetForegroundWindow(MainWindow);
        // InsertControlCode picks its target by the keyboard focus, so each test depends on this
        // box having it.
        SetFocus(box);
        StandinColourPopupCalls = 0;
    }
    std::string Text()
    {
        char text[200];
        GetWindowTextA(box, text, sizeof text);
        return text;
    }
    DWORD Caret()
    {
        DWORD start = 0, end = 0;
        SendMessageA(box, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
        return end;
    }
};

TEST_F(CodeFixture, ColourCodeAroundASelection)
{
    ASSERT_EQ(box, GetFocus());
    SetWindowTextA(box, "abc");
    SendMessageA(box, EM_SETSEL, 0, 3);
    EXPECT_EQ(1, InsertControlCode(3));
    // The literal is split because a, b and c are hex digits and would otherwise be read as part
    // of the \x03 escape.
    EXPECT_EQ("\x03" "abc\x03", Text());
    EXPECT_EQ(1u, Caret()); // where the colour number is typed
    EXPECT_EQ(1, StandinColourPopupCalls);
    EXPECT_EQ(box, StandinColourPopupBox);
    EXPECT_EQ(1, StandinColourPopupMode);
    OptionSetting(OPT_COLOUR_POPUP_ON_CODE) = 0;
    SetWindowTextA(box, "x");
    SendMessageA(box, EM_SETSEL, 1, 1);
    // With the option off the code is still inserted, but the popup count stays at 1 from the
    // first call.
    EXPECT_EQ(1, InsertControlCode(3));
    EXPECT_EQ(1, StandinColourPopupCalls);
}

TEST_F(CodeFixture, OtherCodesAroundASelectionAndTwiceWithShift)
{
    SetWindowTextA(box, "say hi now");
    SendMessageA(box, EM_SETSEL, 4, 6);
    EXPECT_EQ(1, InsertControlCode(2));
    EXPECT_EQ("say \x02hi\x02 now", Text());
    // The selection began at 4; the opening code, the two letters and the closing code add up to 4
    // + 1 + 2 + 1 = 8.
    EXPECT_EQ(8u, Caret()); // after the closing code
    SetWindowTextA(box, "");
    SetKeys({VK_SHIFT});
    EXPECT_EQ(1, InsertControlCode(0x0100 | 2)); // only the low byte counts
    SetKeys({});
    EXPECT_EQ("\x02\x02", Text());
    EXPECT_EQ(1u, Caret()); // between the two
    SetWindowTextA(box, "ab");
    SendMessageA(box, EM_SETSEL, 1, 1);
    // Without a selection or Shift each call inserts one code and leaves the caret behind it, so
    // the three end up in call order.
    for (int code : {15, 22, 31}) EXPECT_EQ(1, InsertControlCode(code));
    EXPECT_EQ("a\x0f\x16\x1f" "b", Text());
}

TEST_F(CodeFixture, RefusedOutsideInputBoxes)
{
    EXPECT_EQ(0, InsertControlCode(7)); // not a formatting code
    SendMessageA(box, EM_SETREADONLY, TRUE, 0);
    EXPECT_EQ(0, InsertControlCode(2));
    SendMessageA(box, EM_SETREADONLY, FALSE, 0);
    // An edit box of a window that takes no codes.
    HWND stray = CreateWindowA("EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, MainWindow, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    SetFocus(stray);
    EXPECT_EQ(0, InsertControlCode(2));
    char text[8];
    GetWindowTextA(stray, text, sizeof text);
    EXPECT_STREQ("", text);
    // The script editor's edit boxes take them.
    ScriptEditorWindow = MainWindow;
    // The same box that was refused above is accepted now, because its parent counts as the script
    // editor.
    EXPECT_EQ(1, InsertControlCode(2));
    ScriptEditorWindow = nullptr;
    // No edit box: the error sound.
    SetFocus(FindWindowRecord(window)->sideList);
    EXPECT_EQ(0, InsertControlCode(2));
    DestroyWindow(stray);
}

} // namespace
