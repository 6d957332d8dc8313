// The child window procedure and the child window classes (see
// child_window.h).
#include "frame/child_window.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "chrome/chrome_standins.h"
#include "dcc/dcc_standins.h"
#include "dialogs/dialogs_standins.h"
#include "extensions/extensions_standins.h"
#include "foundation/bounded_text.h"
#include "foundation/control_ids.h"
#include "foundation/error_sound.h"
#include "foundation/option_vectors.h"
#include "foundation/resource_ids.h"
#include "foundation/string_list.h"
#include "foundation/text_limits.h"
#include "foundation/text_utils.h"
#include "foundation/window_helpers.h"
#include "frame/child_messages.h"
#include "frame/colours.h"
#include "frame/command_ids.h"
#include "frame/external_interface.h"
#include "frame/frame_standins.h"
#include "frame/frame_window.h"
#include "frame/input_history.h"
#include "frame/input_line.h"
#include "frame/startup.h"
#include "frame/text_painting.h"
#include "frame/timer_ids.h"
#include "frame/window_create.h"
#include "frame/window_list.h"
#include "frame/window_system_menu.h"
#include "irc/irc_standins.h"
#include "script/event_ids.h"
#include "script/script_standins.h"

// Registers the child window classes and answers the messages of the windows made from them.
// ChildWindowProc finds the WindowRecord of the window and passes messages to the handlers above
// it; what they leave open goes to DefMDIChildProcA. The side-list handlers measure, compare, draw
// and search owner-drawn items, and have to agree on the TAB-separated item layout and on item
// data being a text pointer for the channel list. Key and scroll handlers turn messages into calls
// on the input line, the text buffer or script events. The globals here carry state between
// messages or into a running event.
int SwitchbarRedrawCounter = 0;
// Nonzero while OnInputKey runs the find dialog. A modal dialog keeps dispatching messages, so a
// second 'F' could otherwise open another one.
int FindDialogGuard = 0;
// Filled by OnKeyEvent just before it fires a key event and zeroed right after, so they mean
// something only while that event runs.
int KeyEventKey = 0, KeyEventChar = 0, KeyEventRepeat = 0;

static HBITMAP NotifyGlyphs = nullptr; // bitmap 32, loaded on first use

// ---- classes ----

struct ChildClass {
    int number;
    const char *name;
    int icon;
};
// Number, name and icon of a class are kept together here. FindChildClass returns the first row
// with a number, so numbers must be unique; a new class needs just a new row to be registered with
// the others.
static const ChildClass kChildClasses[] = {
    {CLASS_STATUS, "IrcStatus", IDI_STATUS},
    {CLASS_CHANNEL, "IrcChannel", IDI_CHANNEL},
    {CLASS_QUERY, "IrcQuery", IDI_QUERY},
    {CLASS_CHANNEL_LIST, "IrcChannelList", IDI_CHANNEL_LIST},
    {CLASS_CHAT, "IrcChat", IDI_DCC_CHAT},
    {CLASS_FILE_SERVER, "IrcFileServer", IDI_FILE_SERVER},
    {CLASS_FINGER, "IrcFinger", IDI_FINGER},
    {CLASS_URL_LIST, "IrcUrlList", IDI_URL_LIST},
    {CLASS_NOTIFY_LIST, "IrcNotifyList", IDI_NOTIFY_LIST},
    {CLASS_LINKS, "IrcLinks", IDI_LINKS},
    {CLASS_CUSTOM, "IrcCustom", IDI_CUSTOM},
    {CLASS_SEND, "IrcSend", IDI_DCC_SEND},
    {CLASS_RECEIVE, "IrcReceive", IDI_DCC_RECEIVE},
};

static const ChildClass *FindChildClass(int number)
{
    for (const ChildClass &c : kChildClasses)
        if (c.number == number) return &c;
    return nullptr;
}

const char *ChildClassName(int classNumber)
{
    const ChildClass *c = FindChildClass(classNumber);
    return c ? c->name : nullptr;
}

// Returns 2 for a number that is not in the table, 1 on success and 0 when Windows refuses, which
// it also does when the class name is already registered for this instance.
int RegisterChildWindowClass(int classNumber)
{
    const ChildClass *c = FindChildClass(classNumber);
    if (!c) return 2;
    HINSTANCE instance = AppInstance ? AppInstance : GetModuleHandleA(nullptr);
    WNDCLASSA wc = {};
    // CS_OWNDC gives each window a device context of its own, and without CS_DBLCLKS no
    // WM_LBUTTONDBLCLK would arrive. The background brush stays null, so WM_ERASEBKGND has to do
    // the filling.
    wc.style = CS_OWNDC | CS_BYTEALIGNCLIENT | CS_BYTEALIGNWINDOW | CS_DBLCLKS;
    wc.lpfnWndProc = ChildWindowProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(c->icon));
    wc.hCursor = LoadCursorA(nullptr, (LPCSTR)IDC_ARROW);
    wc.lpszClassName = c->name;
    return RegisterClassA(&wc) ? 1 : 0;
}

int RegisterChildWindowClasses()
{
    int ok = 1;
    // Goes on after a failure so that the remaining classes still get registered; one failure is
    // enough to make the result 0.
    for (const ChildClass &c : kChildClasses)
        if (RegisterChildWindowClass(c.number) != 1) ok = 0;
    return ok;
}

// ---- pure helpers ----

// The users of a channel-list item: the number after its first TAB, 1 when
// there is no TAB or nothing after it.
static long ItemUsers(const char *item)
{
    const char *tab = strchr(item, '\t');
    if (!tab || !tab[1]) return 1;
    // strtol stops at the next TAB: an item of "#x", TAB, "25", TAB, "hello" gives 25.
    return strtol(tab + 1, nullptr, 10);
}

