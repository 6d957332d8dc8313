// Window system menus and closing (see window_system_menu.h).
#include "frame/window_system_menu.h"

#include <cstring>

#include "chrome/chrome_standins.h"
#include "dcc/dcc_standins.h"
#include "foundation/bounded_text.h"
#include "foundation/error_sound.h"
#include "foundation/option_vectors.h"
#include "foundation/resource_strings.h"
#include "foundation/settings_schema.h"
#include "foundation/string_list.h"
#include "foundation/text_limits.h"
#include "frame/child_messages.h"
#include "frame/child_window.h"
#include "frame/command_ids.h"
#include "frame/frame_standins.h"
#include "frame/frame_window.h"
#include "frame/startup.h"
#include "frame/window_create.h"
#include "frame/window_list.h"
#include "frame/window_options.h"
#include "frame/window_placement.h"
#include "irc/irc_standins.h"
#include "media/media_standins.h"
#include "script/event_ids.h"
#include "script/script_standins.h"

// Adds the program's own items to a child window's system menu and carries out the closing of such
// a window. Building the menu also loads the window's settings into its record, since the check
// marks show them, and may start logging or put the window on top; PendingOnTopRequest asks for
// the latter once and is cleared when honoured. Closing runs script events, ends the connection
// behind the window, stores a placement and then frees the record. Events and server handling can
// remove the record on the way, so it is looked up again by handle after such steps.
int PendingOnTopRequest = 0;

