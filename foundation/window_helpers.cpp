// Help, the main title, the status caption, list-box helpers, the edit class
// test, the Windows version name and the own-address guard (see
// window_helpers.h). Dialog placement is dialog_position.cpp, the exit
// question exit_confirm.cpp.
#include "foundation/window_helpers.h"

#include <cstring>
#include <string>

#include "chrome/chrome_standins.h"
#include "foundation/bounded_text.h"
#include "foundation/general_settings.h"
#include "foundation/option_vectors.h"
#include "foundation/program_paths.h"
#include "foundation/program_version.h"
#include "foundation/resource_strings.h"
#include "foundation/settings_schema.h"
#include "foundation/text_limits.h"
#include "foundation/text_utils.h"
#include "frame/colours.h"
#include "frame/frame_standins.h"
#include "frame/startup.h"
#include "frame/window_list.h"
#include "irc/irc_standins.h"

namespace {
// Builds captions, drives list boxes through window messages, and answers small questions about
// edit classes, the Windows version and the own address. The captions are composed from shared
// program state (title text, nick, network, server, options) at each call, so a caller changes
// that state first and then asks for the update. Missing main or status windows are tolerated by
// the two caption functions.
constexpr char kTitleFormat[] = "%s - %s";           // program title, title text
constexpr char kCaptionPrefix[] = "Status: ";
constexpr char kCaptionNotConnected[] = "Status: not connected";
constexpr char kCaptionNetworkFormat[] = " [%s]";     // network name
constexpr char kCaptionServerFormat[] = " %s %s (%u)"; // message 607, host, port
// The minutes are padded to two digits: 1 hour and 5 minutes show as [1:05].
constexpr char kCaptionOnlineFormat[] = " [%d:%02d]"; // online hours, minutes
constexpr char kPlainEditClass[] = "Edit";
constexpr char kRichEditClass[] = "RichEdit"; // the class of the rich-edit library (riched32)
}

void ShowHelpTopic(int context)
{
    char path[kPathBuffer];
    FormatText(path, sizeof path, "%s%s", ProgramFolder, kHelpFileName);
    if (context) WinHelpA(MainWindow, path, HELP_CONTEXT, (ULONG_PTR)context);
    else WinHelpA(MainWindow, path, HELP_PARTIALKEY, (ULONG_PTR) "");
}

void UpdateMainTitle(char *title, char *scratch)
{
    char text[kLineBuffer];
    if (TitleText[0]) {
        FormatText(text, sizeof text, kTitleFormat, PROGRAM_TITLE, TitleText);
        // Stripping runs on the finished title, before it is copied out or compared, so codes in
        // the title text cannot make an unchanged caption look different.
        StripControlCodes(text, kStripAllCodes);
    } else {
        CopyText(text, PROGRAM_TITLE);
    }
    // The copy comes before the window test, so a caller gets the title even while there is no
    // main window. The size is assumed, not passed: the buffer must hold kLineBuffer bytes.
    if (title) CopyText(title, kLineBuffer, text);
    if (!MainWindow) return;
    char current[kLineBuffer] = "";
    GetWindowTextA(MainWindow, current, sizeof current);
    // Both buffers hold at most kMaxNodeText characters, so this compares all that was read. Equal
    // texts skip the caption and the tray call.
    if (std::strncmp(current, text, kMaxNodeText) == 0) return;
    SetWindowTextA(MainWindow, text);
    TrayIconCommand(7);
}

void UpdateStatusCaption(int showNick)
{
    std::string caption;
    if (RequireServerConnection(2)) {
        char part[kValueBuffer];
        caption = kCaptionPrefix;
        caption += showNick ? CurrentNick : LoadResString(MSG_CAPTION_NO_NICK, part);
        if (NetworkName[0]) caption += FormatText(part, sizeof part, kCaptionNetworkFormat, NetworkName);
        if (OwnAwayFlag) caption += std::string(" ") + LoadResString(MSG_CAPTION_AWAY, part);
        if (TargetHost[0]) {
            // The message needs its own buffer because part is the output of the same FormatText
            // call that reads it.
            char on[kValueBuffer];
            caption += FormatText(part, sizeof part, kCaptionServerFormat, LoadResString(MSG_CAPTION_ON_SERVER, on),
                                  TargetHost, (unsigned)ServerPort);
        }
        if (OptionSetting(OPT_ONLINE_TIMER_SHOWN))
            caption += FormatText(part, sizeof part, kCaptionOnlineFormat, OptionSetting(OPT_ONLINE_HOURS),
                                  OptionSetting(OPT_ONLINE_MINUTES));
    } else {
        caption = kCaptionNotConnected;
    }
    if (StatusWindow) SetWindowTextA(StatusWindow, caption.c_str());
}

