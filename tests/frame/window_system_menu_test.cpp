// The window system menu and closing: the items each kind gets, the close
// events, one PART for a channel however often it is closed, none after a
// kick, the status window that closes only at exit, and a close-event
// handler that closes its own window.
#include "frame/window_system_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "dcc/dcc_standins.h"
#include "foundation/option_vectors.h"
#include "foundation/program_paths.h"
#include "foundation/settings_schema.h"
#include "foundation/settings_store.h"
#include "foundation/string_list.h"
#include "frame/command_ids.h"
#include "irc/irc_standins.h"
#include "script/event_ids.h"
#include "script/script_standins.h"
#include "tests/frame/mdi_test_frame.h"

namespace {

// GetMenuState answers -1 for an id that is not in the menu, and passing FALSE to GetSystemMenu
// returns the window's own menu rather than resetting it to the default one.
bool HasItem(HWND w, UINT id) { return GetMenuState(GetSystemMenu(w, FALSE), id, MF_BYCOMMAND) != (UINT)-1; }
// A missing item gives -1 with every bit set, so a false result here also proves that the item
// exists. The EXPECT_FALSE(Checked(...)) lines below rely on that.
bool Checked(HWND w, UINT id) { return (GetMenuState(GetSystemMenu(w, FALSE), id, MF_BYCOMMAND) & MF_CHECKED) != 0; }

// A null text counts every line sent. Otherwise the whole line must match, including its trailing
// newline.
int SentLineCount(const char *text)
{
    int n = 0;
    for (StringListNode *l = StandinSentLines; l; l = l->next)
        if (!text || std::string(l->text) == text) ++n;
    return n;
}

// The head is set to null after the free, so the next count starts from an empty list.
void ForgetSentLines()
{
    ListFree(StandinSentLines);
    StandinSentLines = nullptr;
}

// Connected and registered as me!user@host.
struct Connected {
    Connected()
    {
        // The 7 is no socket opened here. It only has to differ from INVALID_SOCKET, which the
        // destructor puts back.
        ServerSocket = (SOCKET)7;
        ServerRegistered = 1;
        CopyText(CurrentNick, "me");
        CopyText(OwnUserName, "user");
        CopyText(OwnHostName, "host");
        ForgetSentLines();
    }
    // Runs even when an ASSERT leaves the test early, so the connected state does not leak into
    // the next test. The nick, user and host names stay as set.
    ~Connected()
    {
        ServerSocket = INVALID_SOCKET;
        ServerRegistered = 0;
        ForgetSentLines();
        StandinServerLineHook = nullptr;
    }
};

TEST(WindowSystemMenu, ItemsByKind)
{
    MdiTestFrame frame;
    HWND channel = CreateTypedWindow("#menu", WT_CHANNEL, 0, 0);
    ResetCustomWindowRequest();
    HWND custom = CreateTypedWindow("@menu", WT_CUSTOM, 0, 0);
    // The request is a global shared by all custom windows. It is reset before each creation, and
    // the desktop flag is set only after the reset, or the reset could wipe it. That flag is what
    // sets the "@desk" window apart from "@menu".
    ResetCustomWindowRequest();
    CustomWindowRequest.desktop = 1;
    HWND desktop = CreateTypedWindow("@desk", WT_CUSTOM, 0, 0);
    HWND links = CreateTypedWindow("links", WT_LINKS, 0, 0);
    ASSERT_TRUE(channel && custom && desktop && links);

    for (UINT id : {IDM_SYS_RESTORE_PLACEMENT, IDM_SYS_FIX_PLACEMENT, IDM_SYS_FREE_PLACEMENT, IDM_WIN_SAVE_KIND_DEFAULT,
                    IDM_WIN_CLEAR_BUFFER, IDM_WIN_BACKGROUND, IDM_WIN_SPACING_GLOBAL, IDM_WIN_TIMESTAMP_ON,
                    IDM_WIN_EVENT_DISPLAY, IDM_WIN_MEMBER_LIST, IDM_WIN_FONT, IDM_WIN_LOG, IDM_WIN_BEEP, IDM_WIN_ALERT,
                    IDM_WIN_URL_CATCH, IDM_WIN_DESKTOP})
        EXPECT_TRUE(HasItem(channel, id)) << id;
    EXPECT_TRUE(Checked(channel, IDM_WIN_SPACING_GLOBAL));   // line spacing 2
    EXPECT_TRUE(Checked(channel, IDM_WIN_TIMESTAMP_GLOBAL)); // time stamps 2
    EXPECT_FALSE(HasItem(channel, IDM_SYS_ON_TOP));          // an MDI child
    EXPECT_FALSE(Checked(channel, IDM_WIN_DESKTOP));

    EXPECT_FALSE(HasItem(custom, IDM_WIN_DESKTOP)); // item 165 never on custom windows
    EXPECT_FALSE(HasItem(custom, IDM_WIN_SPACING_GLOBAL));
    EXPECT_TRUE(HasItem(desktop, IDM_SYS_ON_TOP)); // 161 only on desktop windows
    EXPECT_FALSE(HasItem(custom, IDM_SYS_ON_TOP));

    EXPECT_TRUE(HasItem(links, IDM_WIN_SAVE_BUFFER));
    EXPECT_FALSE(HasItem(links, IDM_WIN_CLEAR_BUFFER));
    EXPECT_TRUE(Checked(links, IDM_WIN_DESKTOP) == false);
}

TEST(WindowSystemMenu, NewChannelsTakeTheBeepAndAlertOptions)
{
    MdiTestFrame frame;
    // Both options must be set before the windows are created, because the ticks are expected
    // right after creation with no later refresh.
    OptionSetting(OPT_CHANNEL_BEEP_ON_TEXT) = 1;
    OptionSetting(OPT_PRIVATE_FLASH_ON_TEXT) = 1;
    HWND channel = CreateTypedWindow("#beep", WT_CHANNEL, 0, 0);
    HWND query = CreateTypedWindow("al", WT_PRIVATE, WS_QUERY, 0);
    HWND server = CreateTypedWindow("=srv", WT_PRIVATE, WS_FILE_SERVER, 0);
    EXPECT_TRUE(Checked(channel, IDM_WIN_BEEP));
    // The record and the menu tick must agree: the flag is the window's state and the tick only
    // shows it.
    EXPECT_EQ(1, FindWindowRecord(channel)->beepFlag);
    EXPECT_FALSE(Checked(channel, IDM_WIN_ALERT));
    EXPECT_TRUE(Checked(query, IDM_WIN_ALERT));
    EXPECT_FALSE(Checked(server, IDM_WIN_ALERT)); // file-server windows are left out
}

TEST(CloseWindow, AChannelSendsOnePartWhileConnected)
{
    MdiTestFrame frame;
    Connected connected;
    HWND w = CreateTypedWindow("#leave", WT_CHANNEL, 0, 0);
    ASSERT_NE(nullptr, w);
    // Remembers the slot that the next event will take. The event array is used as a ring of 64,
    // hence the modulo below: with 70 events already counted, the next one lands in slot 6.
    int events = StandinEventCount;
    SendMessageA(w, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(nullptr, FindWindowRecordByName("#leave"));
    // Together the two counts show that the PART is the only line sent: one line in total, and one
    // line with exactly this text.
    EXPECT_EQ(1, SentLineCount(nullptr));
    EXPECT_EQ(1, SentLineCount("PART #leave\n"));
    // The made-up PART of the own nick reached the PART handler: its part
    // events fired for the window.
    ASSERT_LE(events + 2, StandinEventCount);
    EXPECT_EQ(EVENT_PART, StandinEvents[events % 64].event);
    EXPECT_EQ(w, StandinEvents[events % 64].window);
    EXPECT_EQ(0, StandinSentLines->value); // typed-by-user origin
}

// The script hook is a plain function pointer without a context argument, so the window to close
// has to travel in a global.
HWND gCloseAgain = nullptr;
int CloseAgainFromTheHandler(int event, int mode)
{
    // The target stays set here, so each EVENT_PART sends another WM_CLOSE from inside the running
    // close. The test depends on the nested close not firing EVENT_PART again, which would recurse
    // without end.
    if (gCloseAgain && event == EVENT_PART) SendMessageA(gCloseAgain, WM_CLOSE, 0, 0);
    return 1;
}

TEST(CloseWindow, ClosingAChannelTwiceSendsOnePart)
{
    MdiTestFrame frame;
    Connected connected;
    HWND w = CreateTypedWindow("#twice", WT_CHANNEL, 0, 0);
    // A script of the PART handler's event closes the window while its
    // close runs.
    gCloseAgain = w;
    StandinScriptEventHook = CloseAgainFromTheHandler;
    SendMessageA(w, WM_CLOSE, 0, 0);
    StandinScriptEventHook = nullptr;
    gCloseAgain = nullptr;
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(1, SentLineCount("PART #twice\n"));
    EXPECT_EQ(nullptr, FindWindowRecordByName("#twice"));
}

TEST(CloseWindow, NoPartAfterAKickOrWhileDisconnected)
{
    MdiTestFrame frame;
    {
        Connected connected;
        HWND kicked = CreateTypedWindow("#kicked", WT_CHANNEL, 0, 0);
        // The state is written straight into the record, so no KICK line has to be fed through the
        // server code.
        FindWindowRecord(kicked)->channelState = 2;
        SendMessageA(kicked, WM_CLOSE, 0, 0);
        HWND rejoin = CreateTypedWindow("#rejoin", WT_CHANNEL, 0, 0);
        FindWindowRecord(rejoin)->rejoinFlag = 1;
        SendMessageA(rejoin, WM_CLOSE, 0, 0);
        // Must be checked inside this block, since the destructor of Connected empties the list of
        // sent lines.
        EXPECT_EQ(0, SentLineCount(nullptr));
    }
    // The block above has ended, so the socket is invalid again, the registration is off and the
    // list is empty. The count below therefore covers this close alone.
    HWND offline = CreateTypedWindow("#offline", WT_CHANNEL, 0, 0);
    SendMessageA(offline, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, SentLineCount(nullptr));
    EXPECT_FALSE(IsWindow(offline));
}

TEST(CloseWindow, ChannelPlacementIsKeptAsTheDefaultOfAllChannels)
{
    MdiTestFrame frame;
    HWND w = CreateTypedWindow("#keep", WT_CHANNEL, 0, 0);
    ShowWindow(w, SW_RESTORE);
    MoveWindow(w, 12, 14, 300, 200, TRUE);
    SendMessageA(w, WM_CLOSE, 0, 0);
    char value[100];
    IniReadString(kSectionPlacements, kPlacementKeyAllChannels, nullptr, value, sizeof value, SettingsPath);
    // The stored order is x, width, y, height, then state, MDI flag and on-top flag. The
    // MoveWindow call with 12, 14, 300, 200 is thus stored as 12,300,14,200, followed by 0 for
    // restored, 1 for an MDI child and 0 for not on top.
    EXPECT_STREQ("12,300,14,200,0,1,0", value);
}

TEST(CloseWindow, TheStatusWindowClosesOnlyAtExit)
{
    MdiTestFrame frame;
    HWND status = CreateTypedWindow("Status", WT_STATUS, 0, 0);
    SendMessageA(status, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(status));
    EXPECT_NE(nullptr, FindWindowRecord(status));
    EXPECT_EQ(status, StatusWindow);
    ExitInProgress = 1;
    SendMessageA(status, WM_CLOSE, 0, 0);
    // Put back before the checks, so that later tests do not run as if the program were exiting.
    ExitInProgress = 0;
    EXPECT_FALSE(IsWindow(status));
    EXPECT_EQ(nullptr, StatusWindow);
}

TEST(CloseWindow, SingleInstanceHandlesAreCleared)
{
    MdiTestFrame frame;
    HWND list = CreateTypedWindow("list", WT_CHANNEL_LIST, 0, 0);
    ChannelListArriving = 1;
    SendMessageA(list, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(list)); // still arriving: refused
    ChannelListArriving = 0;
    SendMessageA(list, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(list));
    EXPECT_EQ(nullptr, ChannelListWindow);
    for (int type : {WT_FINGER, WT_URL_LIST, WT_NOTIFY_LIST, WT_LINKS}) {
        HWND w = CreateTypedWindow("single", type, 0, 0);
        SendMessageA(w, WM_CLOSE, 0, 0);
        EXPECT_FALSE(IsWindow(w)) << type;
    }
    EXPECT_EQ(nullptr, FingerWindow);
    EXPECT_EQ(nullptr, UrlListWindow);
    EXPECT_EQ(nullptr, NotifyListWindow);
    EXPECT_EQ(nullptr, LinksWindow);
    HWND msgs = CreateTypedWindow("msgs", WT_PRIVATE, WS_MESSAGE_WINDOW, 0);
    SendMessageA(msgs, WM_CLOSE, 0, 0);
    EXPECT_EQ(nullptr, MessageWindow);
}

int CloseEventCount()
{
    int n = 0;
    // Looks at the slots from 0 up, so a test sets StandinEventCount to 0 just before the action
    // it measures. The limit of 64 keeps the index inside the ring when more events were counted.
    for (int i = 0; i < StandinEventCount && i < 64; ++i)
        if (StandinEvents[i].event == EVENT_WINDOW_CLOSE) ++n;
    return n;
}

TEST(CloseWindow, QueriesAndCustomWindowsFireTheCloseEvents)
{
    MdiTestFrame frame;
    HWND query = CreateTypedWindow("carol", WT_PRIVATE, WS_QUERY, 0);
    ResetCustomWindowRequest();
    HWND custom = CreateTypedWindow("@win", WT_CUSTOM, 0, 0);
    // Reset only after both windows exist. Events fired by their creation are left out, and the
    // two close events land in slots 0 and 1.
    StandinEventCount = 0;
    SendMessageA(query, WM_CLOSE, 0, 0);
    ASSERT_EQ(2, CloseEventCount());
    EXPECT_EQ(1, StandinEvents[0].mode);     // before
    EXPECT_EQ(0, StandinEvents[1].mode);     // after
    EXPECT_EQ(query, StandinEvents[0].window); // the closing window is the event window
    EXPECT_EQ(nullptr, EventWindow);           // put back afterwards
    StandinEventCount = 0;
    SendMessageA(custom, WM_CLOSE, 0, 0);
    EXPECT_EQ(2, CloseEventCount());
    EXPECT_FALSE(IsWindow(custom));

    // Without event scripts no event fires.
    OptionSetting(OPT_SCRIPT_EVENTS_ON) = 0;
    HWND quiet = CreateTypedWindow("dave", WT_PRIVATE, WS_QUERY, 0);
    StandinEventCount = 0;
    SendMessageA(quiet, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, CloseEventCount());
    // The option is global, so it is switched on again for the tests that follow.
    OptionSetting(OPT_SCRIPT_EVENTS_ON) = 1;
}

HWND gSelfClosing = nullptr;
int CloseOwnWindow(int event, int mode)
{
    if (event == EVENT_WINDOW_CLOSE && mode == 1 && gSelfClosing) {
        HWND w = gSelfClosing;
        // Cleared before the message is sent, so the handler closes the window once and a nested
        // close event cannot start another round.
        gSelfClosing = nullptr;
        SendMessageA(w, WM_CLOSE, 0, 0);
    }
    return 1;
}

TEST(CloseWindow, AHandlerThatClosesItsWindowStopsTheSecondEvent)
{
    MdiTestFrame frame;
    HWND w = CreateTypedWindow("erin", WT_PRIVATE, WS_QUERY, 0);
    StandinScriptEventHook = CloseOwnWindow;
    gSelfClosing = w;
    StandinEventCount = 0;
    FindWindowRecord(w)->closingFlag = 1; // as the close handling sets it before the events
    // The event before closing runs CloseOwnWindow, whose WM_CLOSE destroys the window inside this
    // call. The result 0 tells the caller that the window is gone, and the event after closing is
    // skipped, which leaves a count of 1.
    EXPECT_EQ(0, RunCloseEvents(w, nullptr));
    StandinScriptEventHook = nullptr;
    EXPECT_EQ(1, CloseEventCount());
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(nullptr, FindWindowRecordByName("erin"));

    // Through WM_CLOSE the same: one event, no second close run.
    HWND v = CreateTypedWindow("fred", WT_PRIVATE, WS_QUERY, 0);
    StandinScriptEventHook = CloseOwnWindow;
    // The handler cleared this global during the first half, so it has to be set again for the
    // second window.
    gSelfClosing = v;
    StandinEventCount = 0;
    SendMessageA(v, WM_CLOSE, 0, 0);
    StandinScriptEventHook = nullptr;
    EXPECT_EQ(1, CloseEventCount());
    EXPECT_FALSE(IsWindow(v));
}

TEST(CloseWindow, AChatEndsItsSession)
{
    MdiTestFrame frame;
    HWND w = CreateTypedWindow("=gina", WT_PRIVATE, WS_CHAT, 0);
    // The session is a local variable, so the code that ends it may unlink it from the list but
    // must not free it.
    DccChatSession session = {nullptr, w, 3};
    StandinDccChatList = &session;
    StandinEventCount = 0;
    SendMessageA(w, WM_CLOSE, 0, 0);
    EXPECT_EQ(nullptr, StandinDccChatList); // closed and unlinked
    EXPECT_EQ(2, CloseEventCount());         // a connected chat fires both events
    EXPECT_FALSE(IsWindow(w));
}

} // namespace
