// Registration replies (see registration_replies.h): 001 welcome, the own
// address from the welcome text or a USERHOST answer, the message of the day
// and the nick refusals. Texts from the server are only copied, shown or
// compared; lines sent to the server are cut at any line break that a
// setting or pending text might hold, so each is exactly one line.
#include "irc/registration_replies.h"

#include <cctype>
#include <cstring>

#include "builtins/builtins_standins.h"
#include "chrome/chrome_standins.h"
#include "dialogs/dialogs_standins.h"
#include "foundation/bounded_text.h"
#include "foundation/control_ids.h"
#include "foundation/error_sound.h"
#include "foundation/general_settings.h"
#include "foundation/option_vectors.h"
#include "foundation/resource_strings.h"
#include "foundation/string_list.h"
#include "foundation/window_helpers.h"
#include "frame/colours.h"
#include "frame/command_ids.h"
#include "frame/command_line.h"
#include "frame/frame_messages.h"
#include "frame/frame_standins.h"
#include "frame/frame_window.h"
#include "frame/timer_ids.h"
#include "frame/window_list.h"
#include "irc/channel_fields.h"
#include "irc/host_lookup.h"
#include "irc/irc_standins.h"
#include "irc/numeric_replies.h"
#include "irc/prefix_tables.h"
#include "irc/registration_lines.h"
#include "irc/server_connection.h"
#include "irc/server_dispatch.h"