int ListBoxSelect(HWND dialog, int id, int index, int select, int clearFirst)
{
    HWND list = GetDlgItem(dialog, id);
    // Index -1 addresses all items in LB_SETSEL. This must come before the selection below, or it
    // would undo it.
    if (clearFirst) SendMessageA(list, LB_SETSEL, FALSE, (LPARAM)-1);
    SendMessageA(list, LB_SETSEL, select ? TRUE : FALSE, (LPARAM)index);
    // An index of -1 selects the whole list above and names no single item, so the caret stays
    // where it is, as it does for an index past the end.
    if (select && index >= 0 && index < (int)SendMessageA(list, LB_GETCOUNT, 0, 0))
        SendMessageA(list, LB_SETCARETINDEX, (WPARAM)index, 0);
    return index;
}

int ListBoxFindText(HWND dialog, int id, const char *text, const char *delimiters)
{
    HWND list = GetDlgItem(dialog, id);
    if (!list || !text) return -1;
    int count = (int)SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
        LRESULT length = SendMessageA(list, LB_GETTEXTLEN, (WPARAM)i, 0);
        if (length == LB_ERR) return -1;
        // LB_GETTEXTLEN leaves out the terminator, which LB_GETTEXT writes too, hence one byte
        // more.
        std::string item((size_t)length + 1, '\0');
        if (SendMessageA(list, LB_GETTEXT, (WPARAM)i, (LPARAM)&item[0]) == LB_ERR) return -1;
        // The reported length may exceed the real text, so the string is cut at its terminator;
        // leftover zero bytes would otherwise count in its size.
        item.resize(std::strlen(item.c_str()));
        if (delimiters) {
            // With a blank as delimiter, "abc def" is compared as "abc". An item that begins with
            // a delimiter becomes empty and equals only an empty text.
            size_t cut = item.find_first_of(delimiters);
            if (cut != std::string::npos) item.resize(cut);
        }
        if (lstrcmpiA(item.c_str(), text) == 0) return i;
    }
    return -1;
}

int GetEditClassKind(const char *className)
{
    if (!className) return 0;
    if (lstrcmpiA(className, kPlainEditClass) == 0) return 1;
    // The rich class counts only while RichEditLibrary is set; otherwise its name falls through to
    // 0 like any unknown class.
    if (RichEditLibrary && lstrcmpiA(className, kRichEditClass) == 0) return 2;
    return 0;
}

char *GetOsVersionText(char *out, size_t size)
{
    OSVERSIONINFOA info = {};
    // GetVersionExA fails unless the structure's size is filled in first.
    info.dwOSVersionInfoSize = sizeof info;
    const char *name;
    if (!GetVersionExA(&info)) {
        name = NewShell ? "95" : "3.1";
    } else if (info.dwPlatformId == VER_PLATFORM_WIN32s) {
        name = "3.1";
    } else if (info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS) {
        // Minor version 0 gives "95", 10 gives "98" and 90 gives "ME".
        name = info.dwMinorVersion == 0 ? "95" : info.dwMinorVersion < 90 ? "98" : "ME";
    } else if (info.dwMajorVersion < 5) {
        name = "NT";
    } else {
        name = info.dwMinorVersion == 0 ? "2K" : "XP";
    }
    return CopyText(out, size, name);
}

int RequireLocalAddress(int kind)
{
    if (LocalAddressNumber) return 1;
    // An unknown kind is refused without a notice, even while a lookup is running.
    if (kind < 0 || kind > 2) return 0;
    // A running lookup takes precedence over the kind, so all three kinds then print the same
    // notice.
    int message = LocalLookupFlag ? MSG_LOCAL_LOOKUP_RUNNING
                  : kind == 0     ? MSG_NO_LOCAL_ADDRESS
                  : kind == 1     ? MSG_NO_LOCAL_ADDRESS_SEND
                                  : MSG_NO_LOCAL_ADDRESS_CHAT;
    char text[kValueBuffer];
    PrintLine(StatusWindow, LoadResString(message, text), NoticeColour);
    return 0;
}