// The topic of a channel-list item without control codes and leading blanks,
// into out; false when it has none.
static bool ItemTopic(const char *item, char *out, size_t size)
{
    out[0] = 0;
    const char *tab = strchr(item, '\t');
    // The topic starts after the second TAB, the user count lying between the first and the
    // second.
    if (tab) tab = strchr(tab + 1, '\t');
    if (!tab) return false;
    char copy[kValueBuffer];
    CopyText(copy, tab + 1);
    // Codes go before blanks, since a control code in front of the blanks would stop the loop that
    // skips them.
    StripControlCodes(copy, 15);
    const char *p = copy;
    while (*p == ' ') ++p;
    CopyText(out, size, p);
    return out[0] != 0;
}

// Reduces a comparison to the -1, 0 or 1 that WM_COMPAREITEM has to answer.
static int Sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

// Mode 1 puts more users first: 5 against 12 gives 1, so the second item leads, and equal counts
// go on to the whole text. Mode 2 compares topics, with topicless items after the others; two
// items without a topic are compared by whole text, but two equal topics give 0 at once. Other
// modes compare whole text. Null items count as empty.
int CompareChannelListItems(const char *a, const char *b, int sortMode)
{
    if (!a) a = "";
    if (!b) b = "";
    if (sortMode == 1) {
        long ua = ItemUsers(a), ub = ItemUsers(b);
        if (ua > ub) return -1;
        if (ua < ub) return 1;
    } else if (sortMode == 2) {
        char ta[kValueBuffer], tb[kValueBuffer];
        bool ha = ItemTopic(a, ta, sizeof ta), hb = ItemTopic(b, tb, sizeof tb);
        if (ha && hb) return Sign(CompareListText(ta, tb));
        if (ha) return -1;
        if (hb) return 1;
    }
    return Sign(CompareListText(a, b));
}

// Finds the next item that starts with the typed letter, ignoring case. The result -2 tells the
// list box that nothing more is to be done, which suits both a key that is no letter and a search
// without a match.
int TypeAheadIndex(const char *const *items, int count, int caret, char key, int channelList)
{
    int k = tolower((unsigned char)key);
    if (k < 'a' || k > 'z' || count <= 0) return -2;
    if (caret < 0 || caret >= count) caret = count - 1;
    // Starts behind the caret and wraps round to it: with 5 items and the caret on 3 the order is
    // 4, 0, 1, 2. The caret item is not tested, so repeating a letter moves on to the next match.
    for (int i = (caret + 1) % count; i != caret; i = (i + 1) % count) {
        const char *t = items[i];
        if (!t) continue;
        if (channelList) {
            while (*t == ' ') ++t;
            // An item of blanks alone must be skipped before the prefix is stepped over, or the
            // pointer would run past the terminator.
            if (!*t) continue;
            ++t; // the channel prefix
        }
        if (*t && tolower((unsigned char)*t) == k) return i;
    }
    return -2;
}

// ---- side lists ----

static bool IsListWindowType(int type)
{
    // WT_CUSTOM is missing on purpose of the callers: custom lists get no extra spacing in
    // OnMeasureItem, and OnEraseBackground tests for them separately.
    return type == WT_CHANNEL_LIST || type == WT_URL_LIST || type == WT_NOTIFY_LIST || type == WT_LINKS;
}

static int GlobalSpacing() { return OptionSetting(OPT_LINE_SPACING); }
static bool DoubleSpacing(const WindowRecord *r)
{
    // A window value of 2 means that the global option decides. The two scales differ: gap spacing
    // is 3 in the window but 2 in the option.
    return r->lineSpacing == 1 || (r->lineSpacing == 2 && GlobalSpacing() == 1);
}
static bool GapSpacing(const WindowRecord *r)
{
    return r->lineSpacing == 3 || (r->lineSpacing == 2 && GlobalSpacing() == 2);
}

// A line height of 16 gives rows of 15, in the list windows 30 with double spacing and 20 with gap
// spacing.
static LRESULT OnMeasureItem(WindowRecord *r, MEASUREITEMSTRUCT *m)
{
    if (!m) return 0;
    int lh = r->lineHeight;
    int h = lh - 1;
    if (IsListWindowType(r->type)) {
        if (DoubleSpacing(r)) h += lh - 1;
        else if (GapSpacing(r)) h += lh / 3;
    }
    // A line height of 0 or 1 would give a height of 0 or less, so the row gets at least 1 pixel.
    m->itemHeight = h > 0 ? h : 1;
    return 1;
}

// The text of a side-list item: the item data for the channel list, the
// list's item text for the others.
static void ItemText(const WindowRecord *r, const DRAWITEMSTRUCT *d, char *out, size_t size)
{
    out[0] = 0;
    // Channel-list items carry a pointer to their text as item data, the same pointer that
    // WM_COMPAREITEM compares and OnCharToItem searches.
    if (r->type == WT_CHANNEL_LIST) {
        CopyText(out, size, (const char *)d->itemData);
        return;
    }
    LRESULT n = SendMessageA(d->hwndItem, LB_GETTEXTLEN, d->itemID, 0);
    if (n == LB_ERR || n < 0) return;
    // LB_GETTEXT takes no buffer size, so the length is asked for first. Text that does not fit
    // goes through a heap buffer, and CopyText cuts it to size.
    if ((size_t)n < size) {
        SendMessageA(d->hwndItem, LB_GETTEXT, d->itemID, (LPARAM)out);
    } else {
        char *big = (char *)malloc((size_t)n + 1);
        if (!big) return;
        SendMessageA(d->hwndItem, LB_GETTEXT, d->itemID, (LPARAM)big);
        CopyText(out, size, big);
        free(big);
    }
}

// Fills rc with the current background colour and draws the text in the same call, clipped to rc.
// The colours must already be selected into dc, as OnDrawItem does; a negative length means the
// whole string.
static void DrawPlain(HDC dc, int x, const RECT &rc, const char *text, int length = -1)
{
    if (length < 0) length = (int)strlen(text);
    ExtTextOutA(dc, x, rc.top, ETO_OPAQUE | ETO_CLIPPED, &rc, text, (UINT)length, nullptr);
}

static void FillRow(HDC dc, const RECT &rc)
{
    // With no characters to draw, ETO_OPAQUE just paints the rectangle in the current background
    // colour, which saves making a brush.
    ExtTextOutA(dc, rc.left, rc.top, ETO_OPAQUE, &rc, "", 0, nullptr);
}

