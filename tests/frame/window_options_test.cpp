// Per-window options and desktop windows: the option key of each kind of
// window, the stored values of every option and their round trip, the
// channel event block, a channel moved to the desktop and back with all it
// holds, and the horizontal extent of lists.
#include "frame/window_options.h"

#include <gtest/gtest.h>

#include <string>

#include "dcc/dcc_standins.h"
#include "foundation/option_vectors.h"
#include "foundation/program_paths.h"
#include "foundation/settings_schema.h"
#include "foundation/settings_store.h"
#include "foundation/string_list.h"
#include "frame/command_ids.h"
#include "frame/frame_standins.h"
#include "frame/window_keys.h"
#include "tests/frame/mdi_test_frame.h"

namespace {

std::string Stored(const char *section, const char *key)
{
    char value[200];
    IniReadString(section, key, "<none>", value, sizeof value, SettingsPath);
    return value;
}

// FALSE asks for the window's own copy of the system menu, where its check marks are kept; TRUE
// would reset that menu to the default.
bool Checked(HWND w, UINT id) { return (GetMenuState(GetSystemMenu(w, FALSE), id, MF_BYCOMMAND) & MF_CHECKED) != 0; }

// Turns a refused key into "<null>", so the table can hold it as text. The result is copied into a
// string because it may point into the local buffer.
std::string Key(const WindowRecord &r)
{
    char key[kWindowKeyBuffer];
    const char *k = WindowOptionKey(&r, key, sizeof key);
    return k ? k : "<null>";
}

// The records are not linked and have no window, which shows that the key depends only on name,
// type and subtype. In the last row '[', ']' and '=' become %5B, %5D and %3D, so "[x]=1" gives
// "%5Bx%5D%3D1".
TEST(WindowOptionKey, OneKeyPerWindowAsItsKindAsks)
{
    struct Case {
        const char *name;
        int type, subtype;
        const char *key;
    } cases[] = {
        {"Status", WT_STATUS, 0, kOptionKeyStatus},
        {"#chat", WT_CHANNEL, 0, "#chat"},
        {"Bob", WT_PRIVATE, WS_QUERY, "Bob"},
        {"Messages", WT_PRIVATE, WS_MESSAGE_WINDOW, kOptionKeyMessage},
        {"chat Bob", WT_PRIVATE, WS_CHAT, "Bob"},                // the text after the first blank
        {"fserve Bob", WT_PRIVATE, WS_FILE_SERVER, "Bob"},
        {"a.zip", WT_TRANSFER, WS_SEND, kOptionKeySend},
        {"b.zip", WT_TRANSFER, WS_RECEIVE, kOptionKeyReceive},
        {"Channels", WT_CHANNEL_LIST, 0, kOptionKeyChannelList},
        {"Finger", WT_FINGER, 0, kOptionKeyFinger},
        {"URLs", WT_URL_LIST, 0, kOptionKeyUrlList},
        {"Notify", WT_NOTIFY_LIST, 0, kOptionKeyNotifyList},
        {"Links", WT_LINKS, 0, kOptionKeyLinks},
        {"@custom", WT_CUSTOM, 0, "<null>"},                    // custom windows remember nothing
        {"[x]=1", WT_PRIVATE, WS_QUERY, "%5Bx%5D%3D1"},         // a hostile nick cannot break the line
    };
    for (const Case &c : cases) {
        WindowRecord *r = NewWindowRecord(0);
        ASSERT_NE(nullptr, r);
        CopyText(r->name, c.name);
        r->type = (unsigned char)c.type;
        r->subtype = (unsigned char)c.subtype;
        EXPECT_EQ(c.key, Key(*r)) << c.name;
        FreeWindowRecord(r);
    }
}

// This function gets no window type, only a name, so it works by text: what follows the first
// blank, less a leading '='. "chat =Bob" is first cut to "=Bob" and then to "Bob".
TEST(FlagOptionKey, NameRuleAndTheRecordsOwnName)
{
    char key[kWindowKeyBuffer];
    EXPECT_STREQ("Bob", FlagOptionKey("Bob", key, sizeof key));
    EXPECT_STREQ("Bob", FlagOptionKey("chat Bob", key, sizeof key));
    EXPECT_STREQ("Bob", FlagOptionKey("=Bob", key, sizeof key)); // a leading '=' is skipped
    EXPECT_STREQ("Bob", FlagOptionKey("chat =Bob", key, sizeof key));
    EXPECT_EQ(nullptr, FlagOptionKey("", key, sizeof key));
    // The single-message window's own name field reads its fixed key; the
    // same text from elsewhere is a nick.
    MdiTestFrame frame;
    HWND msgs = CreateTypedWindow("msgs", WT_PRIVATE, WS_MESSAGE_WINDOW, 0);
    WindowRecord *r = FindWindowRecord(msgs);
    // Both calls pass the text "msgs" and get different keys. The address decides: only the
    // record's own name field stands for the message window, so a copy of that name would be taken
    // for a nick.
    EXPECT_STREQ(kOptionKeyMessage, FlagOptionKey(r->name, key, sizeof key));
    EXPECT_STREQ("msgs", FlagOptionKey("msgs", key, sizeof key));
}

// Each toggle has to change four things together: the record's flag, the menu check, the stored
// word and what the read function returns.
TEST(WindowOptions, BeepAlertAndUrlCatchingStoreUnderTheNick)
{
    MdiTestFrame frame;
    HWND query = CreateTypedWindow("Bob", WT_PRIVATE, WS_QUERY, 0);
    WindowRecord *r = FindWindowRecord(query);
    // The toggles below flip the flag, so the test makes sense only from a start of 0.
    ASSERT_EQ(0, r->beepFlag);
    ToggleWindowBeep(query);
    EXPECT_EQ(1, r->beepFlag);
    EXPECT_TRUE(Checked(query, IDM_WIN_BEEP));
    EXPECT_EQ(kWordOn, Stored(kSectionWindowBeep, "Bob"));
    EXPECT_EQ(1, ReadWindowBeep("Bob"));
    // A chat with Bob reads the same value: its key is the text after the blank.
    EXPECT_EQ(1, ReadWindowBeep("chat Bob"));
    // Off is stored by deleting the value, not by writing a word for it.
    ToggleWindowBeep(query);
    EXPECT_EQ(0, r->beepFlag);
    EXPECT_FALSE(Checked(query, IDM_WIN_BEEP));
    EXPECT_EQ("<none>", Stored(kSectionWindowBeep, "Bob"));

    HWND chat = CreateTypedWindow("chat Carol", WT_PRIVATE, WS_CHAT, 0);
    ToggleWindowAlert(chat);
    ToggleWindowUrlCatch(chat);
    EXPECT_EQ(kWordOn, Stored(kSectionWindowAlert, "Carol"));
    EXPECT_EQ(kWordOn, Stored(kSectionWindowUrlCatch, "Carol"));
    EXPECT_EQ(1, ReadWindowAlert("Carol"));
    EXPECT_EQ(1, ReadWindowUrlCatch("chat Carol"));
    // Alert and URL catching are on for Carol, but each option has its own section, so beep still
    // reads 0.
    EXPECT_EQ(0, ReadWindowBeep("Carol"));
    // A window opened again gets its options back through its system menu.
    HWND again = CreateTypedWindow("Carol", WT_PRIVATE, WS_QUERY, 0);
    // This is a query, while the options were set in a chat. Both windows come down to the key
    // "Carol" and so share the values.
    EXPECT_EQ(1, FindWindowRecord(again)->alertFlag);
    EXPECT_TRUE(Checked(again, IDM_WIN_URL_CATCH));
}

// Mode 1 is stored as the on word and mode 0 as the off word. Mode 2 is the default and is stored
// as no value, which is why a window with nothing stored reads 2.
TEST(WindowOptions, TimeStampModesAndModeTwoDeletesTheValue)
{
    MdiTestFrame frame;
    HWND query = CreateTypedWindow("Bob", WT_PRIVATE, WS_QUERY, 0);
    WindowRecord *r = FindWindowRecord(query);
    EXPECT_EQ(2, ReadWindowTimestampMode(r));
    SetWindowTimestampMode(query, 1);
    EXPECT_EQ(kWordOn, Stored(kSectionWindowTimeStamps, "Bob"));
    EXPECT_EQ(1, ReadWindowTimestampMode(r));
    EXPECT_TRUE(Checked(query, IDM_WIN_TIMESTAMP_ON));
    SetWindowTimestampMode(query, 0);
    EXPECT_EQ(kWordOff, Stored(kSectionWindowTimeStamps, "Bob"));
    EXPECT_EQ(0, ReadWindowTimestampMode(r));
    EXPECT_TRUE(Checked(query, IDM_WIN_TIMESTAMP_OFF));
    // The menu items act as one group: checking the new mode must clear the old one.
    EXPECT_FALSE(Checked(query, IDM_WIN_TIMESTAMP_ON));
    SetWindowTimestampMode(query, 2);
    EXPECT_EQ("<none>", Stored(kSectionWindowTimeStamps, "Bob"));
    EXPECT_EQ(2, ReadWindowTimestampMode(r));
    EXPECT_EQ(2, r->timeStampMode);
    SetWindowTimestampMode(query, 5); // not a mode: nothing changes
    EXPECT_EQ(2, r->timeStampMode);

    // Windows of types 3-9 store nothing and read 0.
    WindowRecord *list = NewWindowRecord(0);
    list->type = WT_URL_LIST;
    // A value is stored on purpose, so the 0 below comes from the window's type. Without that rule
    // the on word would read as 1 and a missing value as 2.
    IniWriteString(kSectionWindowTimeStamps, kOptionKeyUrlList, kWordOn, SettingsPath);
    EXPECT_EQ(0, ReadWindowTimestampMode(list));
    FreeWindowRecord(list);
}

TEST(WindowOptions, LineSpacingIsStoredAsItsNumber)
{
    MdiTestFrame frame;
    HWND w = CreateTypedWindow("#spacing", WT_CHANNEL, 0, 0);
    WindowRecord *r = FindWindowRecord(w);
    SetWindowLineSpacing(w, 1);
    EXPECT_EQ("1", Stored(kSectionWindowLineSpacing, "#spacing"));
    EXPECT_EQ(1, r->lineSpacing);
    EXPECT_EQ(1, ReadWindowLineSpacing(r));
    EXPECT_TRUE(Checked(w, IDM_WIN_SPACING_DOUBLE));
    EXPECT_FALSE(Checked(w, IDM_WIN_SPACING_GLOBAL));
    SetWindowLineSpacing(w, 3);
    EXPECT_EQ(3, ReadWindowLineSpacing(r));
    EXPECT_TRUE(Checked(w, IDM_WIN_SPACING_GAP));
    // Spacing 2 is the default and, like time stamp mode 2, is kept by deleting the value.
    SetWindowLineSpacing(w, 2);
    EXPECT_EQ("<none>", Stored(kSectionWindowLineSpacing, "#spacing"));
    EXPECT_EQ(2, ReadWindowLineSpacing(r));
    // Too large, negative and not a number all fall back to 2. The "x" matters most: a plain
    // number conversion would turn it into 0, which is a spacing of its own.
    for (const char *bad : {"9", "-1", "x"}) {
        IniWriteString(kSectionWindowLineSpacing, "#spacing", bad, SettingsPath);
        EXPECT_EQ(2, ReadWindowLineSpacing(r)) << bad;
    }
    // The font is applied again: a list window's rows grow with double spacing.
    HWND urls = CreateTypedWindow("URLs", WT_URL_LIST, 0, 0);
    HWND list = FindWindowRecord(urls)->sideList;
    // Measured before the change, because the row height depends on the font of the machine and
    // only growth can be tested.
    int normal = (int)SendMessageA(list, LB_GETITEMHEIGHT, 0, 0);
    SetWindowLineSpacing(urls, 1);
    EXPECT_GT((int)SendMessageA(list, LB_GETITEMHEIGHT, 0, 0), normal);
    EXPECT_EQ("1", Stored(kSectionWindowLineSpacing, kOptionKeyUrlList));
}

TEST(WindowOptions, OnTopOfADesktopWindowAndOfTheMainWindow)
{
    MdiTestFrame frame;
    // With this option at 0 a new channel opens on the desktop instead of in the frame, which the
    // assertion below confirms.
    OptionSetting(OPT_CHANNEL_IN_FRAME) = 0;
    HWND w = CreateTypedWindow("#top", WT_CHANNEL, 0, 0);
    WindowRecord *r = FindWindowRecord(w);
    ASSERT_FALSE(IsMdiChild(w));
    // Reads the real window style, so a check mark or a stored value alone does not pass.
    auto topmost = [](HWND h) { return (GetWindowLongA(h, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; };
    ToggleWindowOnTop(w, 0); // 0: on top
    EXPECT_TRUE(topmost(w));
    EXPECT_TRUE(Checked(w, IDM_SYS_ON_TOP));
    EXPECT_EQ(kWordOn, Stored(kSectionWindowOnTop, "#top"));
    EXPECT_EQ(1, ReadWindowOnTop(r));
    ToggleWindowOnTop(w, -1); // the opposite of the check
    EXPECT_FALSE(topmost(w));
    EXPECT_FALSE(Checked(w, IDM_SYS_ON_TOP));
    EXPECT_EQ("<none>", Stored(kSectionWindowOnTop, "#top"));
    ToggleWindowOnTop(w, -1);
    EXPECT_TRUE(topmost(w));
    // The call before left the window on top, so 1 has something to undo. For a child window 0
    // means on top, 1 means not, and -1 flips the current check.
    ToggleWindowOnTop(w, 1);
    EXPECT_FALSE(topmost(w));
    EXPECT_EQ(0, ReadWindowOnTop(r));

    // The main window reads the flag the other way round.
    ToggleWindowOnTop(MainWindow, 1);
    // The main window's state goes to the OPT_ALWAYS_ON_TOP setting, which must follow the window
    // in both directions.
    EXPECT_TRUE(topmost(MainWindow));
    EXPECT_EQ(1, OptionSetting(OPT_ALWAYS_ON_TOP));
    ToggleWindowOnTop(MainWindow, 0);
    EXPECT_FALSE(topmost(MainWindow));
    EXPECT_EQ(0, OptionSetting(OPT_ALWAYS_ON_TOP));
}

// The return value counts the entries read. An empty part between two separators counts as an
// entry and stores 0, as in "1,,3", while an empty text has no entries at all.
TEST(ChannelOptionBlock, ParseKeepsWhatTheTextDoesNotReach)
{
    struct Case {
        const char *text;
        int read;
        int expect[8];
    } cases[] = {
        {"1,2", 2, {1, 2, 9, 9, 9, 9, 9, 9}},
        {"", 0, {9, 9, 9, 9, 9, 9, 9, 9}},
        {"0,1,2,3,4,5,6,7", 8, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"0,1,2,3,4,5,6,7,8,9", 8, {0, 1, 2, 3, 4, 5, 6, 7}}, // no ninth entry
        {"1,,3", 3, {1, 0, 3, 9, 9, 9, 9, 9}},
        {"5;6 7", 3, {5, 6, 7, 9, 9, 9, 9, 9}},              // any one character separates
        {"-1,2", 2, {-1, 2, 9, 9, 9, 9, 9, 9}},
    };
    for (const Case &c : cases) {
        // Filled with 9, which no text in the table contains, so an entry that parsing left alone
        // can be told from one set to 0.
        int block[8] = {9, 9, 9, 9, 9, 9, 9, 9};
        EXPECT_EQ(c.read, ParseChannelOptionBlock(c.text, block)) << c.text;
        for (int i = 0; i < 8; ++i) EXPECT_EQ(c.expect[i], block[i]) << c.text << " entry " << i;
    }
}

TEST(ChannelOptionBlock, ChannelAndGlobalBlocksRoundTrip)
{
    MdiTestFrame frame;
    // Block '1,2' sets joins to the channel and parts to the status window and
    // leaves the other six.
    IniWriteString(kSectionChannelEvents, "#events", "1,2", SettingsPath);
    // Creating the channel already reads its block. The two stored numbers go to joins and parts,
    // and the other six keep the record's starting 0.
    HWND w = CreateTypedWindow("#events", WT_CHANNEL, 0, 0);
    WindowRecord *r = FindWindowRecord(w);
    EXPECT_EQ(1, r->channelOptions[CHANNEL_EVENT_JOIN]);
    EXPECT_EQ(2, r->channelOptions[CHANNEL_EVENT_PART]);
    for (int i = 2; i < 8; ++i) EXPECT_EQ(0, r->channelOptions[i]);
    // Zeros could not show whether a second read leaves the tail alone or clears it. With 3 in all
    // six, a read that cleared them would be noticed.
    for (int i = 2; i < 8; ++i) r->channelOptions[i] = 3;
    ReadChannelOptionBlock(w);
    for (int i = 2; i < 8; ++i) EXPECT_EQ(3, r->channelOptions[i]) << i;

    r->channelOptions[CHANNEL_EVENT_KICK] = 7;
    // All eight entries are written even though only two were stored before. The kick entry is the
    // last one, so its 7 ends the line.
    WriteChannelOptionBlock(w);
    EXPECT_EQ("1,2,3,3,3,3,3,7", Stored(kSectionChannelEvents, "#events"));
    for (int &entry : r->channelOptions) entry = 0;
    WriteChannelOptionBlock(w);
    EXPECT_EQ("<none>", Stored(kSectionChannelEvents, "#events")); // eight zeros: no value

    // The global block: zeros when nothing is stored, then as stored.
    GlobalChannelOptions[0] = 5;
    // A null window selects the global block. Unlike a channel's block, it is cleared when nothing
    // is stored, so the 5 set above must go.
    ReadChannelOptionBlock(nullptr);
    for (int entry : GlobalChannelOptions) EXPECT_EQ(0, entry);
    GlobalChannelOptions[CHANNEL_EVENT_QUIT] = 1;
    GlobalChannelOptions[CHANNEL_EVENT_CTCP] = 2;
    WriteChannelOptionBlock(nullptr);
    // The quit entry is at index 2 and the CTCP entry at index 5, which gives the 1 and the 2
    // their places in the line.
    EXPECT_EQ("0,0,1,0,0,2,0,0", Stored(kSectionChannelEvents, kChannelEventsGlobalKey));
    for (int &entry : GlobalChannelOptions) entry = 0;
    ReadChannelOptionBlock(nullptr);
    EXPECT_EQ(1, GlobalChannelOptions[CHANNEL_EVENT_QUIT]);
    EXPECT_EQ(2, GlobalChannelOptions[CHANNEL_EVENT_CTCP]);
    // The global block outlives this test, so it is left at zero for the ones that follow.
    for (int &entry : GlobalChannelOptions) entry = 0;
}

// Counts exact matches, case included, over the whole list. A lookup by name would stop at the
// first record and could not reveal a second one.
int RecordCount(const char *name)
{
    int n = 0;
    for (WindowRecord *r = WindowList; r; r = r->next)
        if (!strcmp(r->name, name)) ++n;
    return n;
}

// Moving a channel destroys its window and makes another, while the record stays the same. The
// test therefore fills the record and its controls, moves the window, and reads everything back
// through r, since w is no longer a window.
TEST(DesktopWindow, AChannelKeepsEverythingItHolds)
{
    MdiTestFrame frame;
    HWND w = CreateTypedWindow("#desk", WT_CHANNEL, 0, 0);
    WindowRecord *r = FindWindowRecord(w);
    ASSERT_TRUE(IsMdiChild(w));
    // ListAdd returns the head of the list, which has to be stored back each time because the list
    // starts empty.
    for (int i = 0; i < 5; ++i) r->lineList = ListAdd(r->lineList, ("line " + std::to_string(i)).c_str(), 0, 1);
    r->lineCount = 5;
    // Kept to show that the same list is still in use afterwards, not a copy with equal text.
    StringListNode *lines = r->lineList;
    const char *nicks[] = {"@alice", "+bob", "carol"};
    for (int i = 0; i < 3; ++i) {
        SendMessageA(r->sideList, LB_ADDSTRING, 0, (LPARAM)nicks[i]);
        // Item data is set by row, so nick i is expected in row i. The values 100 to 102 differ,
        // so a swapped or lost entry would show.
        SendMessageA(r->sideList, LB_SETITEMDATA, i, 100 + i);
    }
    // Rows 1 and 2 are selected and row 0 is not, which the check after the move expresses as i >
    // 0.
    SendMessageA(r->sideList, LB_SETSEL, TRUE, 1);
    SendMessageA(r->sideList, LB_SETSEL, TRUE, 2);
    SetWindowTextA(r->inputBox, "half typed");
    // Selects characters 2 to 5, "lf t", of "half typed". The end position 6 is the one after the
    // last selected character, and both numbers must come back.
    SendMessageA(r->inputBox, EM_SETSEL, 2, 6);
    r->inputHistory = ListAdd(r->inputHistory, "earlier", 0, 0);
    ToggleWindowBeep(w);
    SetWindowTimestampMode(w, 1);
    r->channelOptions[CHANNEL_EVENT_NICK] = 2;
    CopyText(r->logPath, "desk.log");
    r->logHandle = 42;
    int logCalls = StandinToggleWindowLogCalls;

    ASSERT_EQ(1, ToggleDesktopWindow(w, 1));
    EXPECT_FALSE(IsWindow(w));
    HWND d = r->window;
    ASSERT_TRUE(IsWindow(d));
    EXPECT_FALSE(IsMdiChild(d));
    EXPECT_EQ(r, FindWindowRecord(d));
    EXPECT_EQ(1, RecordCount("#desk")); // the record made for the new window is gone
    // The input box and the list must now be children of the new window. Left behind, they would
    // have been destroyed with the old one.
    EXPECT_EQ(d, GetParent(r->inputBox));
    EXPECT_EQ(d, GetParent(r->sideList));
    EXPECT_EQ(lines, r->lineList);
    EXPECT_EQ(5, r->lineCount);
    ASSERT_EQ(3, (int)SendMessageA(r->sideList, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < 3; ++i) {
        char text[32];
        SendMessageA(r->sideList, LB_GETTEXT, i, (LPARAM)text);
        EXPECT_STREQ(nicks[i], text);
        EXPECT_EQ(100 + i, (int)SendMessageA(r->sideList, LB_GETITEMDATA, i, 0));
        EXPECT_EQ(i > 0 ? 1 : 0, (int)SendMessageA(r->sideList, LB_GETSEL, i, 0)) << i;
    }
    char input[64];
    GetWindowTextA(r->inputBox, input, sizeof input);
    EXPECT_STREQ("half typed", input);
    DWORD start = 0, end = 0;
    SendMessageA(r->inputBox, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    EXPECT_EQ(2u, start);
    EXPECT_EQ(6u, end);
    EXPECT_STREQ("earlier", r->inputHistory->text);
    EXPECT_EQ(1, r->beepFlag);
    EXPECT_TRUE(Checked(d, IDM_WIN_BEEP));
    EXPECT_EQ(1, r->timeStampMode);
    EXPECT_TRUE(Checked(d, IDM_WIN_TIMESTAMP_ON));
    EXPECT_EQ(2, r->channelOptions[CHANNEL_EVENT_NICK]);
    EXPECT_STREQ("desk.log", r->logPath);
    EXPECT_EQ(42, r->logHandle);
    EXPECT_EQ(logCalls, StandinToggleWindowLogCalls); // no second log started
    // GetMenuState gives -1 for an item that does not exist, so this checks that the desktop
    // window's system menu has the on-top item.
    EXPECT_NE((UINT)-1, GetMenuState(GetSystemMenu(d, FALSE), IDM_SYS_ON_TOP, MF_BYCOMMAND));

    // Asking for the kind it is changes nothing; -1 brings it back.
    EXPECT_EQ(0, ToggleDesktopWindow(d, 1));
    // The way back makes a third window, so d is dead too and the record's handle has to be read
    // again.
    ASSERT_EQ(1, ToggleDesktopWindow(d, -1));
    EXPECT_FALSE(IsWindow(d));
    EXPECT_TRUE(IsMdiChild(r->window));
    EXPECT_EQ(3, (int)SendMessageA(r->sideList, LB_GETCOUNT, 0, 0));
    EXPECT_EQ(lines, r->lineList);
    // -1 is the record's value for no open log. It is set before the frame goes, so that clean-up
    // does not treat 42 as an open file.
    r->logHandle = -1; // not a real file
    r->logPath[0] = 0;
}

// Handles kept outside the record must follow the window as well: the one in the chat session and
// ActiveChild both start as w.
TEST(DesktopWindow, AMinimisedWindowStaysMinimisedAndSessionsFollow)
{
    MdiTestFrame frame;
    HWND w = CreateTypedWindow("chat Bob", WT_PRIVATE, WS_CHAT, 0);
    ShowWindow(w, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(w));
    DccChatSession session = {nullptr, w, 3};
    StandinDccChatList = &session;
    ActiveChild = w;
    // The chat opened in the frame, so -1 moves it to the desktop.
    ASSERT_EQ(1, ToggleDesktopWindow(w, -1));
    // The record is looked up through the session's handle, so a session still holding the old
    // window would find nothing and stop the test here.
    WindowRecord *r = FindWindowRecord(session.window);
    ASSERT_NE(nullptr, r);
    EXPECT_NE(w, session.window);
    EXPECT_TRUE(IsIconic(r->window));
    EXPECT_FALSE(IsMdiChild(r->window));
    EXPECT_EQ(r->window, ActiveChild);
    // The session is a local variable, so the global list must not point to it after the test
    // returns.
    StandinDccChatList = nullptr;
}

TEST(DesktopWindow, SingleInstanceWindowsAndCustomWindows)
{
    MdiTestFrame frame;
    HWND status = CreateTypedWindow("Status", WT_STATUS, 0, 0);
    ASSERT_EQ(status, StatusWindow);
    ASSERT_EQ(1, ToggleDesktopWindow(status, 1));
    // The single-instance handle must change with the window, otherwise code that writes to
    // StatusWindow would use a destroyed one.
    EXPECT_NE(status, StatusWindow);
    EXPECT_EQ(FindWindowRecord(StatusWindow)->type, WT_STATUS);
    // The move is also remembered in the setting for this kind of window, where 0 means outside
    // the frame.
    EXPECT_EQ(0, OptionSetting(OPT_STATUS_IN_FRAME));
    // A custom window's creation request cannot be made again: it stays.
    ResetCustomWindowRequest();
    HWND custom = CreateTypedWindow("@pad", WT_CUSTOM, 0, 0);
    // Refused with 0, and the window must still exist afterwards: the refusal has to come before
    // anything is destroyed.
    EXPECT_EQ(0, ToggleDesktopWindow(custom, 1));
    EXPECT_TRUE(IsWindow(custom));
    EXPECT_EQ(0, ToggleDesktopWindow(nullptr, 1));
}

// The extent FitListHorizontalExtent should set for items in a list box of
// the given font: the widest text plus one pixel per upper-case letter.
int WidestItem(HWND list, const char *const *items, int count)
{
    HDC dc = GetDC(list);
    // A fresh DC holds the system font, so the list's own font is selected before measuring and
    // the old one is put back before the DC is released.
    HGDIOBJ old = SelectObject(dc, (HFONT)SendMessageA(list, WM_GETFONT, 0, 0));
    int widest = 0;
    for (int i = 0; i < count; ++i) {
        SIZE s;
        GetTextExtentPoint32A(dc, items[i], (int)strlen(items[i]), &s);
        // "A Longer Item With Capitals" has five capitals, so five pixels are added to its
        // measured width.
        int w = s.cx;
        for (const char *p = items[i]; *p; ++p)
            if (*p >= 'A' && *p <= 'Z') ++w;
        if (w > widest) widest = w;
    }
    SelectObject(dc, old);
    ReleaseDC(list, dc);
    return widest;
}

// The width of the font's widest character, the unit in which the margins of the different kinds
// are counted.
int MaxCharWidth(HWND list)
{
    HDC dc = GetDC(list);
    HGDIOBJ old = SelectObject(dc, (HFONT)SendMessageA(list, WM_GETFONT, 0, 0));
    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(list, dc);
    return tm.tmMaxCharWidth;
}

// The expected width is computed by the helpers from the same list and font, so the test does not
// depend on the fonts of the machine. With a widest item of 180 and a unit of 14, kind 2 would
// give 180 + 8 * 14 = 292.
TEST(ListExtent, WidestItemPlusTheMarginOfItsKind)
{
    MdiTestFrame frame;
    HWND list = CreateWindowA("LISTBOX", "", WS_CHILD | WS_VSCROLL | WS_HSCROLL | LBS_HASSTRINGS, 0, 0, 100, 100,
                              MainWindow, (HMENU)501, GetModuleHandleA(nullptr), nullptr);
    HWND edit = CreateWindowA("EDIT", "", WS_CHILD, 0, 0, 100, 20, MainWindow, (HMENU)502, GetModuleHandleA(nullptr),
                              nullptr);
    // A proportional stock font, so texts of equal length can differ in width. Stock objects need
    // no deleting.
    SendMessageA(list, WM_SETFONT, (WPARAM)GetStockObject(ANSI_VAR_FONT), FALSE);
    const char *items[] = {"short", "A Longer Item With Capitals", "mid item"};
    for (const char *t : items) SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)t);
    int widest = WidestItem(list, items, 3), unit = MaxCharWidth(list);
    struct {
        int kind, factor;
    } margins[] = {{0, 10}, {1, 2}, {2, 8}, {3, 2}, {4, 2}, {5, 2}, {6, 0}, {7, 0}};
    for (auto m : margins) {
        FitListHorizontalExtent(MainWindow, 501, nullptr, m.kind);
        EXPECT_EQ(widest + m.factor * unit, (int)SendMessageA(list, LB_GETHORIZONTALEXTENT, 0, 0)) << m.kind;
    }
    // A cut text cuts each item at its first occurrence.
    const char *cutItems[] = {"short", "A Longer", "mid item"};
    // The cut is case-sensitive and includes the blank: "A Longer Item With Capitals" becomes "A
    // Longer", while "mid item" stays whole. Kind 1 adds two units.
    FitListHorizontalExtent(MainWindow, 501, " Item", 1);
    EXPECT_EQ(WidestItem(list, cutItems, 3) + 2 * unit, (int)SendMessageA(list, LB_GETHORIZONTALEXTENT, 0, 0));
    // Kind 6 measures the text without its formatting codes.
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    // The literal is split after \x03 because a hex escape takes in every hex digit that follows,
    // and the 4 of the colour number would become part of it.
    SendMessageA(list, LB_ADDSTRING, 0, (LPARAM) "\x02\x03" "4,12bold red\x0f");
    const char *plain[] = {"bold red"};
    FitListHorizontalExtent(MainWindow, 501, nullptr, 6);
    EXPECT_EQ(WidestItem(list, plain, 1), (int)SendMessageA(list, LB_GETHORIZONTALEXTENT, 0, 0));
    // An empty list gets no margin; a control that is no list is left alone.
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    // Kind 0 adds ten units to a filled list, so an extent of 0 can only come from the rule for
    // empty lists.
    FitListHorizontalExtent(MainWindow, 501, nullptr, 0);
    EXPECT_EQ(0, (int)SendMessageA(list, LB_GETHORIZONTALEXTENT, 0, 0));
    // 502 is the edit control and 999 matches no control; both return 0.
    EXPECT_EQ(0, FitListHorizontalExtent(MainWindow, 502, nullptr, 0));
    EXPECT_EQ(0, FitListHorizontalExtent(MainWindow, 999, nullptr, 0));
    DestroyWindow(list);
    DestroyWindow(edit);
}

} // namespace