// Builds the menu by position: each insert goes below the previous one.
struct MenuBuilder {
    HMENU menu;
    // Index of the next insertion at the top level. It starts at 0, so the new items end up above
    // those Windows put there.
    UINT position;
    bool inserted;
    void Item(HMENU into, UINT id, int text, bool checked = false)
    {
        // Appends at the end of the given popup and leaves position alone; the Top functions and
        // Popup are the ones that advance it.
        AppendMenuA(into, MF_STRING | (checked ? MF_CHECKED : 0), id, LoadResString(text));
    }
    void Separator(HMENU into) { AppendMenuA(into, MF_SEPARATOR, 0, nullptr); }
    void Popup(HMENU popup, int title)
    {
        // Once inserted, the popup belongs to the menu and is destroyed with it, so no caller
        // frees it.
        InsertMenuA(menu, position++, MF_BYPOSITION | MF_POPUP | MF_STRING, (UINT_PTR)popup, LoadResString(title));
        inserted = true;
    }
    void Top(UINT id, int text, bool checked = false)
    {
        InsertMenuA(menu, position++, MF_BYPOSITION | MF_STRING | (checked ? MF_CHECKED : 0), id, LoadResString(text));
        inserted = true;
    }
    void TopSeparator()
    {
        InsertMenuA(menu, position++, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
        inserted = true;
    }
};

void BuildWindowSystemMenu(WindowRecord *r, int mdi)
{
    if (!r || !r->window) return;
    // FALSE returns the window's own copy of the system menu, which may be changed without
    // touching other windows. Items from an earlier call are not removed, so a second build on the
    // same menu would double them.
    HMENU system = GetSystemMenu(r->window, FALSE);
    if (!system) return;
    MenuBuilder b = {system, 0, false};
    int type = r->type;
    bool isPrivate = type == WT_PRIVATE, isChannel = type == WT_CHANNEL;
    // Finger windows count here and get the buffer and background menus, but they are not among
    // the conversations below, so they get no speech or time stamp menu.
    bool textWindow = type == WT_STATUS || isChannel || isPrivate || type == WT_FINGER;

    // 1. placements
    HMENU placement = CreatePopupMenu();
    b.Item(placement, IDM_SYS_RESTORE_PLACEMENT, MSG_MENU_RESTORE_PLACEMENT);
    b.Item(placement, IDM_SYS_FIX_PLACEMENT, MSG_MENU_SAVE_PLACEMENT);
    b.Item(placement, IDM_SYS_FREE_PLACEMENT, MSG_MENU_FORGET_PLACEMENT);
    b.Separator(placement);
    b.Item(placement, IDM_WIN_RESTORE_ALL, MSG_MENU_RESTORE_ALL);
    b.Item(placement, IDM_WIN_SAVE_ALL, MSG_MENU_SAVE_ALL);
    b.Item(placement, IDM_WIN_FORGET_ALL, MSG_MENU_FORGET_ALL);
    // The same two kinds for which SaveWindowPlacement and DeleteWindowPlacement accept mode 1.
    if (isChannel || isPrivate) {
        b.Separator(placement);
        b.Item(placement, IDM_WIN_SAVE_KIND_DEFAULT, MSG_MENU_SAVE_KIND_DEFAULT);
        b.Item(placement, IDM_WIN_FORGET_KIND_DEFAULT, MSG_MENU_FORGET_KIND_DEFAULT);
    }
    b.Popup(placement, MSG_MENU_PLACEMENT);

    // 2. buffer
    if (textWindow) {
        HMENU buffer = CreatePopupMenu();
        b.Item(buffer, IDM_WIN_SAVE_BUFFER, MSG_MENU_SAVE_BUFFER);
        b.Item(buffer, IDM_WIN_LOG_WITH_BUFFER, MSG_MENU_LOG_WITH_BUFFER);
        b.Separator(buffer);
        b.Item(buffer, IDM_WIN_CLEAR_BUFFER, MSG_MENU_CLEAR_BUFFER);
        b.Popup(buffer, MSG_MENU_BUFFER);
    } else if (type == WT_LINKS) {
        // The links window has one buffer command, so it sits at the top level, with the same id
        // as in the popup.
        b.Top(IDM_WIN_SAVE_BUFFER, MSG_MENU_SAVE_BUFFER);
    }

    // 3. background
    bool pictureOrList = r->pictureFlag || r->subtype == WS_CUSTOM_LIST;
    // WS_CUSTOM_LIST has the value 1, as do WS_QUERY and WS_SEND, so pictureOrList has a meaning
    // for custom windows alone. A query also sets it, but is let through by textWindow first.
    if (textWindow || (type == WT_CUSTOM && !pictureOrList)) {
        HMENU background = CreatePopupMenu();
        b.Item(background, IDM_WIN_BACKGROUND, MSG_MENU_CHOOSE_PICTURE);
        if (isChannel || (isPrivate && r->subtype != WS_MESSAGE_WINDOW))
            b.Item(background, IDM_WIN_BACKGROUND_DEFAULT, MSG_MENU_PICTURE_DEFAULT);
        b.Item(background, IDM_WIN_BACKGROUND_NONE, MSG_MENU_NO_PICTURE);
        b.Separator(background);
        // Command ids and text ids are both counted up from their first, so the six of each must
        // stay consecutive and in the same order: i = 3 pairs MODE0 + 3 with MODE0 + 3.
        for (int i = 0; i < 6; ++i) b.Item(background, IDM_WIN_BACKGROUND_MODE0 + i, MSG_MENU_PICTURE_MODE0 + i);
        b.Popup(background, MSG_MENU_BACKGROUND);
    }

    // 4. line spacing
    if (type != WT_TRANSFER && type != WT_CUSTOM) {
        // Read into the record before the items are added, because their check marks compare
        // against it. The value 2 follows the global option.
        r->lineSpacing = ReadWindowLineSpacing(r);
        HMENU spacing = CreatePopupMenu();
        b.Item(spacing, IDM_WIN_SPACING_GLOBAL, MSG_MENU_SPACING_GLOBAL, r->lineSpacing == 2);
        b.Separator(spacing);
        b.Item(spacing, IDM_WIN_SPACING_NORMAL, MSG_MENU_SPACING_NORMAL, r->lineSpacing == 0);
        b.Item(spacing, IDM_WIN_SPACING_DOUBLE, MSG_MENU_SPACING_DOUBLE, r->lineSpacing == 1);
        b.Item(spacing, IDM_WIN_SPACING_GAP, MSG_MENU_SPACING_GAP, r->lineSpacing == 3);
        b.Popup(spacing, MSG_MENU_SPACING);
    } else {
        // Transfers and custom windows have no spacing menu and are set to normal spacing.
        r->lineSpacing = 0;
    }

    bool conversation = type == WT_STATUS || isChannel || isPrivate;
    // 5. speech
    if (SpeakingCharactersAvailable && conversation) {
        // Without speech support, or outside conversations, speakChoice keeps the value it had.
        r->speakChoice = GetWindowSpeakMode(r);
        HMENU speech = CreatePopupMenu();
        b.Item(speech, IDM_WIN_SPEAK_DEFAULT, MSG_MENU_SPEAK_DEFAULT, r->speakChoice == 2);
        b.Separator(speech);
        b.Item(speech, IDM_WIN_SPEAK_ON, MSG_MENU_SPEAK_ON, r->speakChoice == 1);
        b.Item(speech, IDM_WIN_SPEAK_OFF, MSG_MENU_SPEAK_OFF, r->speakChoice == 0);
        b.Popup(speech, MSG_MENU_SPEECH);
    }

    // 6. time stamps
    if (conversation) {
        // Refreshes the record from the settings first; exactly one of the three items matches a
        // value of 0, 1 or 2.
        r->timeStampMode = ReadWindowTimestampMode(r);
        HMENU stamps = CreatePopupMenu();
        b.Item(stamps, IDM_WIN_TIMESTAMP_GLOBAL, MSG_MENU_TIMESTAMP_GLOBAL, r->timeStampMode == 2);
        b.Separator(stamps);
        b.Item(stamps, IDM_WIN_TIMESTAMP_ON, MSG_MENU_TIMESTAMP_ON, r->timeStampMode == 1);
        b.Item(stamps, IDM_WIN_TIMESTAMP_OFF, MSG_MENU_TIMESTAMP_OFF, r->timeStampMode == 0);
        b.Popup(stamps, MSG_MENU_TIMESTAMPS);
    }

    // 7.-8. channel dialogs, font, picture
    if (isChannel) {
        b.Top(IDM_WIN_EVENT_DISPLAY, MSG_MENU_EVENT_DISPLAY);
        b.Top(IDM_WIN_MEMBER_LIST, MSG_MENU_MEMBER_LIST);
    }
    b.Top(IDM_WIN_FONT, MSG_MENU_FONT);
    if (r->pictureFlag) b.Top(IDM_WIN_SAVE_PICTURE, MSG_MENU_SAVE_PICTURE);

    // 9. logging
    if (conversation || type == WT_CUSTOM) {
        b.Top(IDM_WIN_LOG, MSG_MENU_LOG);
        // A chat or file server window with a dot in its name gets the log item, but its log
        // setting is not applied here.
        bool dccWithDot = isPrivate && (r->subtype == WS_CHAT || r->subtype == WS_FILE_SERVER) && strchr(r->name, '.');
        if (!dccWithDot) ApplyWindowLogSetting(r);
    }

    // 10. beep, alert, URL catching
    if (isChannel || isPrivate) {
        bool fileServer = isPrivate && r->subtype == WS_FILE_SERVER;
        // The window's own setting or the option of its kind is enough, so the item can be checked
        // by the option alone. File server windows follow just their own setting.
        r->beepFlag = ReadWindowBeep(r->name) || (isChannel && OptionSetting(OPT_CHANNEL_BEEP_ON_TEXT)) ||
                      (isPrivate && !fileServer && OptionSetting(OPT_PRIVATE_BEEP_ON_TEXT));
        // Combined in the same way as the beep, from the alert setting and the flash options.
        r->alertFlag = ReadWindowAlert(r->name) || (isChannel && OptionSetting(OPT_CHANNEL_FLASH_ON_TEXT)) ||
                       (isPrivate && !fileServer && OptionSetting(OPT_PRIVATE_FLASH_ON_TEXT));
        r->urlCatch = ReadWindowUrlCatch(r->name) ? 1 : 0;
        b.Top(IDM_WIN_BEEP, MSG_MENU_BEEP, r->beepFlag);
        b.Top(IDM_WIN_ALERT, MSG_MENU_ALERT, r->alertFlag);
        b.Top(IDM_WIN_URL_CATCH, MSG_MENU_URL_CATCH, r->urlCatch);
    }

    // 11. on top, for desktop windows
    if (!mdi) {
        b.TopSeparator();
        // A pending request counts as much as the stored setting. It stays pending while MDI
        // children are built, as they skip this block.
        bool onTop = PendingOnTopRequest || ReadWindowOnTop(r);
        b.Top(IDM_SYS_ON_TOP, MSG_MENU_ON_TOP, onTop);
        if (onTop) {
            // Changes the stacking order without moving, sizing or activating the window.
            // SWP_SHOWWINDOW also makes it visible, which the visibility test for the close item
            // then sees.
            SetWindowPos(r->window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
            PendingOnTopRequest = 0;
        }
    }
    // 12. desktop switch
    if (type != WT_CUSTOM) b.Top(IDM_WIN_DESKTOP, MSG_MENU_DESKTOP, !mdi);
    // 13.
    if (b.inserted) b.TopSeparator();

    // 14. the close item's shortcut text
    if (IsIconic(r->window) || !IsWindowVisible(r->window)) {
        char text[kValueBuffer];
        // The item text has the form label, tab, shortcut. It is rewritten when it contains the
        // mark and a tab, and otherwise left as it is.
        if (GetMenuStringA(system, SC_CLOSE, text, sizeof text, MF_BYCOMMAND) > 0 && strstr(text, kCloseShortcutMark)) {
            char *tab = strchr(text, '\t');
            if (tab) {
                // Cuts just behind the tab, so label and tab stay: "Close", tab, old shortcut
                // becomes "Close", tab, kCloseShortcutText.
                tab[1] = 0;
                AppendText(text, kCloseShortcutText);
                ModifyMenuA(system, SC_CLOSE, MF_BYCOMMAND | MF_STRING, SC_CLOSE, text);
            }
        }
    }
}

void ApplyWindowLogSetting(WindowRecord *r)
{
    if (!r || !r->window) return;
    char value[kValueBuffer];
    // A setting stored for this window outranks the global options: any value other than the "on"
    // word ends here without logging, even if the option for its kind is set.
    if (ReadWindowLogSetting(r->name, value, sizeof value)) {
        if (CompareListText(value, kLogOnWord) == 0) ToggleWindowLog(r->window, 0, 0, 0, nullptr, 0);
        return;
    }
    // While this is set the global options are passed over, but the window's own setting above has
    // already been honoured.
    if (WindowRecreation.active) return;
    // Status and custom windows have no option here, so their own setting is the one way logging
    // starts for them.
    if ((r->type == WT_CHANNEL && OptionSetting(OPT_LOG_CHANNELS)) ||
        (r->type == WT_PRIVATE && OptionSetting(OPT_LOG_PRIVATE)))
        ToggleWindowLog(r->window, 0, 0, 0, nullptr, 0);
}

int RunCloseEvents(HWND window, DccChatSession *session)
{
    // The event context is global. It is saved here and put back at the end, so that a close
    // started from inside another event does not disturb that event.
    DccChatSession *savedSession = CurrentChatSession;
    HWND savedWindow = EventWindow;
    CurrentChatSession = session;
    EventWindow = window;
    ScriptHaltFlag = 0;
    FireScriptEvent(nullptr, kCloseEventBefore, EVENT_WINDOW_CLOSE, 1);
    // A script may have closed the window or ended the session during the first event. Both are
    // checked by lookup, since the old pointers may no longer be valid.
    bool alive = FindWindowRecord(window) != nullptr && (!session || IsDccChatSession(session));
    // The second event is skipped when window or session is gone. The return value tells whether
    // both outlived the events.
    if (alive) {
        FireScriptEvent(nullptr, kCloseEventAfter, EVENT_WINDOW_CLOSE, 0);
        alive = FindWindowRecord(window) != nullptr && (!session || IsDccChatSession(session));
    }
    EventWindow = savedWindow;
    // The saved session may itself have ended meanwhile; then null is restored in place of a
    // dangling pointer.
    CurrentChatSession = savedSession && IsDccChatSession(savedSession) ? savedSession : nullptr;
    return alive ? 1 : 0;
}

// Stores the window's placement under a kind key when none is stored under
// the window's own key.
static void KeepPlacementUnder(HWND window, const char *kindKey, int mdi)
{
    // Reads under the window's own key but writes under kindKey. Closing a channel without its own
    // value thus updates the value for all channels; one with its own value changes nothing.
    if (!ReadWindowPlacement(window, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr))
        SaveWindowPlacement(window, kindKey, mdi, 0);
}

// The placement rule of transfers and list windows: the size only, when
// nothing is stored or only a size.
static void KeepSizeOnly(HWND window, int mdi)
{
    int x = 0, y = 0;
    // A stored pair of CW_USEDEFAULT means an earlier close kept the size, so it is refreshed. A
    // real position was stored on purpose and is not overwritten.
    if (!ReadWindowPlacement(window, nullptr, &x, nullptr, &y, nullptr, nullptr, nullptr, nullptr) ||
        (x == CW_USEDEFAULT && y == CW_USEDEFAULT))
        SaveWindowPlacement(window, nullptr, mdi, 2);
}

// Returns 0 when the close is refused and 1 otherwise, also for a window that has no record.
int CloseWindowRecord(HWND window)
{
    WindowRecord *r = FindWindowRecord(window);
    if (!r) return 1;
    switch (r->type) {
    case WT_STATUS:
        // The status window closes during program exit and at no other time.
        if (!ExitInProgress) {
            PlayErrorSound(0);
            return 0;
        }
        // With this cleared, the switchbar step at the end posts no message to the window being
        // closed.
        StatusWindow = nullptr;
        break;
    case WT_CHANNEL: {
        // Kept for the address comparison with the dialog's channel below; the record may be gone
        // by then, so it must not be read through this pointer.
        WindowRecord *self = r;
        char channel[sizeof r->name];
        // Copied because handling the PART line can free the record, and the name is needed again
        // for the line sent to the server.
        CopyText(channel, r->name);
        // A PART goes out just when the user is still on the channel, the server connection is
        // registered, and no exit, earlier close or rejoin is under way.
        if (r->channelState != 2 && !ExitInProgress && ServerSocket != INVALID_SOCKET && ServerRegistered &&
            !r->closingFlag && !r->rejoinFlag) {
            // Set before the line is handled, so a close that comes back in here does not send a
            // second PART.
            r->closingFlag = 1;
            // The server's echo of our PART, made up here, runs the member
            // and address bookkeeping; then the real PART goes out.
            char line[kValueBuffer];
            FormatText(line, sizeof line, ":%s!%s@%s PART %s", CurrentNick, OwnUserName, OwnHostName, channel);
            HandleServerLine(line);
            FormatText(line, sizeof line, "PART %s\n", channel);
            SendServerLine(line, 0);
            // May be null now; the placement is then not stored, while the dialog cleanup still
            // runs.
            r = FindWindowRecord(window);
        }
        if (r) KeepPlacementUnder(window, kPlacementKeyAllChannels, OptionSetting(OPT_CHANNEL_IN_FRAME));
        if (ChannelDialogState.channel && ChannelDialogState.channel == self) {
            // Channel and list are cleared before DestroyWindow, so messages handled during the
            // destruction do not find a channel or list that is going away.
            ChannelDialogState.channel = nullptr;
            ListFree(ChannelDialogState.list);
            ChannelDialogState.list = nullptr;
            if (ChannelDialogState.dialog) DestroyWindow(ChannelDialogState.dialog);
            ChannelDialogState.dialog = nullptr;
        }
        break;
    }
    case WT_PRIVATE:
        if (r->subtype == WS_MESSAGE_WINDOW) {
            // The message window has a fixed key of its own, so it stores there and not under the
            // key for all queries.
            if (!ReadWindowPlacement(window, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr))
                SaveWindowPlacement(window, nullptr, OptionSetting(OPT_QUERY_IN_FRAME), 0);
            MessageWindow = nullptr;
        } else if (r->subtype == WS_CHAT || r->subtype == WS_FILE_SERVER) {
            // Noted before the events run, as r may be freed by the time the placement key is
            // chosen.
            bool chat = r->subtype == WS_CHAT;
            DccChatSession *session = FindDccChatByWindow(window);
            if (session) {
                // Keeps the events from firing again when a script closes the window from within
                // them.
                if (!r->closingFlag) {
                    r->closingFlag = 1;
                    if (OptionSetting(OPT_SCRIPT_EVENTS_ON) && session->state == 3) RunCloseEvents(window, session);
                }
                // The script may have ended the session already; closing it a second time would
                // use freed data.
                if (IsDccChatSession(session)) {
                    // Cleared before the close, so the global does not go on pointing at a closed
                    // session.
                    if (CurrentChatSession == session) CurrentChatSession = nullptr;
                    CloseDccChat(session, 0);
                }
            }
            if (FindWindowRecord(window))
                KeepPlacementUnder(window, chat ? kPlacementKeyChats : kPlacementKeyFileServers,
                                   OptionSetting(chat ? OPT_CHAT_IN_FRAME : OPT_FILE_SERVER_IN_FRAME));
        } else {
            if (!r->closingFlag) {
                r->closingFlag = 1;
                if (OptionSetting(OPT_SCRIPT_EVENTS_ON)) RunCloseEvents(window, nullptr);
            }
            // Asks by handle again, because the events may have removed the window.
            if (FindWindowRecord(window))
                KeepPlacementUnder(window, kPlacementKeyAllQueries, OptionSetting(OPT_QUERY_IN_FRAME));
        }
        break;
    case WT_TRANSFER:
        if (r->subtype == WS_SEND) {
            if (DccSendSession *send = FindDccSendByWindow(window)) {
                if (CurrentDccSend == send) CurrentDccSend = nullptr;
                CloseDccSend(send, 0);
            }
        } else if (DccGetTransfer *get = FindDccGetByWindow(window)) {
            if (CurrentDccGet == get) CurrentDccGet = nullptr;
            FreeDccGet(get, 0);
        }
        // Ending the transfer may have removed the window, so its record is checked before the
        // size is measured.
        if (FindWindowRecord(window)) KeepSizeOnly(window, OptionSetting(OPT_TRANSFER_IN_FRAME));
        break;
    case WT_CHANNEL_LIST:
        // Closing is refused while the list is still arriving, unless the program is exiting.
        if (ChannelListArriving && !ExitInProgress) {
            PlayErrorSound(0);
            return 0;
        }
        ChannelListWindow = nullptr;
        KeepSizeOnly(window, OptionSetting(OPT_CHANNEL_LIST_IN_FRAME));
        break;
    case WT_FINGER:
        CloseFingerClient(nullptr);
        FingerWindow = nullptr;
        // The client is closed first, so the window is looked up again before its size is stored.
        if (FindWindowRecord(window)) KeepSizeOnly(window, OptionSetting(OPT_FINGER_IN_FRAME));
        break;
    case WT_URL_LIST:
        UrlListWindow = nullptr;
        KeepSizeOnly(window, OptionSetting(OPT_URL_IN_FRAME));
        break;
    case WT_NOTIFY_LIST:
        NotifyListWindow = nullptr;
        KeepSizeOnly(window, OptionSetting(OPT_NOTIFY_IN_FRAME));
        break;
    case WT_LINKS:
        LinksWindow = nullptr;
        KeepSizeOnly(window, OptionSetting(OPT_LINKS_IN_FRAME));
        break;
    default: // custom
        // Custom windows run their events once and store no placement on closing.
        if (!r->closingFlag) {
            r->closingFlag = 1;
            if (OptionSetting(OPT_SCRIPT_EVENTS_ON)) RunCloseEvents(window, nullptr);
        }
        break;
    }

    // The last lookup by handle: when an earlier step already freed the record, there is nothing
    // left to free.
    r = FindWindowRecord(window);
    if (r && IsWindowRecordAlive(r)) FreeWindowRecord(r);
    // Compares handles, so this works although the record is gone by now.
    if (ActiveChild == window) ActiveChild = nullptr;
    if (OptionSetting(OPT_SWITCHBAR_SHOWN)) {
        // Runs after the record is freed, so the layout is made without the closed window.
        LayoutSwitchbar();
        RedrawSwitchbarButton(nullptr);
        if (StatusWindow) {
            ++SwitchbarRedrawCounter;
            PostMessageA(StatusWindow, ChildMessage(CM_SWITCHBAR_REDRAW), 0, 0);
        }
    }
    return 1;
}