static void DrawFormatted(HDC dc, const WindowRecord *r, const char *text, RECT rc, int colour, bool selected)
{
    DrawFormattedText(dc, text, &rc, colour, ListBackColour, r->fontFace, r->fontSize, r->fontWeight, r->charSet,
                      selected ? 1 : 0, 1, 0, 0, 0);
}

// The notify entry of a nick: the first matching entry that is online, else
// the last matching one.
static NotifyEntry *FindNotifyEntryForRow(const char *nick)
{
    NotifyEntry *last = nullptr;
    for (NotifyEntry *e = NotifyList; e; e = e->next) {
        char part[sizeof e->name];
        CopyText(part, e->name);
        // The name is cut at '!' in a copy, so that an entry such as nick!user@host matches on its
        // nick while the list entry stays whole.
        if (char *bang = strchr(part, '!')) *bang = 0;
        if (CompareListText(part, nick) != 0) continue;
        if (e->online) return e;
        last = e;
    }
    return last;
}

// Splits the item at its first blank into nick and remaining text. From left to right come an
// optional square for the online glyph, the nick and the second column. With charUnit 8 the square
// is 12 wide, and with listExtent 60 the second column starts at 60 + 12 + 8 = 80.
static void DrawNotifyRow(HDC dc, WindowRecord *r, const RECT &rc, const char *item, bool selected)
{
    char nick[kLineBuffer];
    CopyText(nick, item);
    char *blank = strchr(nick, ' ');
    const char *second = blank ? blank + 1 : "";
    if (blank) *blank = 0;
    int textStart = 2;
    if (OptionSetting(OPT_NOTIFY_SHOW_OFFLINE)) {
        NotifyEntry *e = FindNotifyEntryForRow(nick);
        int square = r->charUnit * 3 / 2;
        if (square < 8) square = 8;
        RECT sq = {rc.left, rc.top, rc.left + square, rc.bottom};
        FillRow(dc, sq);
        if (e && e->online) {
            // Loaded once and kept for later rows. When loading fails the handle stays null, the
            // row is drawn without a glyph and the next online row tries again.
            if (!NotifyGlyphs)
                NotifyGlyphs = LoadBitmapA(AppInstance ? AppInstance : GetModuleHandleA(nullptr),
                                           MAKEINTRESOURCEA(IDB_NOTIFY_GLYPHS));
            int rowH = rc.bottom - rc.top;
            int sx, sy, sw, sh;
            // Row height picks the glyph: 6 by 16 above 24 pixels, 4 by 12 above 12, otherwise 4
            // by 9.
            if (rowH > 24) sx = 37, sy = 0, sw = 6, sh = 16;
            else if (rowH > 12) sx = 22, sy = 2, sw = 4, sh = 12;
            else sx = 6, sy = 2, sw = 4, sh = 9;
            // The glyphs for entries whose addressMatch is not 2 lie 48 pixels further right in
            // the same bitmap.
            if (e->addressMatch != 2) sx += 48;
            HDC mem = NotifyGlyphs ? CreateCompatibleDC(dc) : nullptr;
            if (mem) {
                HGDIOBJ old = SelectObject(mem, NotifyGlyphs);
                int dx = rc.left, dw = square, dy = rc.top, dh = rowH;
                // A glyph smaller than its square keeps its size and is centred: square 12 and
                // glyph width 4 shift it by 4. Otherwise it takes the width of the square; the
                // next line treats the height alike.
                if (square > sw) dx = rc.left + (square - sw) / 2, dw = sw;
                if (rowH > sh) dy = rc.top + (rowH - sh) / 2, dh = sh;
                TransparentBlit(mem, sx, sy, sw, sh, dc, dx, dy, dw, dh, RGB(255, 0, 255));
                // The shared bitmap has to leave this context before the context is deleted, since
                // a bitmap can be selected into one memory context at a time.
                SelectObject(mem, old);
                DeleteDC(mem);
            }
        }
        // A selected row keeps the highlight text colour, because the second list colour might be
        // unreadable on the highlight background.
        if ((!e || !e->online) && !selected) SetTextColor(dc, PaletteColour(ListText2Colour));
        textStart = square;
    }
    RECT textRect = rc;
    textRect.left = rc.left + textStart;
    // A positive listExtent is the width of the nick column; without one the item is drawn as a
    // single text.
    if (r->listExtent > 0) {
        DrawPlain(dc, textRect.left, textRect, nick);
        if (*second) {
            RECT secondRect = rc;
            secondRect.left = rc.left + r->listExtent + textStart + r->charUnit;
            if (secondRect.left < rc.right) DrawPlain(dc, secondRect.left, secondRect, second);
        }
    } else {
        DrawPlain(dc, textRect.left, textRect, item);
    }
}

// Three columns: the name in 20 character units, the user count as wide as kUserCountSample plus 2
// units, and the topic in what is left. With unit 8 the count starts 160 pixels from the left.
// Columns are cut at the right edge of the row, and an item without a user count becomes an empty
// row.
static void DrawChannelListRow(HDC dc, WindowRecord *r, const RECT &rc, const char *item, bool selected)
{
    const char *tab = strchr(item, '\t');
    if (!tab || !tab[1]) {
        FillRow(dc, rc);
        return;
    }
    int unit = r->charUnit;
    RECT nameRect = rc;
    nameRect.right = rc.left + 20 * unit < rc.right ? rc.left + 20 * unit : rc.right;
    DrawPlain(dc, rc.left + 2, nameRect, item, (int)(tab - item));
    const char *count = tab + 1;
    const char *tab2 = strchr(count, '\t');
    SIZE sample = {0, 0};
    GetTextExtentPoint32A(dc, kUserCountSample, (int)strlen(kUserCountSample), &sample);
    RECT countRect = rc;
    countRect.left = rc.left + 20 * unit;
    countRect.right = countRect.left + sample.cx + 2 * unit;
    if (countRect.right > rc.right) countRect.right = rc.right;
    if (countRect.left < rc.right)
        DrawPlain(dc, countRect.left, countRect, count, tab2 ? (int)(tab2 - count) : -1);
    RECT rest = rc;
    rest.left = countRect.right;
    if (rest.left >= rest.right) return;
    // Topics can hold control codes and so go through DrawFormatted. Without a topic the rest
    // still has to be filled, or old pixels would remain there.
    if (tab2 && tab2[1]) DrawFormatted(dc, r, tab2 + 1, rest, ListTextColour, selected);
    else FillRow(dc, rest);
}

