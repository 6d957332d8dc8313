// Per-window display options and desktop windows (see window_options.h).
#include "frame/window_options.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "chrome/chrome_standins.h"
#include "dcc/dcc_standins.h"
#include "extensions/extensions_standins.h"
#include "foundation/bounded_text.h"
#include "foundation/option_vectors.h"
#include "foundation/program_paths.h"
#include "foundation/settings_schema.h"
#include "foundation/settings_store.h"
#include "foundation/string_list.h"
#include "foundation/text_limits.h"
#include "foundation/text_utils.h"
#include "frame/command_ids.h"
#include "frame/frame_standins.h"
#include "frame/startup.h"
#include "frame/window_create.h"
#include "frame/window_fonts.h"
#include "frame/window_keys.h"
#include "frame/window_list.h"
#include "script/script_standins.h"

// Zeros stand until ReadChannelOptionBlock(nullptr) loads the stored values.
// WriteChannelOptionBlock(nullptr) stores this block even when it is all zeros, unlike a channel's
// own block.
int GlobalChannelOptions[CHANNEL_EVENT_ENTRIES] = {};

// ---- keys ----

char *WindowOptionKey(const WindowRecord *record, char *out, size_t size)
{
    // The buffer is emptied before the other checks, so a null result comes with an empty string.
    // Callers pass the result straight to ReadValue or StoreValue, which treat a null key as
    // nothing to read or write.
    if (!out || size == 0) return nullptr;
    out[0] = 0;
    if (!record) return nullptr;
    const char *fixed = nullptr;
    switch (record->type) {
    case WT_STATUS: fixed = kOptionKeyStatus; break;
    case WT_CHANNEL: return EncodeWindowKey(record->name, out, size);
    case WT_PRIVATE:
        // The single-message window has one key whatever its name currently is, so its settings do
        // not depend on who wrote last.
        if (record->subtype == WS_MESSAGE_WINDOW) {
            fixed = kOptionKeyMessage;
        } else if (record->subtype == WS_CHAT || record->subtype == WS_FILE_SERVER) {
            // For a chat or file server, "Chat bob" is stored under the encoded form of "bob"; a
            // name without a blank is used whole.
            const char *blank = strchr(record->name, ' ');
            return EncodeWindowKey(blank ? blank + 1 : record->name, out, size);
        } else {
            return EncodeWindowKey(record->name, out, size);
        }
        break;
    case WT_TRANSFER: fixed = record->subtype == WS_RECEIVE ? kOptionKeyReceive : kOptionKeySend; break;
    case WT_CHANNEL_LIST: fixed = kOptionKeyChannelList; break;
    case WT_FINGER: fixed = kOptionKeyFinger; break;
    case WT_URL_LIST: fixed = kOptionKeyUrlList; break;
    case WT_NOTIFY_LIST: fixed = kOptionKeyNotifyList; break;
    case WT_LINKS: fixed = kOptionKeyLinks; break;
    default: return nullptr; // custom windows remember nothing
    }
    return CopyText(out, size, fixed);
}

// The name rule of the flag values: the text after the first blank, without
// one leading '='.
static char *NameFlagKey(const char *name, char *out, size_t size)
{
    // The blank is handled before the '=': "Chat bob", "=bob" and "Chat =bob" all end as "bob". A
    // single '=' is dropped, so "==bob" gives "=bob". WindowOptionKey has no such '=' step, so the
    // two keys of one window can differ.
    const char *blank = strchr(name, ' ');
    if (blank) name = blank + 1;
    if (*name == '=') ++name;
    return EncodeWindowKey(name, out, size);
}

// The flag key of a record: the fixed keys of the status and single-message
// windows, else the name rule.
static char *RecordFlagKey(const WindowRecord *r, char *out, size_t size)
{
    if (r->type == WT_STATUS) return CopyText(out, size, kOptionKeyStatus);
    if (r->type == WT_PRIVATE && r->subtype == WS_MESSAGE_WINDOW) return CopyText(out, size, kOptionKeyMessage);
    return NameFlagKey(r->name, out, size);
}

// Tries three sources in order: the record that owns this very string, the status window's name,
// then the plain name rule. Null or empty names give null, which the readers take as no stored
// value.
char *FlagOptionKey(const char *name, char *out, size_t size)
{
    if (!out || size == 0) return nullptr;
    out[0] = 0;
    if (!name || !*name) return nullptr;
    // This compares addresses, not text. Only a caller that passes a record's own name field gets
    // that record's fixed key; a copy of the single-message window's name falls through to the
    // name rule below.
    for (const WindowRecord *r = WindowList; r; r = r->next)
        if (r->name == name) return RecordFlagKey(r, out, size);
    // A copy of the status window's name still reaches the fixed status key, but here the text
    // must match exactly, case included.
    const WindowRecord *status = FindWindowRecord(StatusWindow);
    if (status && strcmp(status->name, name) == 0) return CopyText(out, size, kOptionKeyStatus);
    return NameFlagKey(name, out, size);
}