namespace {

// Carries a connection from the welcome reply to the end of the message of the day. The welcome
// handler takes over nick and server name and looks for the own address, either in the welcome
// text or through a USERHOST request answered in HandleOwnAddressReply. EndOfMotdState is shared
// by the message-of-the-day handlers: nonzero means the once-per-connection work is still due, 2
// that the start reply was seen meanwhile, 0 that it is done. ServerRegistering and NickPromptFlag
// decide whether a refused nick leads to another attempt.
constexpr unsigned long kLoopbackAddress = 0x7F000001UL; // 127.0.0.1
// Beyond the text's end, which EM_SETSEL takes as the end, so the same value for both positions
// places the caret there without selecting anything.
constexpr int kCaretAtEnd = 60000;

// Copies src into dst up to the first line break (CR or LF), cut to fit.
void CopyOneLine(char *dst, size_t size, const char *src)
{
    CopyText(dst, size, src);
    // Without a line break strcspn gives the full length, and this only rewrites the terminator.
    dst[strcspn(dst, "\r\n")] = 0;
}

// Sends a line built from a format and texts that must stay one line.
void SendSingleLine(const char *format, const char *first, const char *second = nullptr)
{
    char a[kLineBuffer], b[kLineBuffer], line[kValueBuffer];
    CopyOneLine(a, sizeof a, first);
    CopyOneLine(b, sizeof b, second);
    // The format must hold as many text places as the call passes texts.
    if (second) FormatText(line, sizeof line, format, a, b);
    else FormatText(line, sizeof line, format, a);
    SendServerLine(line, 0);
}

// A host part taken from the server: an address becomes the own address
// (reverse lookup for its name), a name the own host name (forward lookup).
void TakeOwnHost(const char *host)
{
    unsigned long number = 0;
    // Only four full decimal parts count as an address; "1.2.3" is treated as a name.
    if (ParseDottedAddress(host, &number)) {
        LocalAddressNumber = number;
        CopyText(LocalAddressText, host);
        // The half that the server did not give is emptied, so an old name is never shown beside a
        // new address; the branch below does the same for the address.
        LocalHostName[0] = 0;
    } else {
        LocalAddressNumber = 0;
        LocalAddressText[0] = 0;
        CopyText(LocalHostName, host);
    }
    ShowLocalHostFields();
    QueueHostLookup(0, kOwnHostRequester, host, 0, LOOKUP_OWN_HOST);
}

// 001 step 11: the own address, unless the settings keep a known one.
void LearnOwnAddress(ServerMessage *m)
{
    int fromWelcome = OptionSetting(OPT_CONNECT_WITHOUT_LOOKUP);
    int nameAndAddressAnew = OptionSetting(OPT_LOOKUP_LOCAL_EACH_CONNECT);
    int addressAnew = OptionSetting(OPT_LOCAL_LOOKUP);
    // A known address ends the search here unless the first option asks for a new one.
    if (!fromWelcome && LocalAddressNumber) return;
    // A known name is kept and at most looked up again; the welcome text is used only when there
    // is no name or the second option is set.
    if (!nameAndAddressAnew && LocalHostName[0]) {
        if (addressAnew || !LocalAddressNumber) QueueHostLookup(0, kOwnHostRequester, LocalHostName, 0, LOOKUP_OWN_HOST);
        else ShowLocalHostFields();
        return;
    }
    char host[kHostText];
    AddressFromWelcomeText(ReplyWord(m, 3), host, sizeof host);
    if (host[0]) {
        TakeOwnHost(host);
        return;
    }
    // The answer arrives later as its own reply, and HandleOwnAddressReply clears this flag.
    OwnAddressRequest = 1;
    SendSingleLine(kUserhostLineFormat, CurrentNick);
}

// 376/422: puts the notify window on top of the frame without taking the
// focus from the control the user was typing in.
void OpenNotifyWindowKeepingFocus()
{
    // Stays null unless the focus is in the active window's input box or side list; then the
    // notify window is opened and nothing is restored.
    HWND remembered = nullptr;
    if (WindowRecord *active = FindWindowRecord(ActiveChild)) {
        HWND focus = GetFocus();
        if (focus && focus == active->inputBox) remembered = active->inputBox;
        else if (focus && focus == active->sideList) remembered = active->sideList;
    }
    OpenNotifyWindow();
    if (!remembered || !IsWindow(remembered)) return;
    int madeTopmost = 0;
    if (NotifyListWindow && IsWindow(NotifyListWindow)) {
        HMENU menu = GetSystemMenu(NotifyListWindow, FALSE);
        // A window already marked as on top is left alone, since the last step would otherwise
        // take that state away from it.
        if (!(menu && (GetMenuState(menu, IDM_SYS_ON_TOP, MF_BYCOMMAND) & MF_CHECKED))) {
            // Held topmost only while the focus goes back, because activating the other window
            // could cover the notify window.
            SetWindowPos(NotifyListWindow, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            madeTopmost = 1;
        }
    }
    if (AppActiveWindow) {
        SetFocus(remembered);
        HWND parent = GetParent(remembered);
        if (WindowRecord *record = FindWindowRecord(parent)) {
            if (IsMdiChild(parent)) SendMessageA(MdiClient, WM_MDIACTIVATE, (WPARAM)parent, 0);
            if (OptionSetting(OPT_SWITCHBAR_SHOWN)) RedrawSwitchbarButton(record);
        }
    }
    if (madeTopmost && NotifyListWindow && IsWindow(NotifyListWindow))
        SetWindowPos(NotifyListWindow, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// 376/422: the work that runs once per connection.
void RunEndOfMotdWork()
{
    if (OptionSetting(OPT_SEND_USER_MODE_AFTER_MOTD) && ConnectUserMode[0])
        SendSingleLine(kConnectModeFormat, CurrentNick, ConnectUserMode);
    if (OptionSetting(OPT_NOTIFY_ON)) {
        NotifyFirstCheck = 1;
        SendNotifyQuery(1);
        if (OpenNotifyWindowAtConnect) OpenNotifyWindowKeepingFocus();
    }
    if (PendingJoinText[0]) {
        if (LockAllowsChannel(PendingJoinText)) {
            SendSingleLine(kJoinLineFormat, PendingJoinText);
        } else {
            char text[kValueBuffer];
            PrintLine(StatusWindow, LoadResString(MSG_PENDING_JOIN_LOCKED, text), Info2Colour);
        }
        // Cleared whether the join was sent or refused, so it is tried once.
        PendingJoinText[0] = 0;
    }
    // The channels of the command line ("#a,#b" or "#a key"), once.
    if (StartupChannels[0]) {
        char names[kLineBuffer];
        CopyOneLine(names, sizeof names, StartupChannels);
        // Only the names go to the lock test, while the line sent keeps the key: "#a,#b key" is
        // tested as "#a,#b" and sent whole.
        names[strcspn(names, " ")] = 0;
        if (LockAllowsChannel(names)) {
            SendSingleLine(kJoinLineFormat, StartupChannels);
        } else {
            char text[kValueBuffer];
            PrintLine(StatusWindow, LoadResString(MSG_PENDING_JOIN_LOCKED, text), Info2Colour);
        }
        StartupChannels[0] = 0;
    }
    // Posted rather than sent, so the commands run after this handler has returned to the message
    // loop.
    if (MainWindow) PostMessageA(MainWindow, FrameMessage(FM_ON_CONNECT_COMMANDS), 0, 0);
    // From here on another 376 or 422 on this connection skips all of this work.
    EndOfMotdState = 0;
}

// 432/433/437 after the alternative was tried: the nick command in the
// status window's input box, ready to be completed.
void OfferNickCommand()
{
    WindowRecord *status = FindWindowRecord(StatusWindow);
    HWND input = status && status->inputBox ? status->inputBox : GetDlgItem(StatusWindow, IDC_INPUT_BOX);
    if (!input) return;
    char text[32];
    // The trailing blank lets the user type the new nick straight away.
    FormatText(text, sizeof text, "%c%s ", CommandPrefix ? CommandPrefix : '/', kNickCommandWord);
    SetWindowTextA(input, text);
    SendMessageA(input, EM_SETSEL, kCaretAtEnd, kCaretAtEnd);
    SendMessageA(input, EM_SCROLLCARET, 0, 0);
}

} // namespace

char *AddressFromWelcomeText(const char *text, char *out, size_t size)
{
    if (!out || size == 0) return out;
    out[0] = 0;
    const char *at = text ? strchr(text, '@') : nullptr;
    if (!at || !at[1]) return out;
    CopyText(out, size, at + 1);
    out[strcspn(out, " ")] = 0;
    // Drops punctuation behind the last label, so "host.example.org!" loses its '!'. A host
    // without a dot is kept as it stands.
    if (char *dot = strrchr(out, '.')) {
        char *p = dot + 1;
        while (*p && isalnum((unsigned char)*p)) p++;
        *p = 0;
    }
    return out;
}

int ParseDottedAddress(const char *text, unsigned long *number)
{
    if (!text) return 0;
    unsigned long value = 0;
    for (int part = 0; part < 4; part++) {
        if (part > 0 && *text++ != '.') return 0;
        if (!isdigit((unsigned char)*text)) return 0;
        unsigned byte = 0;
        for (int digits = 0; isdigit((unsigned char)*text); digits++, text++) {
            // A fourth digit is refused, so a part never exceeds 999 before the range test below.
            if (digits == 3) return 0;
            byte = byte * 10 + (unsigned)(*text - '0');
        }
        if (byte > 255) return 0;
        value = (value << 8) | byte;
    }
    // Trailing text makes the whole parse fail, and *number is then left untouched.
    if (*text) return 0;
    if (number) *number = value;
    return 1;
}

// Moves the server name from the front to the back: from "- irc.example.org Message of the Day"
// the dash is skipped, "irc.example.org" is split off, and the rest is followed by the name in
// kMotdServerFormat. A single word is returned unchanged; no text gives an empty result.
char *FormatMotdStartText(const ServerMessage *message, char *out, size_t size)
{
    if (!out || size == 0) return out;
    out[0] = 0;
    char joined[kValueBuffer] = "";
    for (int i = 3; ReplyWord(message, i); i++) {
        if (i > 3) AppendText(joined, " ");
        AppendText(joined, ReplyWord(message, i));
    }
    const char *text = joined;
    while (*text == '-') text++;
    while (*text == ' ') text++;
    if (!*text) return out;
    const char *blank = strchr(text, ' ');
    if (!blank) return CopyText(out, size, text);
    char server[kValueBuffer];
    // The size includes the terminator, so a 15-character name needs 16.
    CopyText(server, (size_t)(blank - text) + 1 < sizeof server ? (size_t)(blank - text) + 1 : sizeof server, text);
    const char *rest = blank;
    while (*rest == ' ') rest++;
    if (!*rest) return out;
    char copy[kValueBuffer];
    CopyText(copy, rest);
    // A closing marker right at the end ("... of the Day -") is cut off.
    char *marker = nullptr;
    for (char *p = strstr(copy, kMotdClosingMarker); p; p = strstr(p + 1, kMotdClosingMarker)) marker = p;
    // Only the last marker is considered, and only when at most three characters remain from its
    // start; one in the middle of the text stays.
    if (marker && strlen(marker) <= 3) *marker = 0;
    char tail[kValueBuffer];
    FormatText(tail, sizeof tail, kMotdServerFormat, server);
    AppendText(copy, tail);
    return CopyText(out, size, copy);
}

void HandleWelcomeReply(ServerMessage *m)
{
    ServerRegistered = 1;
    if (MainWindow) KillTimer(MainWindow, TIMER_TRAY_CONNECTING);
    TrayAnimationFrame = 0;
    StartTrayBlink(2);
    for (WindowRecord *r = WindowList; r; r = r->next) {
        if (r->type != WT_CHANNEL) continue;
        ChannelRejoinState(r) = 2; // rejoin due
        ChannelKeepFlag(r) = 0;
        ChannelAddressState(r) = 0;
    }
    if (FavouritesDialog && IsWindow(FavouritesDialog)) {
        EnableWindow(GetDlgItem(FavouritesDialog, IDC_FAVOURITES_JOIN_TYPED), TRUE);
        EnableWindow(GetDlgItem(FavouritesDialog, IDC_FAVOURITES_JOIN_SELECTED), TRUE);
    }
    ListFree(OtherServerAddresses);
    // Reset so that the freed list is not used or freed again.
    OtherServerAddresses = nullptr;
    if (OptionSetting(OPT_IDENT_SERVER_ON) && OptionSetting(OPT_IDENT_UNTIL_REGISTERED)) CloseIdentServer(0);
    ServerRegistering = 0;
    NickPromptFlag = 0;
    // The server's view of the nick wins over the one that was asked for.
    if (const char *nick = ReplyWord(m, 2)) CopyText(CurrentNick, nick);
    if (const char *server = ReplyWord(m, 0)) CopyText(ServerName, server);
    UpdateStatusCaption(1);
    ReplyTarget.separatorBefore = 1;
    // The names of the previous connection must go before UpdateNetworkName works on the new
    // welcome text.
    NetworkName[0] = 0;
    FavouritesNetworkName[0] = 0;
    ChannelListFileName[0] = 0;
    PrefixTables.networkFromAnnouncement = 0;
    if (const char *welcome = ReplyWord(m, 3)) UpdateNetworkName(welcome);
    // A loopback address is forgotten before LearnOwnAddress runs, which would otherwise take it
    // as known and stop.
    if (LocalAddressNumber == kLoopbackAddress || std::strcmp(LocalAddressText, "127.0.0.1") == 0) {
        LocalAddressNumber = 0;
        LocalAddressText[0] = 0;
        LocalHostName[0] = 0;
    }
    LearnOwnAddress(m);
    m->firstPrintIndex = 3;
    ShowNumericReply(m);
}

void HandleOwnAddressReply(ServerMessage *m)
{
    OwnAddressRequest = 0;
    char host[kHostText];
    AddressFromWelcomeText(ReplyWord(m, 3), host, sizeof host);
    if (host[0]) {
        TakeOwnHost(host);
        return;
    }
    // Without a host in the answer the present values are shown unchanged.
    PrintLocalAddress();
    ShowLocalHostFields();
}

void HandleMotdStart(ServerMessage *m)
{
    // Zero stays zero, so a message of the day requested later is not hidden by HandleMotdLine.
    if (EndOfMotdState != 0) EndOfMotdState = 2;
    if (!FireNumericRawEvent(m)) return;
    char text[kValueBuffer];
    FormatMotdStartText(m, text, sizeof text);
    if (!text[0]) return;
    if (HideMotdOption) {
        PrintSeparatorLine(StatusWindow, InfoColour);
        AddWindowLine(ReplyTarget.window, text, NormalColour);
    } else {
        PrintLine(StatusWindow, text, NormalColour);
    }
}

void HandleMotdLine(ServerMessage *m)
{
    if (!FireNumericRawEvent(m)) return;
    if (EndOfMotdState == 2 && HideMotdOption) return;
    ReplyOutputText[0] = 0;
    // With no words left to print, -1 is passed instead of a word index.
    PrintReplyWords(m, m->firstPrintIndex <= m->lastIndex ? m->firstPrintIndex : -1);
}

void HandleMotdEnd(ServerMessage *m)
{
    // For 422 the separator is requested here, as no message of the day came before it.
    if (m->numeric == 422) ReplyTarget.separatorBefore = 1;
    NickPromptFlag = 0;
    ServerRegistering = 0;
    // Runs before the raw event, so an event that suppresses the display cannot hold back the
    // joins and the notify query.
    if (EndOfMotdState != 0) RunEndOfMotdWork();
    if (!FireNumericRawEvent(m)) return;
    ReplyTarget.separatorAfter = 1;
    ReplyOutputText[0] = 0;
    PrintReplyWords(m, m->firstPrintIndex <= m->lastIndex ? m->firstPrintIndex : -1);
}

void HandleNickRefused(ServerMessage *m)
{
    if (const char *word = ReplyWord(m, 3)) ApplyRejoinFailureRule(word);
    // The result is kept rather than acted on at once, because the alternative nick must be tried
    // even when the display is suppressed.
    int proceed = FireNumericRawEvent(m);
    if (ServerRegistering && !NickPromptFlag) {
        // With "ann" and the alternative "ann_", the first refusal makes CurrentNick "ann_" and
        // sends it; a second refusal finds both equal and goes to the prompt branch.
        if (AltNick[0] && CompareListText(CurrentNick, AltNick) != 0) {
            // The first nick was refused: try the alternative once.
            char nick[kHostText], line[kLineBuffer];
            CopyOneLine(nick, sizeof nick, AltNick);
            CopyText(CurrentNick, nick);
            SendServerLine(FormatNickLine(nick, line, sizeof line), 0);
            UpdateStatusCaption(1);
        } else {
            UpdateStatusCaption(0);
            StartRepeatedBeep(OptionSetting(OPT_BEEP_REPEAT_COUNT));
            if (proceed) OfferNickCommand();
            // Further refusals are then only printed, without another beep or prompt, until the
            // welcome or the end of the message of the day clears the flag.
            NickPromptFlag = 1;
        }
    }
    if (!proceed) return;
    PrintOptions.wrapWidth = 0;
    ReplyTarget.separatorBefore = ReplyTarget.separatorAfter = 1;
    ReplyOutputText[0] = 0;
    PrintReplyWords(m, ReplyWord(m, 3) ? 3 : -1);
}