static void DrawUrlRow(HDC dc, WindowRecord *r, const RECT &rc, const char *item, int colour, bool selected)
{
    const char *tab = strchr(item, '\t');
    if (!tab || !tab[1]) {
        FillRow(dc, rc);
        return;
    }
    // This call fills the whole row, not just the first column; the address is then drawn over it
    // from 3 character units on. Text behind a second TAB is not shown.
    DrawPlain(dc, rc.left + 2, rc, item, (int)(tab - item));
    char address[kLineBuffer];
    CopyText(address, tab + 1);
    if (char *tab2 = strchr(address, '\t')) *tab2 = 0;
    RECT rest = rc;
    rest.left = rc.left + 3 * r->charUnit;
    if (rest.left < rest.right) DrawFormatted(dc, r, address, rest, colour, selected);
}

static void DrawLinksRow(HDC dc, WindowRecord *r, const RECT &rc, const char *item, int colour, bool selected)
{
    FillRow(dc, rc);
    int x = rc.left + 2;
    // Leading TABs are indent steps of one character unit: two of them with unit 8 put the text at
    // 2 + 16 = 18 pixels from the left.
    while (*item == '\t') {
        x += r->charUnit;
        ++item;
    }
    if (!*item) return;
    RECT rest = rc;
    rest.left = x;
    if (rest.left < rest.right) DrawFormatted(dc, r, item, rest, colour, selected);
}

// Draws one cell per TAB-separated part and writes into item while doing so, so the caller must
// pass a buffer of its own. With tabStops 10, 20 and unit 8 the cells of a row at 0 run from 2 to
// 82, from 82 to 162 and from 162 to the right edge.
static void DrawCustomRow(HDC dc, WindowRecord *r, const RECT &rc, char *item, int colour, bool selected)
{
    FillRow(dc, rc);
    if (r->tabStops[0] == 0) {
        RECT rest = rc;
        rest.left = rc.left + 2;
        DrawFormatted(dc, r, item, rest, colour, selected);
        return;
    }
    char *p = item;
    int column = 0;
    int x = rc.left + 2;
    while (p) {
        // A stop of 0 ends the list, and the index is tested before the array is read. Past the
        // last stop the remaining text is one cell, with its TABs turned into blanks.
        char *tab = (column < 50 && r->tabStops[column] != 0) ? strchr(p, '\t') : nullptr;
        if (tab) {
            *tab = 0;
        } else {
            for (char *q = p; *q; ++q)
                if (*q == '\t') *q = ' ';
        }
        RECT cell = rc;
        cell.left = x;
        if (tab) cell.right = rc.left + r->tabStops[column] * r->charUnit + 2;
        if (cell.right > rc.right) cell.right = rc.right;
        if (cell.left < cell.right) DrawFormatted(dc, r, p, cell, colour, selected);
        if (!tab) break;
        x = rc.left + r->tabStops[column] * r->charUnit + 2;
        ++column;
        p = tab + 1;
    }
}

// Sets the colours of the row, lets the drawing function for the window type paint it and puts the
// old colours back. The row functions rely on these colours, since DrawPlain and FillRow take none
// as parameters.
static LRESULT OnDrawItem(HWND window, WindowRecord *r, DRAWITEMSTRUCT *d)
{
    if (!d) return 0;
    if (!(d->itemAction & (ODA_DRAWENTIRE | ODA_SELECT | ODA_FOCUS))) return 1;
    bool focus = (d->itemState & ODS_FOCUS) != 0;
    if ((int)d->itemID < 0 || !r) {
        // An empty list reports item -1. The focus frame is drawn by inversion, so drawing it on
        // both gain and loss of the focus shows it and then removes it.
        if (focus || (int)d->itemID < 0) DrawFocusRect(d->hDC, &d->rcItem);
        return 1;
    }
    char text[kValueBuffer];
    ItemText(r, d, text, sizeof text);
    RECT rc;
    if (SendMessageA(d->hwndItem, LB_GETITEMRECT, d->itemID, (LPARAM)&rc) == LB_ERR) rc = d->rcItem;
    HDC dc = d->hDC;
    bool selected = (d->itemState & ODS_SELECTED) != 0;
    COLORREF oldText, oldBack;
    int colour = ListTextColour;
    // Item data up to 98 is a palette index, wrapped to the palette size: 18 with 16 colours gives
    // 2. Larger values leave the list colour, and the channel list is left out because its item
    // data is a pointer.
    if (r->type != WT_CHANNEL_LIST && d->itemData <= 98) colour = (int)(d->itemData % (PaletteSize > 0 ? PaletteSize : 16));
    if (selected) {
        oldText = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        oldBack = SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
    } else {
        oldBack = SetBkColor(dc, PaletteColour(ListBackColour));
        oldText = SetTextColor(dc, PaletteColour(colour));
    }
    switch (r->type) {
    case WT_CHANNEL_LIST: DrawChannelListRow(dc, r, rc, text, selected); break;
    case WT_URL_LIST: DrawUrlRow(dc, r, rc, text, colour, selected); break;
    case WT_NOTIFY_LIST: DrawNotifyRow(dc, r, rc, text, selected); break;
    case WT_LINKS: DrawLinksRow(dc, r, rc, text, colour, selected); break;
    case WT_CUSTOM: DrawCustomRow(dc, r, rc, text, colour, selected); break;
    default: DrawPlain(dc, rc.left + 2, rc, text); break;
    }
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);
    // Comes after the row is painted, which would otherwise cover the frame.
    if (focus) DrawFocusRect(dc, &rc);
    return 1;
}