// ---- stored values ----

static int ReadValue(const char *section, const char *key, char *out, int size)
{
    // Emptying out first gives callers a valid string even when there is no key. They take a
    // result above 0 as "a value is stored".
    out[0] = 0;
    if (!key || !*key) return 0;
    return IniReadString(section, key, nullptr, out, size, SettingsPath);
}

// A missing key, a missing value and a different word all give 0, so an option is on only when its
// word is really stored.
static int StoredIsWord(const char *section, const char *key, const char *word)
{
    char value[kValueBuffer];
    return ReadValue(section, key, value, sizeof value) > 0 && CompareListText(value, word) == 0 ? 1 : 0;
}

// A null value deletes the entry; the setters use this for the default state, so the settings file
// holds just the departures from it. A null or empty key, as custom windows have, writes nothing.
static void StoreValue(const char *section, const char *key, const char *value)
{
    if (key && *key) IniWriteString(section, key, value, SettingsPath);
}

// GetSystemMenu with FALSE returns the window's own menu copy; TRUE would reset it to the standard
// menu and lose added items.
static void CheckSystemItem(HWND window, UINT id, bool checked)
{
    HMENU menu = window ? GetSystemMenu(window, FALSE) : nullptr;
    if (menu) CheckMenuItem(menu, id, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

// GetMenuState returns -1 for an item that does not exist. All bits of that value are set, so
// without the comparison a missing item would count as checked.
static bool SystemItemChecked(HWND window, UINT id)
{
    HMENU menu = window ? GetSystemMenu(window, FALSE) : nullptr;
    if (!menu) return false;
    UINT state = GetMenuState(menu, id, MF_BYCOMMAND);
    return state != (UINT)-1 && (state & MF_CHECKED);
}

// ---- stay on top ----

void ToggleWindowOnTop(HWND window, int flag)
{
    if (!window) return;
    // The main window is handled before the record lookup and keeps its state in the option
    // vectors instead of under a window key. Here -1 is simply non-zero and means on top.
    if (window == MainWindow) {
        SetWindowPos(window, flag ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        CheckSystemItem(window, IDM_SYS_ON_TOP, flag != 0);
        OptionSetting(OPT_ALWAYS_ON_TOP) = flag ? 1 : 0;
        SaveOptionVectors();
        return;
    }
    WindowRecord *r = FindWindowRecord(window);
    if (!r) return;
    // A checked item becomes 1 (take it off the top) and an unchecked one 0 (put it on top), so -1
    // flips the state under the reversed meaning child windows use.
    if (flag == -1) flag = SystemItemChecked(window, IDM_SYS_ON_TOP) ? 1 : 0;
    bool onTop = flag == 0;
    // The zeros for position and size are ignored because of SWP_NOMOVE and SWP_NOSIZE; the call
    // changes just the stacking order and does not activate the window.
    SetWindowPos(window, onTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    CheckSystemItem(window, IDM_SYS_ON_TOP, onTop);
    char key[kWindowKeyBuffer];
    StoreValue(kSectionWindowOnTop, WindowOptionKey(r, key, sizeof key), onTop ? kWordOn : nullptr);
}

// Reads the stored wish and leaves the window where it is. A null record or a custom window has no
// key and gives 0.
int ReadWindowOnTop(WindowRecord *record)
{
    char key[kWindowKeyBuffer];
    return StoredIsWord(kSectionWindowOnTop, WindowOptionKey(record, key, sizeof key), kWordOn);
}

// ---- beep, alert, URL catching ----

static void ToggleFlag(HWND window, unsigned char WindowRecord::*field, UINT item, const char *section)
{
    WindowRecord *r = FindWindowRecord(window);
    if (!r) return;
    unsigned char on = r->*field ? 0 : 1;
    r->*field = on;
    CheckSystemItem(window, item, on != 0);
    char key[kWindowKeyBuffer];
    StoreValue(section, RecordFlagKey(r, key, sizeof key), on ? kWordOn : nullptr);
}

void ToggleWindowBeep(HWND window) { ToggleFlag(window, &WindowRecord::beepFlag, IDM_WIN_BEEP, kSectionWindowBeep); }
void ToggleWindowAlert(HWND window) { ToggleFlag(window, &WindowRecord::alertFlag, IDM_WIN_ALERT, kSectionWindowAlert); }
void ToggleWindowUrlCatch(HWND window)
{
    ToggleFlag(window, &WindowRecord::urlCatch, IDM_WIN_URL_CATCH, kSectionWindowUrlCatch);
}

// Pass the record's own name field, not a copy, when the window exists: FlagOptionKey recognises
// the record by that address.
static int ReadFlag(const char *name, const char *section)
{
    char key[kWindowKeyBuffer];
    return StoredIsWord(section, FlagOptionKey(name, key, sizeof key), kWordOn);
}

int ReadWindowBeep(const char *name) { return ReadFlag(name, kSectionWindowBeep); }
int ReadWindowAlert(const char *name) { return ReadFlag(name, kSectionWindowAlert); }
int ReadWindowUrlCatch(const char *name) { return ReadFlag(name, kSectionWindowUrlCatch); }

// ---- time stamps and line spacing ----

void SetWindowTimestampMode(HWND window, int mode)
{
    WindowRecord *r = FindWindowRecord(window);
    // An unknown window or a mode outside 0 to 2 changes neither the record, the menu nor the
    // file.
    if (!r || mode < 0 || mode > 2) return;
    r->timeStampMode = mode;
    CheckSystemItem(window, IDM_WIN_TIMESTAMP_OFF, mode == 0);
    CheckSystemItem(window, IDM_WIN_TIMESTAMP_ON, mode == 1);
    CheckSystemItem(window, IDM_WIN_TIMESTAMP_GLOBAL, mode == 2);
    // Later window types keep the mode in the record and the menu, but not in the file. The test
    // relies on the status, channel and private types having the lowest numbers.
    if (r->type > WT_PRIVATE) return;
    char key[kWindowKeyBuffer];
    StoreValue(kSectionWindowTimeStamps, WindowOptionKey(r, key, sizeof key),
               mode == 2 ? nullptr : mode == 1 ? kWordOn : kWordOff);
}

int ReadWindowTimestampMode(WindowRecord *record)
{
    if (!record || record->type > WT_PRIVATE) return 0;
    char key[kWindowKeyBuffer], value[kValueBuffer];
    // Both a missing value and an unknown word mean 2, so damaged settings fall back to the global
    // option.
    if (ReadValue(kSectionWindowTimeStamps, WindowOptionKey(record, key, sizeof key), value, sizeof value) <= 0)
        return 2;
    if (CompareListText(value, kWordOn) == 0) return 1;
    if (CompareListText(value, kWordOff) == 0) return 0;
    return 2;
}

void SetWindowLineSpacing(HWND window, int mode)
{
    WindowRecord *r = FindWindowRecord(window);
    if (!r || mode < 0 || mode > 3) return;
    static const UINT items[4] = {IDM_WIN_SPACING_NORMAL, IDM_WIN_SPACING_DOUBLE, IDM_WIN_SPACING_GLOBAL,
                                  IDM_WIN_SPACING_GAP};
    // The array is indexed by mode, so its order must follow the mode numbers: mode 3 checks
    // IDM_WIN_SPACING_GAP and unchecks the other three.
    for (int i = 0; i < 4; ++i) CheckSystemItem(window, items[i], i == mode);
    r->lineSpacing = mode;
    // One digit is enough because mode was limited to 0 to 3 above; mode 3 is stored as "3".
    char key[kWindowKeyBuffer], number[4] = {(char)('0' + mode), 0};
    StoreValue(kSectionWindowLineSpacing, WindowOptionKey(r, key, sizeof key), mode == 2 ? nullptr : number);
    // The font is applied after the record holds the new mode, not before.
    ApplyWindowFont(r);
}

int ReadWindowLineSpacing(WindowRecord *record)
{
    char key[kWindowKeyBuffer], value[kValueBuffer];
    if (ReadValue(kSectionWindowLineSpacing, WindowOptionKey(record, key, sizeof key), value, sizeof value) <= 0)
        return 2;
    char *end;
    long mode = strtol(value, &end, 10);
    // Text without a leading number leaves end at value and gives 2, as does a number out of
    // range: "3" gives 3, "7" and "abc" give 2.
    return end != value && mode >= 0 && mode <= 3 ? (int)mode : 2;
}

// ---- the channel event block ----

int ParseChannelOptionBlock(const char *text, int block[CHANNEL_EVENT_ENTRIES])
{
    // "1,0,2" sets the first three entries and returns 3; the other five keep their values. The
    // loop also stops after eight entries, so longer text cannot write past the block.
    if (!text || !block) return 0;
    const char *p = text;
    int read = 0;
    while (read < CHANNEL_EVENT_ENTRIES && *p) {
        // The separator is skipped without looking at what it is. An empty field makes strtol
        // return 0 and stay in place, so "1,,2" reads as 1, 0, 2. The step cannot pass the end of
        // the text, since the loop condition has just seen a character here.
        if (read > 0) ++p; // exactly one separator character
        char *end;
        block[read++] = (int)strtol(p, &end, 10);
        p = end;
    }
    return read;
}

char *FormatChannelOptionBlock(const int block[CHANNEL_EVENT_ENTRIES], char *out, size_t size)
{
    if (!out || size == 0) return out;
    out[0] = 0;
    for (int i = 0; i < CHANNEL_EVENT_ENTRIES; ++i) {
        // Sixteen bytes hold the longest entry, a comma and "-2147483648", with its terminator.
        char number[16];
        FormatText(number, sizeof number, i ? ",%d" : "%d", block[i]);
        AppendText(out, size, number);
    }
    return out;
}

void ReadChannelOptionBlock(HWND window)
{
    char value[kValueBuffer];
    if (!window) {
        // The global block is cleared first, so entries that a short or missing value does not
        // reach are 0. A channel's block below is not cleared and keeps what the record held.
        for (int &entry : GlobalChannelOptions) entry = 0;
        if (ReadValue(kSectionChannelEvents, kChannelEventsGlobalKey, value, sizeof value) > 0)
            ParseChannelOptionBlock(value, GlobalChannelOptions);
        return;
    }
    WindowRecord *r = FindWindowRecord(window);
    if (!r || r->type != WT_CHANNEL) return;
    char key[kWindowKeyBuffer];
    if (ReadValue(kSectionChannelEvents, WindowOptionKey(r, key, sizeof key), value, sizeof value) > 0)
        ParseChannelOptionBlock(value, r->channelOptions);
}

void WriteChannelOptionBlock(HWND window)
{
    char value[kValueBuffer];
    if (!window) {
        StoreValue(kSectionChannelEvents, kChannelEventsGlobalKey,
                   FormatChannelOptionBlock(GlobalChannelOptions, value, sizeof value));
        return;
    }
    WindowRecord *r = FindWindowRecord(window);
    if (!r || r->type != WT_CHANNEL) return;
    // Eight zeros mean "follow the global block" throughout, which is also what a channel without
    // a stored value gets, so the entry is deleted instead of written.
    bool allZero = true;
    for (int entry : r->channelOptions)
        if (entry) allZero = false;
    char key[kWindowKeyBuffer];
    StoreValue(kSectionChannelEvents, WindowOptionKey(r, key, sizeof key),
               allZero ? nullptr : FormatChannelOptionBlock(r->channelOptions, value, sizeof value));
}

// ---- desktop windows ----

// The window style the creators give a window of the kind.
static DWORD DefaultChildStyle(const WindowRecord *r, bool mdi)
{
    DWORD style = mdi ? (WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_OVERLAPPEDWINDOW)
                      : (WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_OVERLAPPEDWINDOW);
    // Without the thick frame, a transfer window cannot be resized by dragging its border, in
    // either kind.
    if (r->type == WT_TRANSFER) style &= ~WS_THICKFRAME;
    return style;
}

// The in-frame option of a single-instance window's kind; null for the
// others (the single-message window shares its option with every query,
// so moving it changes no default).
static int *InFrameOptionOf(const WindowRecord *r)
{
    // Returns the address of the setting, not its value, so that ToggleDesktopWindow can write the
    // new kind through it.
    switch (r->type) {
    case WT_STATUS: return &OptionSetting(OPT_STATUS_IN_FRAME);
    case WT_CHANNEL_LIST: return &OptionSetting(OPT_CHANNEL_LIST_IN_FRAME);
    case WT_FINGER: return &OptionSetting(OPT_FINGER_IN_FRAME);
    case WT_URL_LIST: return &OptionSetting(OPT_URL_IN_FRAME);
    case WT_NOTIFY_LIST: return &OptionSetting(OPT_NOTIFY_IN_FRAME);
    case WT_LINKS: return &OptionSetting(OPT_LINKS_IN_FRAME);
    default: return nullptr;
    }
}

// Copies the rows of a list box (text or data, item data, selection), its
// top and caret index and its horizontal extent.
static void CopyListRows(HWND from, HWND to)
{
    // Windows without a side list pass null here, and nothing is copied.
    if (!from || !to) return;
    LONG style = GetWindowLongA(from, GWL_STYLE);
    // An owner-drawn list without LBS_HASSTRINGS stores no text: its item data is the row itself,
    // and asking for text would not give a string.
    bool strings = (style & LBS_HASSTRINGS) || !(style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE));
    bool multiple = (style & (LBS_EXTENDEDSEL | LBS_MULTIPLESEL)) != 0;
    SendMessageA(to, WM_SETREDRAW, FALSE, 0);
    SendMessageA(to, LB_RESETCONTENT, 0, 0);
    int count = (int)SendMessageA(from, LB_GETCOUNT, 0, 0);
    char small[kValueBuffer];
    for (int i = 0; i < count; ++i) {
        LRESULT data = SendMessageA(from, LB_GETITEMDATA, i, 0);
        int at;
        if (strings) {
            int length = (int)SendMessageA(from, LB_GETTEXTLEN, i, 0);
            if (length < 0) length = 0;
            char *text = length < (int)sizeof small ? small : (char *)malloc((size_t)length + 1);
            if (!text) continue;
            text[0] = 0;
            SendMessageA(from, LB_GETTEXT, i, (LPARAM)text);
            // LB_INSERTSTRING with -1 appends without sorting, even in a sorted list; LB_ADDSTRING
            // could reorder the rows and break the match with the old indexes used for selection,
            // caret and top row.
            at = (int)SendMessageA(to, LB_INSERTSTRING, (WPARAM)-1, (LPARAM)text);
            if (text != small) free(text);
            if (at >= 0) SendMessageA(to, LB_SETITEMDATA, at, data);
        } else {
            at = (int)SendMessageA(to, LB_INSERTSTRING, (WPARAM)-1, data);
        }
        if (at >= 0 && multiple && SendMessageA(from, LB_GETSEL, i, 0) > 0) SendMessageA(to, LB_SETSEL, TRUE, at);
    }
    // Single-selection lists use LB_SETCURSEL; LB_SETSEL in the loop works just for
    // multiple-selection lists.
    if (!multiple) {
        int selected = (int)SendMessageA(from, LB_GETCURSEL, 0, 0);
        if (selected >= 0) SendMessageA(to, LB_SETCURSEL, selected, 0);
    }
    SendMessageA(to, LB_SETHORIZONTALEXTENT, SendMessageA(from, LB_GETHORIZONTALEXTENT, 0, 0), 0);
    int caret = (int)SendMessageA(from, LB_GETCARETINDEX, 0, 0);
    if (caret >= 0 && caret < count) SendMessageA(to, LB_SETCARETINDEX, caret, FALSE);
    // The top row is set last because setting the caret or the selection can scroll the list.
    SendMessageA(to, LB_SETTOPINDEX, SendMessageA(from, LB_GETTOPINDEX, 0, 0), 0);
    SendMessageA(to, WM_SETREDRAW, TRUE, 0);
}

// Copies the window texts of the transfer controls the two windows share.
static void CopyTransferTexts(HWND from, HWND to)
{
    char text[kValueBuffer];
    for (int id = 101; id <= 121; ++id) {
        HWND a = GetDlgItem(from, id), b = GetDlgItem(to, id);
        if (!a || !b) continue;
        char kind[16] = "";
        GetClassNameA(a, kind, sizeof kind);
        // lstrcmpiA returns non-zero for a difference, so this skips controls that are neither
        // Edit nor Static; those keep the text the creator gave them.
        if (lstrcmpiA(kind, "Edit") && lstrcmpiA(kind, "Static")) continue;
        GetWindowTextA(a, text, sizeof text);
        SetWindowTextA(b, text);
    }
}

// Process-wide handles of this folder that name a window.
static void ReplaceFrameHandles(HWND oldWindow, HWND newWindow)
{
    // Handles that creation already pointed at the new window are left alone; just those still
    // naming the old one change. Running alerts move as well, so they do not keep a handle that is
    // about to be destroyed.
    HWND *handles[] = {&ActiveChild, &FocusEventWindow, &FocusEventPrevious, &EventWindow, &HotSpotWindow,
                       &SelectionWindow, &StatusWindow, &MessageWindow, &ChannelListWindow, &FingerWindow,
                       &UrlListWindow, &NotifyListWindow, &LinksWindow};
    for (HWND *h : handles)
        if (*h == oldWindow) *h = newWindow;
    for (WindowAlert *a = WindowAlertList; a; a = a->next)
        if (a->window == oldWindow) a->window = newWindow;
}

// Builds the second window first, moves its handles and fonts into the existing record, copies the
// contents of the controls, and destroys the old window last. The record therefore survives, and
// pointers to it stay valid. The switchbar option is zero from the creation onwards and must be
// restored on every return after that point.
int ToggleDesktopWindow(HWND window, int mode)
{
    WindowRecord *r = FindWindowRecord(window);
    if (!r || !IsWindow(window) || r->type == WT_CUSTOM) return 0;
    bool isMdi = IsMdiChild(window) != 0;
    // With -1 an MDI child gets target 1 and a desktop window target 0. Any other number besides 0
    // and 1 is refused below.
    int target = mode == -1 ? (isMdi ? 1 : 0) : mode;
    if (target != 0 && target != 1) return 0;
    bool toMdi = target == 0;
    if (toMdi == isMdi || (toMdi && !MdiClient)) return 0;

    // 1. Where the window is, and how.
    RECT place; // x, y, width, height
    GetWindowRectInClient(window, &place);
    // A hidden window counts as minimised, and its size then comes from its normal placement, so
    // it keeps a usable restored size.
    bool minimised = IsIconic(window) || !IsWindowVisible(window);
    bool maximised = !minimised && IsZoomed(window);
    DWORD newStyle = DefaultChildStyle(r, toMdi);
    if (!toMdi && NewShell) {
        // Keep the client size: the frames of the two kinds may differ.
        RECT oldFrame = {0, 0, 0, 0}, newFrame = {0, 0, 0, 0};
        // Adjusting an empty rectangle yields the bare frame. With an old frame of (-4,-23,4,4)
        // and a new one of (-8,-31,8,8), left moves by -4 and top by -8, while the width grows by
        // 8 and the height by 12, so the client area stays in place at the same size.
        AdjustWindowRectEx(&oldFrame, (DWORD)GetWindowLongA(window, GWL_STYLE), FALSE,
                           (DWORD)GetWindowLongA(window, GWL_EXSTYLE));
        AdjustWindowRectEx(&newFrame, newStyle, FALSE, 0);
        place.left += newFrame.left - oldFrame.left;
        place.top += newFrame.top - oldFrame.top;
        place.right += (newFrame.right - newFrame.left) - (oldFrame.right - oldFrame.left);
        place.bottom += (newFrame.bottom - newFrame.top) - (oldFrame.bottom - oldFrame.top);
    }
    // Only the corner needs mapping between screen and MDI client coordinates; width and height
    // are the same in both.
    POINT corner = {place.left, place.top};
    if (toMdi) MapWindowPoints(nullptr, MdiClient, &corner, 1);
    else if (MdiClient) MapWindowPoints(MdiClient, nullptr, &corner, 1);

    // 2. The new window, made by the creators with the switchbar held back.
    int switchbar = OptionSetting(OPT_SWITCHBAR_SHOWN);
    OptionSetting(OPT_SWITCHBAR_SHOWN) = 0;
    // The creators take position, style and kind from this global request. It is reset straight
    // after the call, so that the next ordinary window is not created with these values.
    WindowRecreation.active = 1;
    WindowRecreation.x = corner.x;
    WindowRecreation.y = corner.y;
    WindowRecreation.width = place.right;
    WindowRecreation.height = place.bottom;
    WindowRecreation.style = newStyle | (minimised ? WS_MINIMIZE : 0);
    WindowRecreation.mdi = toMdi ? 1 : 0;
    // Creation may end with the old record gone, as the check below allows for, so the name is
    // passed from a local copy.
    char name[sizeof r->name];
    CopyText(name, r->name);
    HWND created = CreateTypedWindow(name, r->type, r->subtype, 0);
    WindowRecreation = WindowRecreationData{};
    WindowRecord *n = created ? FindWindowRecord(created) : nullptr;
    if (!n || n == r || !IsWindowRecordAlive(r)) {
        // Nothing made (CreateTypedWindow has cleaned up and reported), or
        // the old record went away meanwhile: the new window is not kept.
        OptionSetting(OPT_SWITCHBAR_SHOWN) = switchbar;
        if (n && n != r) {
            // The unwanted record is detached and freed before its window is destroyed, so
            // messages sent during the destruction find no record for that handle.
            n->window = nullptr;
            FreeWindowRecord(n);
            if (IsWindow(created)) {
                if (IsMdiChild(created)) SendMessageA(MdiClient, WM_MDIDESTROY, (WPARAM)created, 0);
                else DestroyWindow(created);
            }
        }
        return 0;
    }

    // 3. The old record takes over the new window.
    HWND oldInput = r->inputBox, oldList = r->sideList;
    // The old input box gets its original procedure back while the record still holds it;
    // inputBoxProc is overwritten below with the one belonging to the new box.
    if (oldInput && r->inputBoxProc) SetWindowLongPtrA(oldInput, GWLP_WNDPROC, (LONG_PTR)r->inputBoxProc);
    r->window = created;
    HFONT oldFont = r->font; // still the old controls' font until they go
    r->font = n->font;
    CopyText(r->fontFace, n->fontFace);
    r->fontSize = n->fontSize;
    r->fontWeight = n->fontWeight;
    r->charSet = n->charSet;
    r->charUnit = n->charUnit;
    r->lineHeight = n->lineHeight;
    r->inputBox = n->inputBox;
    r->inputBoxProc = n->inputBoxProc;
    r->sideList = n->sideList;
    r->scrollBar = n->scrollBar;
    r->inputBorderWidth = n->inputBorderWidth;
    r->inputBorderHeight = n->inputBorderHeight;
    r->richEditInput = n->richEditInput;
    r->borderedInput = n->borderedInput;
    r->sideListWidth = n->sideListWidth;
    // The lines move to the surviving record and are added to its count, for instance 100 and 5
    // give 105. Clearing n->lineList keeps FreeWindowRecord from freeing lines that r now owns.
    if (n->lineList) { // lines a new query took over from the single-message window
        r->lineList = ListSplice(r->lineList, nullptr, n->lineList);
        r->lineCount += n->lineCount;
        n->lineList = nullptr;
    }
    // FreeWindowRecord releases what a record owns, so the handles passed to r are cleared first.
    // Leaving n->font set would delete the font that r and the new controls use.
    n->window = nullptr;
    n->font = nullptr;
    n->inputBox = n->sideList = n->scrollBar = nullptr;
    n->inputBoxProc = nullptr;
    n->type = 255;
    FreeWindowRecord(n);
    char title[kValueBuffer];
    GetWindowTextA(window, title, sizeof title);
    SetWindowTextA(created, title);

    // 4. Single-instance windows and transfer windows.
    ReplaceFrameHandles(window, created);
    // Moving a single-instance window also changes the in-frame option of its kind, so the setting
    // agrees with where the window now is.
    if (int *inFrame = InFrameOptionOf(r)) *inFrame = toMdi ? 1 : 0;
    if (r->type == WT_TRANSFER) CopyTransferTexts(window, created);

    // 5. Input box and side list.
    if (oldInput && r->inputBox) {
        int length = GetWindowTextLengthA(oldInput);
        // The count given to GetWindowTextA includes the terminator, hence length + 1. If the
        // allocation fails, the text is not carried over but the move goes on.
        char *text = (char *)malloc((size_t)length + 2);
        if (text) {
            GetWindowTextA(oldInput, text, length + 1);
            SetWindowTextA(r->inputBox, text);
            free(text);
        }
        DWORD start = 0, end = 0;
        // EM_GETSEL is given pointers because its return value holds just 16 bits for each
        // position. The selection is set after the text, since setting the text resets it.
        SendMessageA(oldInput, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
        SendMessageA(r->inputBox, EM_SETSEL, start, end);
        SendMessageA(r->inputBox, EM_SCROLLCARET, 0, 0);
    }
    CopyListRows(oldList, r->sideList);

    // 6. Every other record that names the window.
    ReplaceDccWindowHandle(window, created);
    ReplaceScriptWindowHandle(window, created);

    // 7. The old window goes; the new one is laid out and shown.
    if (isMdi) SendMessageA(MdiClient, WM_MDIDESTROY, (WPARAM)window, 0);
    else DestroyWindow(window);
    // The font may be deleted only now, when the old controls that used it are gone, and not if
    // the record still uses the same handle.
    if (oldFont && oldFont != r->font) DeleteObject(oldFont);
    // Destroying a window sends messages that can run other code, so the record is checked again
    // before use. The result is still 1, because the move itself has taken place.
    if (!IsWindowRecordAlive(r) || r->window != created) {
        OptionSetting(OPT_SWITCHBAR_SHOWN) = switchbar;
        return 1;
    }
    // The order matters: the controls are placed first, the text area is then recomputed from
    // them, and the scroll range follows from that area.
    LayoutWindowControls(created, 99);
    GetWindowClientRect(created, nullptr, 1);
    // A view at the end, such as position 40 of 40, stays at the end even if the new size changes
    // the last position; one at 25 of 40 keeps its place.
    UpdateWindowScrollBar(r, r->scrollPosition == r->lastScrollPosition ? 1 : 0);
    InvalidateRect(created, nullptr, TRUE);
    UpdateWindow(created);
    OptionSetting(OPT_SWITCHBAR_SHOWN) = switchbar;
    if (switchbar) {
        LayoutSwitchbar();
        RedrawSwitchbarButton(nullptr);
    }
    // The frame is raised before the new desktop window is shown and activated, so that the window
    // ends up in front of it.
    if (!toMdi && MainWindow) BringWindowToTop(MainWindow);
    if (r->visibleFlag) {
        if (minimised) {
            ShowWindow(created, SW_SHOWMINNOACTIVE);
        } else {
            ShowWindow(created, maximised ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
            ActivateChildWindow(created);
        }
    }
    if (r->type == WT_TRANSFER) ScrollTransferStatus(created);
    return 1;
}

// ---- list extents ----

// The item's text: the text a channel-list item points at, else the list's
// own text (into buffer, or a heap copy the caller frees when *owned).
static char *ListItemText(HWND control, bool combo, bool channelList, int index, char *buffer, size_t size,
                          bool *owned)
{
    *owned = false;
    if (channelList) {
        // A channel-list item's data is a pointer to its text. The text is copied because the
        // caller strips and cuts it in place, which would otherwise alter the list's own data.
        // Null and -1, the list's error value, give no text.
        const char *text = (const char *)SendMessageA(control, combo ? CB_GETITEMDATA : LB_GETITEMDATA, index, 0);
        if (!text || text == (const char *)(LONG_PTR)-1) return nullptr;
        size_t n = strlen(text);
        char *copy = n < size ? buffer : (char *)malloc(n + 1);
        if (!copy) return nullptr;
        memcpy(copy, text, n + 1);
        *owned = copy != buffer;
        return copy;
    }
    int length = (int)SendMessageA(control, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, index, 0);
    if (length < 0) return nullptr;
    // The strict comparison leaves room for the terminator; a text as long as the buffer goes to
    // the heap, and *owned then tells the caller to free it.
    char *text = (size_t)length < size ? buffer : (char *)malloc((size_t)length + 1);
    if (!text) return nullptr;
    *owned = text != buffer;
    text[0] = 0;
    SendMessageA(control, combo ? CB_GETLBTEXT : LB_GETTEXT, index, (LPARAM)text);
    text[length] = 0;
    return text;
}

static int MeasureItem(HDC dc, const WindowRecord *r, const char *text)
{
    int length = (int)strlen(text);
    bool tabbed = r && r->type == WT_CUSTOM && r->tabStops[0] > 0 && r->sideListChars > 0;
    SIZE size;
    if (!tabbed) {
        int width = 0;
        if (length > 0 && GetTextExtentPoint32A(dc, text, length, &size)) width = size.cx;
        // Each capital from A to Z adds one pixel: a text measured at 40 pixels with two capitals
        // counts as 42. Tabbed rows get no such addition.
        for (const char *p = text; *p; ++p)
            if (*p >= 'A' && *p <= 'Z') ++width;
        return width;
    }
    // Each field is measured from its own column start, and the furthest right edge wins, so a
    // long early field can outweigh the last one.
    int widest = 0, field = 0, offset = 0;
    const char *start = text;
    for (;;) {
        const char *tab = strchr(start, '\t');
        int n = tab ? (int)(tab - start) : (int)strlen(start);
        int width = 0;
        if (n > 0 && GetTextExtentPoint32A(dc, start, n, &size)) width = size.cx;
        if (offset + width > widest) widest = offset + width;
        if (!tab || ++field >= 50) break;
        // The first tab leads to tabStops[0]. With a charUnit of 6 and a stop of 8 the next field
        // starts at 50, and 30 pixels of text there end at 80. The limit of 50 fields keeps the
        // index at 48 or below.
        offset = r->charUnit * r->tabStops[field - 1] + 2;
        start = tab + 1;
    }
    return widest;
}

LRESULT FitListHorizontalExtent(HWND window, int controlId, const char *cut, int kind)
{
    HWND control = window ? GetDlgItem(window, controlId) : nullptr;
    if (!control) return 0;
    char className[32] = "";
    GetClassNameA(control, className, sizeof className);
    bool combo = lstrcmpiA(className, "ComboBox") == 0;
    if (!combo && lstrcmpiA(className, "ListBox") != 0) return 0;
    WindowRecord *r = FindWindowRecord(window);
    // Without a record font the control's own font is used; measuring with another font would give
    // a wrong extent.
    HFONT font = r && r->font ? r->font : (HFONT)SendMessageA(control, WM_GETFONT, 0, 0);
    HDC dc = GetDC(control);
    if (!dc) return 0;
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    bool channelList = r && r->type == WT_CHANNEL_LIST;
    int count = (int)SendMessageA(control, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
    int widest = 0;
    char buffer[kValueBuffer];
    for (int i = 0; i < count; ++i) {
        bool owned;
        char *text = ListItemText(control, combo, channelList, i, buffer, sizeof buffer, &owned);
        if (!text) continue;
        // Codes are removed before the search for cut, so the cut text is found even where codes
        // interrupted it, and the codes add no width.
        if (kind == 6) StripControlCodes(text, 15);
        if (cut && *cut) {
            char *at = strstr(text, cut);
            if (at) *at = 0;
        }
        int width = MeasureItem(dc, r, text);
        if (width > widest) widest = width;
        if (owned) free(text);
    }
    // Room for a square of one and a half character units, at least 8 pixels: a charUnit of 6 adds
    // 9, one of 4 gives 6 and is raised to 8.
    if (widest > 0 && r && r->type == WT_NOTIFY_LIST && OptionSetting(OPT_NOTIFY_SHOW_OFFLINE)) {
        int square = r->charUnit * 3 / 2;
        widest += square < 8 ? 8 : square;
    }
    TEXTMETRICA metrics = {};
    // The metrics must be read while the list's font is still selected, because the margin is
    // counted in its character widths. The old font goes back before the device context is
    // released.
    GetTextMetricsA(dc, &metrics);
    if (oldFont) SelectObject(dc, oldFont);
    ReleaseDC(control, dc);
    // With a widest item of 200 and a maximum character width of 12, kind 0 gives 320, kind 2
    // gives 296, kind 1 gives 224 and kind 6 stays at 200. An empty list gets 0.
    int factor = kind == 0 ? 10 : kind == 2 ? 8 : (kind == 1 || (kind >= 3 && kind <= 5)) ? 2 : 0;
    int extent = widest > 0 ? widest + factor * metrics.tmMaxCharWidth : 0;
    // The record keeps the widest item without the margin, so this differs from the extent sent to
    // the control.
    if (r) r->listExtent = widest;
    return SendMessageA(control, combo ? CB_SETHORIZONTALEXTENT : LB_SETHORIZONTALEXTENT, extent, 0);
}