static LRESULT OnCharToItem(WindowRecord *r, WPARAM wParam, LPARAM lParam, bool *handled)
{
    *handled = false;
    // The low word is the key and the high word the caret index. For anything but a letter,
    // handled stays false and the default handling gets the message.
    int key = tolower(LOWORD(wParam));
    if (key < 'a' || key > 'z') return 0;
    *handled = true;
    HWND list = (HWND)lParam;
    int count = (int)SendMessageA(list, LB_GETCOUNT, 0, 0);
    if (count <= 0) return -2;
    bool channelList = r && r->type == WT_CHANNEL_LIST;
    // Zeroed arrays matter: an item whose text could not be read stays null, which TypeAheadIndex
    // skips and free accepts. In the channel list the pointers in items belong to the list, so
    // owned stays empty there and nothing of the list is freed.
    const char **items = (const char **)calloc((size_t)count, sizeof(char *));
    char **owned = (char **)calloc((size_t)count, sizeof(char *));
    int found = -2;
    if (items && owned) {
        for (int i = 0; i < count; ++i) {
            if (channelList) {
                items[i] = (const char *)SendMessageA(list, LB_GETITEMDATA, i, 0);
                continue;
            }
            LRESULT n = SendMessageA(list, LB_GETTEXTLEN, i, 0);
            if (n < 0) continue;
            owned[i] = (char *)malloc((size_t)n + 1);
            if (owned[i] && SendMessageA(list, LB_GETTEXT, i, (LPARAM)owned[i]) != LB_ERR) items[i] = owned[i];
        }
        found = TypeAheadIndex(items, count, HIWORD(wParam), (char)key, channelList);
        for (int i = 0; i < count; ++i) free(owned[i]);
    }
    free(items);
    free(owned);
    return found;
}

// ---- erasing, scrolling, keys ----

static LRESULT OnEraseBackground(HWND window, WindowRecord *r, HDC dc)
{
    if (!dc) return 0;
    // Without a record the window shows the application workspace colour, unless the main window
    // has a background bitmap.
    if (!r) {
        WindowRecord *main = MainBackground;
        if (main && main->backgroundBitmap) return 1;
        RECT all;
        GetClientRect(window, &all);
        FillRect(dc, &all, GetSysColorBrush(COLOR_APPWORKSPACE));
        return 1;
    }
    // Reports the background as erased without filling it, so no plain colour flashes up before
    // the bitmap is painted.
    if (r->backgroundBitmap) return 1;
    COLORREF colour;
    // The fill has to match what the rows are painted on: list windows use the list background, so
    // the space below the last item looks the same as the items.
    if (r->type == WT_TRANSFER) colour = SystemColours[SYS_BUTTON_FACE];
    else if (IsListWindowType(r->type) || (r->type == WT_CUSTOM && r->subtype == WS_CUSTOM_LIST))
        colour = PaletteColour(ListBackColour);
    else colour = PaletteColour(BackgroundColour);
    HBRUSH brush = CreateSolidBrush(colour);
    RECT area;
    GetWindowClientRect(window, &area, 0);
    FillRect(dc, &area, brush);
    DeleteObject(brush);
    return 1;
}

// The height of a text row for scrolling: the line height, plus the line
// height less 1 for double spacing or a third of it for gap spacing.
static int ScrollRowHeight(const WindowRecord *r)
{
    int lh = r->lineHeight;
    int h = lh;
    // A line height of 16 gives 31 with double spacing and 21 with gap spacing.
    if (DoubleSpacing(r)) h += lh - 1;
    else if (GapSpacing(r)) h += lh / 3;
    return h > 0 ? h : 1;
}

// Paints the whole text area at once through GetDC instead of invalidating it, so a scroll step
// shows without an erase in between.
static void PaintNow(HWND window, WindowRecord *r)
{
    RECT area;
    GetWindowClientRect(window, &area, 0);
    HDC dc = GetDC(window);
    if (!dc) return;
    PaintTextWindow(r, dc, area.left, area.top, area.right, area.bottom);
    ReleaseDC(window, dc);
}

// Turns the scroll code into a signed step, then applies it either to the side list, when that has
// the focus and the message is not from the window's own scroll bar, or to the text.
static LRESULT OnVScroll(HWND window, WindowRecord *r, WPARAM wParam, LPARAM lParam)
{
    if (!r) return 0;
    int delta;
    int rows = r->textArea.bottom / ScrollRowHeight(r);
    if (rows < 1) rows = 1;
    switch (LOWORD(wParam)) {
    case SB_LINEUP: delta = -1; break;
    case SB_LINEDOWN: delta = 1; break;
    case SB_PAGEUP: delta = -rows; break;
    case SB_PAGEDOWN: delta = rows; break;
    case SB_THUMBPOSITION:
    // The thumb gives an absolute position, so the current one is taken off: thumb 40 at position
    // 25 is a step of 15.
    case SB_THUMBTRACK: delta = (int)HIWORD(wParam) - r->scrollPosition; break;
    // A step large enough to overshoot; the limits applied further down cut it back to the first
    // or last position.
    case SB_TOP: delta = -64000; break;
    case SB_BOTTOM: delta = 64000; break;
    default: return 0;
    }
    if ((HWND)lParam != r->scrollBar && r->sideList && GetFocus() == r->sideList) {
        HWND list = r->sideList;
        int count = (int)SendMessageA(list, LB_GETCOUNT, 0, 0);
        if (count < 1) return 0;
        // These list types are moved by their caret through ListBoxSelect, the others by their
        // single selection. Without a selection the query gives -1, which counts as the first
        // item.
        bool caretKind = r->type == WT_CHANNEL || r->type == WT_URL_LIST || r->type == WT_CUSTOM;
        int current = (int)SendMessageA(list, caretKind ? LB_GETCARETINDEX : LB_GETCURSEL, 0, 0);
        if (current < 0) current = 0;
        int target = current + delta;
        if (target < 0) target = 0;
        if (target > count - 1) target = count - 1;
        if (target != current) {
            if (caretKind) ListBoxSelect(window, IDC_SIDE_LIST, target, 1, 1);
            else SendMessageA(list, LB_SETCURSEL, target, 0);
        }
        return 0;
    }
    // Keeps the position between 0 and lastScrollPosition: at position 5 a page up of 20 rows
    // becomes a step of -5. A step cut to 0 causes no repaint.
    if (r->scrollPosition + delta < 0) delta = -r->scrollPosition;
    if (r->scrollPosition + delta > r->lastScrollPosition) delta = r->lastScrollPosition - r->scrollPosition;
    if (delta != 0) {
        r->scrollPosition += delta;
        if (r->scrollBar) SetScrollPos(r->scrollBar, SB_CTL, r->scrollPosition, TRUE);
        PaintNow(window, r);
    }
    return 0;
}

// The high bit of GetKeyState tells that the key is down, as of the message now being handled
// rather than at this very moment.
static bool KeyDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

static void OnInputKey(HWND window, WindowRecord *r, int key)
{
    EndTextSelection();
    switch (key) {
    case VK_RETURN: SubmitInputLine(window, 1); break;
    case VK_UP:
        KeepTypedInput(window);
        RecallPreviousInput(window);
        break;
    case VK_DOWN: RecallNextInput(window); break;
    case VK_PRIOR: ScrollWindowBuffer(window, KeyDown(VK_CONTROL) ? SB_LINEUP : SB_PAGEUP); break;
    case VK_NEXT: ScrollWindowBuffer(window, KeyDown(VK_CONTROL) ? SB_LINEDOWN : SB_PAGEDOWN); break;
    case VK_HOME: ScrollWindowBuffer(window, SB_TOP); break;
    case VK_END: ScrollWindowBuffer(window, SB_BOTTOM); break;
    case 'F':
        if (r && r->lineList && !FindDialogGuard) {
            FindDialogGuard = 1;
            RunModalDialog(window, IDD_FIND, FindDialogProc);
            FindDialogGuard = 0;
        }
        break;
    case VK_TAB: CompleteInputWord(window); break;
    case VK_INSERT:
        // Pasting with Shift+Insert can leave several lines in a one-line input box; they are then
        // submitted just as with Return.
        if (r && r->inputBox && !r->twoLineInput && SendMessageA(r->inputBox, EM_GETLINECOUNT, 0, 0) > 1)
            SubmitInputLine(window, 1);
        break;
    case VK_ESCAPE:
        // Posted rather than sent, so the key handling is finished before the window is minimized.
        if (OptionSetting(OPT_ESCAPE_KEY_OPTION) && r && IsWindowVisible(window) && !IsIconic(window))
            PostMessageA(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        break;
    default:
        if (key >= VK_F1 && key <= VK_F12) {
            char alias[16];
            // Shift is tested first and wins when Ctrl is held too. The function key codes are
            // consecutive, so F5 gives the number 5.
            const char *format = KeyDown(VK_SHIFT)     ? kFunctionKeyShiftFormat
                                 : KeyDown(VK_CONTROL) ? kFunctionKeyCtrlFormat
                                                       : kFunctionKeyFormat;
            FormatText(alias, sizeof alias, format, key - VK_F1 + 1);
            if (!RunFunctionKeyAlias(alias)) PlayErrorSound(0);
        }
        break;
    }
}

// Fires the script event for a key. The previous EventWindow is put back afterwards, so an event
// fired from within another one leaves the outer one its window.
static void OnKeyEvent(HWND window, bool down, WPARAM wParam, LPARAM lParam)
{
    HWND saved = EventWindow;
    EventWindow = window;
    KeyEventKey = (int)wParam;
    KeyEventChar = KeyToChar((int)wParam);
    // Bit 30 of the key data is the previous key state; on a key down it is 1 when the key was
    // already held, that is, for an automatic repeat.
    KeyEventRepeat = (int)((lParam >> 30) & 1);
    CurrentChatSession = nullptr;
    FireScriptEvent(nullptr, down ? kKeyDownEventText : kKeyUpEventText, down ? EVENT_KEY_DOWN : EVENT_KEY_UP, 0);
    EventWindow = saved;
    KeyEventKey = KeyEventChar = KeyEventRepeat = 0;
}

static void OnFocusEvent(HWND window)
{
    TrackActivation(1, 1);
    HWND saved = EventWindow;
    EventWindow = window;
    CurrentChatSession = nullptr;
    FireScriptEvent(nullptr, kFocusEventText, EVENT_WINDOW_FOCUS, 0);
    EventWindow = saved;
}

// Rolls a window up to its caption, or back down to its remembered height.
static void RollWindow(HWND window, WindowRecord *r)
{
    RECT outer, client;
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    int width = outer.right - outer.left, height = outer.bottom - outer.top;
    UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
    // A client height of at most 3 pixels counts as rolled up. Rolling up stores the outer height
    // and subtracts the client height: 300 with a client of 270 leaves 30 for caption and borders.
    // Without a stored height a rolled-up window is left as it is.
    if (client.bottom <= 3) {
        if (r->rememberedHeight > 0) SetWindowPos(window, nullptr, 0, 0, width, r->rememberedHeight, flags);
    } else {
        r->rememberedHeight = height;
        SetWindowPos(window, nullptr, 0, 0, width, height - client.bottom, flags);
    }
}

static void OnControlRightClick(HWND window, WindowRecord *r, LPARAM lParam)
{
    if (!r) return;
    // The casts to short keep negative coordinates negative.
    POINT at = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
    POINT screen = at;
    ClientToScreen(window, &screen);
    HWND under = WindowFromPoint(screen);
    if (under && under == r->inputBox) {
        if (GetFocus() != r->inputBox) SetFocus(window);
    } else if (under && under == r->sideList) {
        RECT list;
        GetWindowRect(r->sideList, &list);
        // A RECT is laid out as two points, so both corners are converted from screen to client
        // coordinates in one call.
        MapWindowPoints(nullptr, window, (POINT *)&list, 2);
        LONG style = GetWindowLongA(r->sideList, GWL_STYLE);
        if (style & WS_VSCROLL) list.right -= GetSystemMetrics(SM_CXVSCROLL);
        if (style & WS_HSCROLL) list.bottom -= GetSystemMetrics(SM_CYHSCROLL);
        // A right click on the list proper is passed to this window as its own WM_RBUTTONDOWN.
        // Clicks on the list's scroll bars are excluded by the narrowed rectangle.
        if (at.x < list.right && at.y < list.bottom) PostMessageA(window, WM_RBUTTONDOWN, 0, lParam);
    }
}

// Posts the commands instead of sending them, because the callers are still in the middle of
// showing, hiding or destroying a window. Cascade wins over tile, while arranging icons is
// independent of both.
static void PostRearrange()
{
    if (!MainWindow) return;
    if (OptionSetting(OPT_ARRANGE_MODE)) PostMessageA(MainWindow, WM_COMMAND, IDM_ARRANGE_ICONS, 0);
    if (OptionSetting(OPT_CASCADE_MODE)) PostMessageA(MainWindow, WM_COMMAND, IDM_CASCADE, 0);
    else if (OptionSetting(OPT_TILE_MODE)) PostMessageA(MainWindow, WM_COMMAND, IDM_TILE, 0);
}

static LRESULT OnCommand(HWND window, WindowRecord *r, WPARAM wParam, LPARAM lParam)
{
    int id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == IDC_TRANSFER_BUTTON_FIRST || id == IDC_TRANSFER_BUTTON_FIRST + 1 || id == IDC_TRANSFER_BUTTON_FIRST + 2) {
        OnTransferWindowButton(window, id);
    } else if (id == IDC_SIDE_LIST) {
        // A nonzero result means that the helper dealt with the notification, and the default
        // handling is then skipped.
        if (code == LBN_SELCHANGE && OnListSelectionChange(window)) return 0;
        if (code == LBN_DBLCLK && OnListDoubleClick(window)) return 0;
        if (r && code == LBN_SETFOCUS) r->memberListActive = 1;
        if (r && code == LBN_KILLFOCUS) r->memberListActive = 0;
    } else if (id == IDC_INPUT_BOX) {
        if (code == EN_CHANGE && r && r->inputBox) {
            ResetCompletion();
            if (GetWindowTextLengthA(r->inputBox) >= 450) PlayErrorSound(0);
            // A two-line box may hold two lines without being finished, so InputEnterFlag decides
            // there. In a one-line box a second line is itself the sign to submit.
            if (r->twoLineInput) {
                if (InputEnterFlag) {
                    SubmitInputLine(window, 0);
                    InputEnterFlag = 0;
                }
            } else if (SendMessageA(r->inputBox, EM_GETLINECOUNT, 0, 0) > 1) {
                SubmitInputLine(window, 0);
                InputEnterFlag = 0;
            }
        }
    } else {
        // Other ids come back to ChildWindowProc as WM_SYSCOMMAND, where DoWindowCommand gets to
        // see them.
        PostMessageA(window, WM_SYSCOMMAND, wParam, lParam);
    }
    return DefMDIChildProcA(window, WM_COMMAND, wParam, lParam);
}

// ---- the procedure ----

LRESULT CALLBACK ChildWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages arrive while the window is still being created, before its creator has the handle.
    // Storing it here, ahead of the lookup, lets FindWindowRecord find the record already for
    // those.
    if (WindowBeingCreated && !WindowBeingCreated->window) WindowBeingCreated->window = window;
    if (message == WM_GETTEXT && NewShell) RedrawActivityMarks();
    WindowRecord *r = FindWindowRecord(window);

    switch (message) {
    case WM_MEASUREITEM:
        // Only the side lists are measured here (owner-drawn menus and
        // buttons go to the default handling).
        if (!r || (lParam && ((MEASUREITEMSTRUCT *)lParam)->CtlType != ODT_LISTBOX)) break;
        return OnMeasureItem(r, (MEASUREITEMSTRUCT *)lParam);
    case WM_COMPAREITEM: {
        const COMPAREITEMSTRUCT *c = (const COMPAREITEMSTRUCT *)lParam;
        if (!c) return 0;
        const char *a = (const char *)c->itemData1, *b = (const char *)c->itemData2;
        if (r && r->type == WT_CHANNEL_LIST) return CompareChannelListItems(a, b, OptionSetting(OPT_CHANNEL_LIST_SORT));
        if (!a || !b) return 0;
        return Sign(CompareListText(a, b));
    }
    case WM_DRAWITEM:
        if (lParam && ((DRAWITEMSTRUCT *)lParam)->CtlType != ODT_LISTBOX) break;
        return OnDrawItem(window, r, (DRAWITEMSTRUCT *)lParam);
    case WM_CHARTOITEM: {
        bool handled;
        LRESULT result = OnCharToItem(r, wParam, lParam, &handled);
        if (handled) return result;
        break;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // The empty pair marks the window as painted; without it Windows would keep sending
        // WM_PAINT. The painting itself uses GetDC, which is not clipped to the update region, and
        // covers the whole text area.
        BeginPaint(window, &ps);
        EndPaint(window, &ps);
        RECT area;
        WindowRecord *painted = GetWindowClientRect(window, &area, 0);
        if (!painted || painted != r) return 0;
        HDC dc = GetDC(window);
        if (dc) {
            PaintTextWindow(r, dc, area.left, area.top, area.right, area.bottom);
            ReleaseDC(window, dc);
        }
        return 0;
    }
    case WM_ERASEBKGND: return OnEraseBackground(window, r, (HDC)wParam);
    case WM_ICONERASEBKGND: {
        HDC dc = (HDC)wParam;
        if (dc) {
            RECT box = {0, 0, 50, 50};
            FillRect(dc, &box, GetSysColorBrush(COLOR_APPWORKSPACE));
            if (r && r->activityLevel) DrawActivityFrame(r, dc);
        }
        return 0;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: {
        HDC dc = (HDC)wParam;
        if (r && r->type == WT_TRANSFER) {
            SetTextColor(dc, SystemColours[SYS_BUTTON_TEXT]);
            SetBkColor(dc, SystemColours[SYS_BUTTON_FACE]);
            // Windows paints the control's background with the returned brush and does not delete
            // it, so shared brushes are returned instead of a new one per message.
            return (LRESULT)FaceBrush;
        }
        if (message == WM_CTLCOLORSTATIC) break;
        SetTextColor(dc, PaletteColour(GetSchemeColourIndex(kSchemeEditText)));
        SetBkColor(dc, PaletteColour(GetSchemeColourIndex(kSchemeEditBack)));
        return (LRESULT)EditBackBrush;
    }
    case WM_CTLCOLORLISTBOX: {
        HDC dc = (HDC)wParam;
        SetTextColor(dc, PaletteColour(ListTextColour));
        SetBkColor(dc, PaletteColour(ListBackColour));
        return (LRESULT)ListBackBrush;
    }
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_MOUSEMOVE: {
        POINT at = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
        int handled = 0;
        if (message == WM_LBUTTONDBLCLK) handled = OnTextDoubleClick(window, at);
        else if (message == WM_LBUTTONDOWN) handled = OnLeftButtonDown(window, at, (int)wParam);
        else if (message == WM_LBUTTONUP) handled = OnLeftButtonUp(window, at, (int)wParam);
        else if (message == WM_RBUTTONDOWN) handled = OnWindowRightClick(window, at);
        else handled = OnMouseMove(window, at, (int)wParam);
        if (handled == 1) return 0;
        break;
    }
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK:
        if (wParam != HTCAPTION) break;
        // With the option on, a plain right click on the caption is left to the default handling
        // and Shift is needed to roll the window.
        if (OptionSetting(OPT_CAPTION_RIGHT_CLICK) && !KeyDown(VK_SHIFT)) break;
        if (r) RollWindow(window, r);
        return 0;
    case WM_PARENTNOTIFY:
        if (LOWORD(wParam) == WM_RBUTTONDOWN) OnControlRightClick(window, r, lParam);
        break;
    case WM_ACTIVATE:
        TrackActivation(LOWORD(wParam), 0);
        if (MainWindow) {
            // Restarts the 50 milliseconds on each activation, so a quick series of them leads to
            // one tick after the last.
            KillTimer(MainWindow, TIMER_ACTIVATION);
            SetTimer(MainWindow, TIMER_ACTIVATION, 50, nullptr);
        }
        break;
    case WM_MOUSEACTIVATE:
        if (window != ActiveChild) {
            BringWindowToTop(window);
            FocusChildWindow(window);
        }
        break;
    case WM_SETFOCUS: FocusChildWindow(window); break;
    case WM_SETCURSOR:
        // Returning 1 stops the default handling from setting the normal cursor again.
        if (window == HotSpotWindow && UpdateHotSpotCursor(0) == 1) return 1;
        break;
    case WM_SHOWWINDOW:
        // lParam is 0 when the window is shown or hidden by a direct call, and nonzero when the
        // change comes from its parent.
        if (lParam == 0) PostRearrange();
        break;
    case WM_DESTROY: PostRearrange(); break;
    case WM_GETMINMAXINFO:
        if (r && r->type == WT_CHANNEL && r->sideListPosition != 2 && lParam) {
            MINMAXINFO *mm = (MINMAXINFO *)lParam;
            // The narrowest width still has room for both frame borders, the side list and the
            // scroll bar: with a frame of 4, a list of 120, a bar of 17 and position 1 it is 8 + 1
            // + 120 + 17 = 146.
            int width = 2 * GetSystemMetrics(SM_CXFRAME) + (r->sideListPosition == 1 ? 1 : 0);
            RECT c;
            if (r->sideList && GetWindowRect(r->sideList, &c)) width += c.right - c.left;
            if (r->scrollBar && GetWindowRect(r->scrollBar, &c)) width += c.right - c.left;
            mm->ptMinTrackSize.x = width;
        }
        break;
    // The default MDI handling must see this message as well, as it must WM_SETFOCUS and
    // WM_GETMINMAXINFO, so these cases break instead of returning.
    case WM_SIZE: LayoutWindowControls(window, (int)wParam); break;
    case WM_VSCROLL: return OnVScroll(window, r, wParam, lParam);
    case WM_DROPFILES: HandleDroppedFiles(window, (HDROP)wParam); return 0;
    case WM_COMMAND: return OnCommand(window, r, wParam, lParam);
    case WM_SYSCOMMAND:
        if (DoWindowCommand(window, wParam)) return 0;
        break;
    case WM_CLOSE:
        // A result of 0 refuses the close: the message ends here and the window stays open.
        if (!CloseWindowRecord(window)) return 0;
        break;
    default:
        if (message == ChildMessage(CM_INPUT_KEY)) {
            OnInputKey(window, r, (int)wParam);
            return 0;
        }
        if (message == ChildMessage(CM_SWITCHBAR_REDRAW)) {
            // Several pending requests end in one redraw: a counter of 3 goes to 2 and 1 without
            // drawing, and the third message redraws the whole switchbar. The reset keeps the
            // counter from going negative.
            if (--SwitchbarRedrawCounter <= 0) {
                SwitchbarRedrawCounter = 0;
                RedrawSwitchbarButton(nullptr);
            }
            return 0;
        }
        if (message == ChildMessage(CM_KEY_DOWN) || message == ChildMessage(CM_KEY_UP)) {
            OnKeyEvent(window, message == ChildMessage(CM_KEY_DOWN), wParam, lParam);
            return 0;
        }
        if (message == ChildMessage(CM_FOCUS_EVENT)) {
            OnFocusEvent(window);
            return 0;
        }
        if (message == ChildMessage(CM_EXTERNAL_RUN) || message == ChildMessage(CM_EXTERNAL_EVAL))
            return HandleExternalRequest(window, message, wParam);
        break;
    }
    return DefMDIChildProcA(window, message, wParam, lParam);
}
