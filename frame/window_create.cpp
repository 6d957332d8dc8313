// Window creation and layout (see window_create.h): the creation request
// that CreateTypedWindow fills and the type's creator completes, the ten
// creators, the common creation and showing steps, the input box and the
// placement of the controls.
#include "frame/window_create.h"

#include <cstring>

#include "builtins/builtins_standins.h"
#include "chrome/chrome_standins.h"
#include "dcc/dcc_standins.h"
#include "dialogs/dialogs_standins.h"
#include "extensions/extensions_standins.h"
#include "foundation/bounded_text.h"
#include "foundation/control_ids.h"
#include "foundation/line_sorting.h"
#include "foundation/option_vectors.h"
#include "foundation/resource_strings.h"
#include "foundation/settings_schema.h"
#include "foundation/string_list.h"
#include "frame/child_window.h"
#include "frame/colours.h"
#include "frame/frame_standins.h"
#include "frame/frame_window.h"
#include "frame/member_list.h"
#include "frame/startup.h"
#include "frame/window_fonts.h"
#include "frame/window_list.h"
#include "frame/window_options.h"
#include "frame/window_placement.h"
#include "frame/window_system_menu.h"
#include "irc/irc_standins.h"

// Values waiting for the next custom window. In x, y, width and height a -1 means not given, and
// CreateCustomWindow turns it into CW_USEDEFAULT. That creator copies the whole request and resets
// it before it does anything else, so one request serves one window.
CustomWindowRequestData CustomWindowRequest = {-1, -1, -1, -1};
// While active is set, CreateChildWindow takes position, size, style and the MDI choice from here
// instead of from the creator, and ShowNewWindow returns before it loads the background setting or
// shows the window.
WindowRecreationData WindowRecreation = {};
// One-shot request: the next transfer window opens minimised and CreateTransferWindow clears the
// value.
int PendingMinimisedTransfer = 0;
// Name of a channel whose window is to open minimised. It is cleared only when a channel window of
// that name is created; windows of other channels leave it waiting.
char PendingMinimisedJoin[260] = "";
// Steps taken by the cascade so far, shared by MDI and desktop windows. CascadePosition raises it
// before use, so after a reset to 0 the next window lands one step in, not at the corner.
int CascadeCounter = 0;
// Non-null only during the CreateWindowExA call. Windows sends the first messages before that call
// returns, when record->window is not yet set, so this is how the record can be reached from them.
WindowRecord *WindowBeingCreated = nullptr;

// The creation request: filled by CreateTypedWindow, completed by the
// type's creator, used by CreateChildWindow and ShowNewWindow.
struct CreationRequest {
    const char *className;
    char title[260];
    int x, y, width, height;
    DWORD style, exStyle;
    int customStyle; // the creator chose the style itself
    int background;  // made in the background (minimised request, or the editor kept the focus)
    int showNormally;
    int maximise;
    HWND previousChild;
};
// There is a single request for all windows. CreateTypedWindow zeroes it for each window, the
// creator fills it in, CreateChildWindow settles the open values and ShowNewWindow reads the
// result, so the creators cannot be called without that preparation.
static CreationRequest Request;
// Set while a creator runs. A second CreateTypedWindow call made from inside a creator would
// overwrite Request, so it is refused with a null result.
static int CreationInProgress = 0;

// Zero switches every option off, but 0 is a valid coordinate, so the position and size need -1 as
// their mark for not given.
void ResetCustomWindowRequest()
{
    memset(&CustomWindowRequest, 0, sizeof CustomWindowRequest);
    CustomWindowRequest.x = CustomWindowRequest.y = -1;
    CustomWindowRequest.width = CustomWindowRequest.height = -1;
}

// ---- the common steps ----

void CascadePosition(const RECT &area, int width, int height, int step, int *x, int *y,
                     int (*occupied)(int x, int y))
{
    // Each pass either returns or uses up one try of one of the two counters, so the loop ends
    // after at most 19 passes. With an 800 x 600 area, a 600 x 400 window and a step of 23, the
    // eighth window goes to 184, 184; the ninth would reach 207 + 600 = 807, so the cascade starts
    // again at 23, 23.
    int edgeTries = 0, collisionTries = 0;
    for (;;) {
        ++CascadeCounter;
        *x = step * CascadeCounter;
        *y = step * CascadeCounter;
        // Positions are multiples of the step counted from 0, not from the area's corner. With a
        // left edge at 62 and a step of 23, the first two steps (23 and 46) both become 62.
        if (*x < area.left) *x = area.left;
        if (*y < area.top) *y = area.top;
        // Touching the edge already counts as off: x 200 with width 600 in an area ending at 800
        // restarts the cascade.
        bool offRight = *x + width >= area.right, offBottom = *y + height >= area.bottom;
        if (offRight || offBottom) {
            CascadeCounter = 0;
            if (++edgeTries < 10) continue;
            // After ten edge failures not even the first step fits. Only the overflowing axis is
            // pulled back to the edge; a window larger than the area then starts outside it, which
            // the ClampRectToArea call in CreateChildWindow deals with.
            if (offRight) *x = area.right - width;
            if (offBottom) *y = area.bottom - height;
            return;
        }
        if (occupied && occupied(*x, *y)) {
            // An occupied corner sends the cascade back to its first step. The tenth collision
            // accepts the occupied spot, so a window is still placed when no free corner turns up.
            CascadeCounter = 0;
            if (++collisionTries < 10) continue;
        }
        return;
    }
}

// The parent whose client coordinates the cascade test uses.
static HWND CascadeParent = nullptr;

// 1 when a shown, not minimised window of the list has its corner at x, y.
static int CornerOccupied(int x, int y)
{
    for (WindowRecord *r = WindowList; r; r = r->next) {
        if (!r->window || IsIconic(r->window) || !IsWindowVisible(r->window)) continue;
        RECT w;
        GetWindowRect(r->window, &w);
        // Only the first point of the rectangle, its top left corner, is converted from screen to
        // parent coordinates; right and bottom stay in screen coordinates and must not be used
        // here. Without a parent the comparison is in screen coordinates, as desktop windows need.
        if (CascadeParent) MapWindowPoints(nullptr, CascadeParent, (POINT *)&w, 1);
        if (w.left == x && w.top == y) return 1;
    }
    return 0;
}

// 1 when the focus is in the script editor or one of its children.
static bool EditorHasFocus()
{
    HWND focus = GetFocus();
    // Used to keep a new window from taking the focus away from someone typing in the editor:
    // CreateChildWindow turns it into a background request and ShowNewWindow then leaves the focus
    // alone.
    return ScriptEditorWindow && focus && (focus == ScriptEditorWindow || IsChild(ScriptEditorWindow, focus));
}

// 1 when the window belongs to a record's window (is one, or a child of one).
static bool IsRecordWindowOrChild(HWND w)
{
    for (WindowRecord *r = WindowList; r; r = r->next)
        if (r->window && (w == r->window || IsChild(r->window, w))) return true;
    return false;
}

// Settles the open values of Request, creates the window and loads its font. The creator must have
// set the class name and its record fields before. The styles built here hold no WS_VISIBLE, so
// the window stays unseen until ShowNewWindow. Null means failure, with record->window cleared.
HWND CreateChildWindow(WindowRecord *record, int mdi)
{
    // A recreated window keeps its given geometry and style; customStyle stops the default style
    // below from replacing it. This comes before the MdiClient test so that the recreation's own
    // MDI choice is checked too.
    if (WindowRecreation.active) {
        Request.x = WindowRecreation.x;
        Request.y = WindowRecreation.y;
        Request.width = WindowRecreation.width;
        Request.height = WindowRecreation.height;
        Request.style = WindowRecreation.style;
        Request.customStyle = 1;
        mdi = WindowRecreation.mdi;
    }
    if (mdi && !MdiClient) mdi = 0;

    // The area is in the coordinates the window will be placed in: the MDI client's own for a
    // child, the screen for a desktop window. A desktop window with a given position uses the
    // monitor at that point, otherwise the frame's monitor.
    RECT area = {0, 0, 0, 0};
    if (mdi) {
        GetClientRect(MdiClient, &area);
    } else if (Request.x != CW_USEDEFAULT && Request.y != CW_USEDEFAULT) {
        POINT at = {Request.x, Request.y};
        GetMonitorWorkArea(nullptr, &at, &area, 0);
    } else {
        GetMonitorWorkArea(MainWindow, nullptr, &area, 0);
    }
    int areaW = area.right - area.left, areaH = area.bottom - area.top;
    // An empty area gives nothing to compute from, so the values, CW_USEDEFAULT included, go on to
    // CreateWindowExA unchanged.
    if (areaW > 0 && areaH > 0) {
        // The default is about five sixths of the width and three quarters of the height: 1000 x
        // 600 gives 333 + 500 = 833 by 300 + 150 = 450. The size must be settled first, because
        // the cascade tests it against the area's edges.
        if (Request.width == CW_USEDEFAULT) Request.width = areaW / 3 + areaW / 2;
        if (Request.height == CW_USEDEFAULT) Request.height = areaH / 2 + areaH / 4;
        // One missing coordinate is enough for the cascade to replace both, so a lone x or y is
        // not kept.
        if (Request.x == CW_USEDEFAULT || Request.y == CW_USEDEFAULT) {
            int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME) - 2;
            // The occupied callback receives only x and y, so the parent for its coordinate
            // conversion is handed over in this static.
            CascadeParent = mdi ? MdiClient : nullptr;
            CascadePosition(area, Request.width, Request.height, step, &Request.x, &Request.y, CornerOccupied);
        }
        ClampRectToArea(&Request.x, &Request.y, &Request.width, &Request.height, area.left, area.top, area.right,
                        area.bottom);
    }

    DWORD style = Request.style;
    // The minimise and maximise bits become flags, because the window is created in its normal
    // state and ShowNewWindow applies the state later. This must come before the default style is
    // chosen, which replaces the whole style and would lose the bits.
    if (style & WS_MINIMIZE) {
        style &= ~WS_MINIMIZE;
        Request.background = 1;
    }
    if (style & WS_MAXIMIZE) {
        style &= ~WS_MAXIMIZE;
        Request.maximise = 1;
    }
    if (mdi) {
        if (Request.background) {
            // OptionSetting yields the stored value itself, so this changes the live options.
            // CreateTypedWindow saved both before calling the creator and puts them back
            // afterwards, which limits the change to this creation.
            OptionSetting(OPT_CASCADE_MODE) = 0;
            OptionSetting(OPT_TILE_MODE) = 0;
        } else {
            // A new child opens maximised when the child active before it was. The handle was
            // stored before creation started, so it is checked again in case that window has gone.
            HWND prev = Request.previousChild;
            if (prev && IsWindow(prev) && IsMdiChild(prev) && IsZoomed(prev)) Request.maximise = 1;
            if (OptionSetting(OPT_OPEN_MAXIMISED)) Request.maximise = 1;
        }
    } else {
        // A desktop window asked to be both minimised and maximised opens minimised.
        Request.maximise = Request.maximise && !Request.background;
    }
    if (!Request.customStyle) {
        style = mdi ? (WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_OVERLAPPEDWINDOW)
                    : (WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_OVERLAPPEDWINDOW);
        if (record->type == WT_TRANSFER) style &= ~WS_THICKFRAME;
    }
    // This is computed before the focus tests below on purpose. An ordinary MDI window opened
    // while the script editor has the focus gets showNormally 1 and only then background 1, so
    // ShowNewWindow takes its first background branch and not the one for windows requested
    // minimised.
    Request.showNormally = !(Request.background || Request.maximise);
    if (!mdi || !OptionSetting(OPT_SWITCHBAR_SHOWN) || !SwitchbarLabel(record)) Request.showNormally = 1;
    if (EditorHasFocus()) Request.background = 1;
    if (!mdi) {
        HWND focus = GetFocus();
        // If the focus is in another window of this process that belongs to no record, a dialog
        // for example, a desktop window opens in the background so that it does not interrupt the
        // user there. The process check leaves out focus windows of other programs.
        if (focus && focus != MdiClient && !IsRecordWindowOrChild(focus)) {
            DWORD pid = 0;
            GetWindowThreadProcessId(focus, &pid);
            if (pid == GetCurrentProcessId()) Request.background = 1;
        }
    }

    DWORD exStyle = Request.exStyle | (mdi ? WS_EX_MDICHILD : 0);
    WindowBeingCreated = record;
    HWND window = CreateWindowExA(exStyle, Request.className, Request.title, style, Request.x, Request.y,
                                  Request.width, Request.height, mdi ? MdiClient : nullptr, nullptr,
                                  AppInstance ? AppInstance : GetModuleHandleA(nullptr), nullptr);
    WindowBeingCreated = nullptr;
    if (!window) {
        record->window = nullptr;
        return nullptr;
    }
    record->window = window;

    // The font has to exist before the creator adds controls, since the input box and the list box
    // are given record->font as they are made.
    LoadWindowFont(record);
    CreateWindowFont(record, record->fontFace, record->fontSize, record->fontWeight, record->charSet);
    SetMemberListWidth(record, 1);
    BuildWindowSystemMenu(record, mdi);
    UpdateWindowSystemMenu(window);
    return window;
}

// Brings the finished window on screen. A background request is tested before anything else, so it
// wins over maximising. Call it after the controls are laid out, because it ends with an immediate
// repaint.
void ShowNewWindow(WindowRecord *record)
{
    HWND window = record->window;
    ApplyTransparencyAll(window);
    if (record->type == WT_CHANNEL || record->type == WT_PRIVATE) DragAcceptFiles(window, TRUE);
    GetWindowClientRect(window, nullptr, 1);
    // A recreated window stops here, unshown; the rest is left to the code that asked for the
    // recreation.
    if (WindowRecreation.active) return;
    LoadWindowBackgroundSetting(record);

    bool programActive = AppActiveWindow != nullptr;
    if (!IsMdiChild(window)) {
        if (Request.background) {
            // A window with visibleFlag 0, which CreateCustomWindow sets for a hidden request,
            // gets its title here but is not shown.
            SetWindowTextA(window, Request.title);
            if (record->visibleFlag) ShowWindow(window, SW_SHOWMINNOACTIVE);
        } else if (record->visibleFlag) {
            ShowWindow(window, Request.maximise ? SW_MAXIMIZE : SW_SHOWNOACTIVATE);
            ActivateChildWindow(window);
        }
    } else if (Request.background) {
        SetWindowTextA(window, Request.title);
        bool button = OptionSetting(OPT_SWITCHBAR_SHOWN) && HasSwitchbarButton(window);
        if (Request.showNormally) {
            if (button) {
                SwitchbarActivateWindow(window, 0);
            } else {
                ShowWindow(window, SW_SHOWMINNOACTIVE);
                if (!record->backgroundFlag)
                    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
            }
            // Showing the window can move the focus, so it goes back to the child that was active
            // before. This is skipped when the program is not the active one or the script editor
            // holds the focus, as either would be disturbed.
            HWND prev = Request.previousChild;
            if (programActive && !EditorHasFocus() && prev && IsWindow(prev)) SetFocus(prev);
        } else if (button) {
            SwitchbarActivateWindow(window, 0);
        } else {
            ShowWindow(window, SW_MINIMIZE);
        }
    } else if (record->visibleFlag) {
        ShowWindow(window, Request.maximise ? SW_MAXIMIZE : SW_SHOWNOACTIVATE);
        // StatusWindow is still null while the first status window is being shown, because its
        // creator stores the handle only after this function returns. That is what brings the
        // frame to the front at start-up.
        if (IsWindowVisible(window) && programActive && !StatusWindow && MainWindow) {
            BringWindowToTop(MainWindow);
            SetForegroundWindow(MainWindow);
        }
        ActivateChildWindow(window);
    }
    UpdateWindow(window);
}

// Creates the input box if the record has none, then sets its font and measures its border; with
// an existing box only the second part runs, so it can be called again. It returns null only when
// the box cannot be created.
HWND CreateInputBox(WindowRecord *record)
{
    record->borderedInput = 1;
    if (!record->inputBox) {
        DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
        // A multi-line edit control without ES_AUTOHSCROLL wraps its text. The two-line box
        // therefore wraps and the one-line box scrolls sideways, so twoLineInput must be set
        // before this call.
        if (!record->twoLineInput) style |= ES_AUTOHSCROLL;
        record->inputBox = CreateWindowExA(0, "EDIT", "", style, 0, 0, 50, 50, record->window,
                                           (HMENU)(UINT_PTR)IDC_INPUT_BOX,
                                           AppInstance ? AppInstance : GetModuleHandleA(nullptr), nullptr);
        if (!record->inputBox) return nullptr;
    }
    record->richEditInput = 0;
    SendMessageA(record->inputBox, WM_SETFONT, (WPARAM)record->font, FALSE);
    // With this on, text read from the control contains CR CR LF wherever a line was wrapped, so
    // code that reads a two-line box has to expect it.
    SendMessageA(record->inputBox, EM_FMTLINES, TRUE, 0);
    RECT w, c;
    GetWindowRect(record->inputBox, &w);
    GetClientRect(record->inputBox, &c);
    // The border is half the difference between outer and client size. A one-pixel border gives 2
    // / 2 = 1 across and 2 / 2 + 1 = 2 down, the extra pixel being room for the text line.
    // LayoutWindowControls builds the box height from these values, and each is at least 1.
    int bw = ((w.right - w.left) - (c.right - c.left)) / 2;
    int bh = ((w.bottom - w.top) - (c.bottom - c.top)) / 2 + 1;
    record->inputBorderWidth = bw < 1 ? 1 : bw;
    record->inputBorderHeight = bh < 1 ? 1 : bh;
    return record->inputBox;
}

// ---- controls ----

static HINSTANCE Instance() { return AppInstance ? AppInstance : GetModuleHandleA(nullptr); }

// The 10 x 10 size is a placeholder until LayoutWindowControls places the list. A failure leaves
// sideList null and the creators carry on without it, so users of the field must test it.
static HWND MakeListBox(WindowRecord *r, DWORD style)
{
    r->sideList = CreateWindowExA(0, "LISTBOX", "", style, 0, 0, 10, 10, r->window,
                                  (HMENU)(UINT_PTR)IDC_SIDE_LIST, Instance(), nullptr);
    if (r->sideList) SendMessageA(r->sideList, WM_SETFONT, (WPARAM)r->font, FALSE);
    return r->sideList;
}

// Made hidden only for the links window, which decides afterwards whether its list or its scroll
// bar is shown.
static HWND MakeScrollBar(WindowRecord *r, bool visible)
{
    DWORD style = WS_CHILD | SBS_VERT | (visible ? WS_VISIBLE : 0);
    r->scrollBar = CreateWindowExA(0, "SCROLLBAR", "", style, 0, 0, 10, 10, r->window,
                                   (HMENU)(UINT_PTR)IDC_TEXT_SCROLL_BAR, Instance(), nullptr);
    return r->scrollBar;
}

// List box styles (named flags; see the report of the list styles).
constexpr DWORD kListBase = WS_CHILD | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT;
// There is no LBS_SORT, so members stay in the order in which they are inserted.
// LBS_WANTKEYBOARDINPUT makes the list send its key presses to the window as WM_VKEYTOITEM.
constexpr DWORD kMemberListStyle = kListBase | WS_VISIBLE | LBS_HASSTRINGS | LBS_WANTKEYBOARDINPUT | LBS_EXTENDEDSEL;
constexpr DWORD kUrlListStyle =
    kListBase | WS_VISIBLE | WS_HSCROLL | WS_TABSTOP | LBS_HASSTRINGS | LBS_USETABSTOPS | LBS_EXTENDEDSEL;
constexpr DWORD kNotifyListStyle = kListBase | WS_VISIBLE | WS_HSCROLL | WS_TABSTOP | LBS_SORT | LBS_HASSTRINGS;
// Owner-drawn without LBS_HASSTRINGS, so the list keeps only a data value per item. With LBS_SORT
// it asks the parent window for the order through WM_COMPAREITEM, which the channel list window
// must answer.
constexpr DWORD kChannelListStyle = kListBase | WS_VISIBLE | WS_HSCROLL | WS_TABSTOP | LBS_SORT | LBS_USETABSTOPS;
// WS_VISIBLE is left out because CreateLinksWindow shows either this list or the scroll bar.
constexpr DWORD kLinksListStyle = kListBase | WS_HSCROLL | WS_TABSTOP | LBS_HASSTRINGS | LBS_USETABSTOPS;
constexpr DWORD kCustomListStyle = kListBase | WS_VISIBLE | WS_HSCROLL | WS_TABSTOP | LBS_HASSTRINGS | LBS_EXTENDEDSEL;

// ---- placements of the creators ----

// Takes a stored placement into the request: position and size, the state
// as a minimise or maximise request, the MDI value and the on-top value.
static bool TakePlacement(const char *key, int *mdi)
{
    // Note the reading order x, width, y, height. When nothing is stored, neither Request nor the
    // MDI value is touched, so callers can try one key after another and keep their defaults.
    // State 1 means minimised and 2 maximised.
    int x, w, y, h, state, storedMdi, onTop;
    if (!key || !ReadWindowPlacement(nullptr, key, &x, &w, &y, &h, &state, &storedMdi, &onTop)) return false;
    Request.x = x;
    Request.y = y;
    Request.width = w;
    Request.height = h;
    if (state == 2) Request.style |= WS_MAXIMIZE;
    else if (state == 1) Request.style |= WS_MINIMIZE;
    if (mdi) *mdi = storedMdi;
    if (onTop) PendingOnTopRequest = 1;
    return true;
}

// Takes only the size of a stored size key.
static bool TakeSize(const char *key)
{
    int x, w, y, h, state, mdi, onTop;
    if (!key || !ReadWindowPlacement(nullptr, key, &x, &w, &y, &h, &state, &mdi, &onTop)) return false;
    // The position stays CW_USEDEFAULT, so the window is cascaded with the stored size.
    Request.width = w;
    Request.height = h;
    return true;
}

// The last steps of every creator: lay out, show, and the result.
static HWND Finish(WindowRecord *r)
{
    // Code 99 places the controls and returns without repainting, which suits a window that is not
    // on screen yet.
    LayoutWindowControls(r->window, 99);
    ShowNewWindow(r);
    return r->window;
}

HWND CreateStatusWindow(WindowRecord *r)
{
    Request.className = ChildClassName(CLASS_STATUS);
    CopyText(Request.title, kStatusWindowTitle);
    int mdi = OptionSetting(OPT_STATUS_IN_FRAME);
    if (!TakePlacement(kPlacementKeyStatus, &mdi) && MdiClient) {
        RECT c;
        GetClientRect(MdiClient, &c);
        Request.x = Request.y = 0;
        // Without a stored placement the window covers seven eighths of the client width and about
        // five sixths of the height from the top left corner: 800 x 600 gives 800 - 100 = 700 by
        // 600 - 100 = 500.
        Request.width = c.right - c.right / 8;
        Request.height = c.bottom - c.bottom / 6;
    }
    r->markerMode = LineMarkerOn ? 1 : 0;
    r->twoLineInput = 0;
    if (!CreateChildWindow(r, mdi)) return nullptr;
    CreateInputBox(r);
    MakeScrollBar(r, true);
    HWND w = Finish(r);
    // Stored only after Finish, since ShowNewWindow takes a null StatusWindow as the sign to bring
    // the frame forward.
    StatusWindow = w;
    return w;
}

HWND CreateChannelWindow(WindowRecord *r)
{
    Request.className = ChildClassName(CLASS_CHANNEL);
    int mdi = OptionSetting(OPT_CHANNEL_IN_FRAME);
    // Tried from the most specific to the most general: the channel's own placement, the one for
    // all channels, then a bare size. The first one found ends the search.
    if (!TakePlacement(r->name, &mdi) && !TakePlacement(kPlacementKeyAllChannels, &mdi))
        TakeSize(kPlacementKeyChannelSize);
    if (PendingMinimisedJoin[0] && CompareListText(PendingMinimisedJoin, r->name) == 0) {
        Request.style = (Request.style & ~WS_MAXIMIZE) | WS_MINIMIZE;
        PendingMinimisedJoin[0] = 0;
    }
    // This comes after the stored state and the pending minimised join, so a result of 2 maximises
    // the window even if either of them asked for minimised. Each change clears the opposite bit,
    // so that just one state remains.
    int join = TakePendingJoin(r->name);
    if (join == 1) Request.style = (Request.style & ~WS_MAXIMIZE) | WS_MINIMIZE;
    else if (join == 2) Request.style = (Request.style & ~WS_MINIMIZE) | WS_MAXIMIZE;
    r->sideListChars = 11;
    r->markerMode = LineMarkerOn ? 1 : 0;
    HashTableCreate(&r->memberHash, 99);
    r->twoLineInput = OptionSetting(OPT_TWO_LINE_INPUT) ? 1 : 0;
    if (!CreateChildWindow(r, mdi)) return nullptr;
    CreateInputBox(r);
    MakeListBox(r, kMemberListStyle);
    MakeScrollBar(r, true);
    // Position 2 means that the member list exists but is hidden; it is disabled as well, so it
    // takes no input. LayoutWindowControls then lays the window out like one without a list.
    r->sideListPosition = (unsigned char)GetChannelListPosition(r->window);
    if (r->sideListPosition == 2 && r->sideList) {
        ShowWindow(r->sideList, SW_HIDE);
        EnableWindow(r->sideList, FALSE);
    }
    ReadChannelOptionBlock(r->window);
    return Finish(r);
}

HWND CreatePrivateWindow(WindowRecord *r)
{
    int mdi = OptionSetting(OPT_QUERY_IN_FRAME);
    bool minimise = false;
    switch (r->subtype) {
    case WS_MESSAGE_WINDOW:
        Request.className = ChildClassName(CLASS_QUERY);
        CopyText(Request.title, kMessageWindowTitle);
        if (!TakePlacement(kPlacementKeyMessage, &mdi) && !TakePlacement(kPlacementKeyAllQueries, &mdi))
            TakeSize(kPlacementKeyQuerySize);
        minimise = OptionSetting(OPT_QUERY_OPEN_MODE) != 0;
        break;
    case WS_CHAT:
    case WS_FILE_SERVER: {
        bool chat = r->subtype == WS_CHAT;
        Request.className = ChildClassName(chat ? CLASS_CHAT : CLASS_FILE_SERVER);
        mdi = OptionSetting(chat ? OPT_CHAT_IN_FRAME : OPT_FILE_SERVER_IN_FRAME);
        if (!TakePlacement(r->name, &mdi) && !TakePlacement(chat ? kPlacementKeyChats : kPlacementKeyFileServers, &mdi))
            TakeSize(chat ? kPlacementKeyChatSize : kPlacementKeyFileServerSize);
        r->backgroundFields[4] = 5;
        // Flag 5 opens the window normally even when the stay-behind option is on, and is reset to
        // 0 so that ShowNewWindow does not take it for a background flag. Another non-zero flag,
        // or the option, minimises the window.
        if (r->backgroundFlag == 5) r->backgroundFlag = 0;
        else minimise = r->backgroundFlag || OptionSetting(OPT_DCC_CHAT_STAY_BEHIND);
        break;
    }
    default: // a query
        Request.className = ChildClassName(CLASS_QUERY);
        if (!TakePlacement(r->name, &mdi) && !TakePlacement(kPlacementKeyAllQueries, &mdi))
            TakeSize(kPlacementKeyQuerySize);
        minimise = OptionSetting(OPT_QUERY_OPEN_MODE) != 0;
        r->backgroundFields[4] = 5;
        break;
    }
    if (minimise) Request.style = (Request.style & ~WS_MAXIMIZE) | WS_MINIMIZE;
    r->markerMode = LineMarkerOn ? 1 : 0;
    r->twoLineInput = OptionSetting(OPT_TWO_LINE_INPUT) ? 1 : 0;
    if (!CreateChildWindow(r, mdi)) return nullptr;
    CreateInputBox(r);
    MakeScrollBar(r, true);
    HWND w = Finish(r);
    if (r->subtype == WS_MESSAGE_WINDOW) {
        MessageWindow = w;
        // The box starts with the message prefix, and an empty selection at its end puts the caret
        // there, so typing continues after the prefix.
        CopyText(r->inputPrefix, PrivateMessagePrefix);
        if (r->inputBox) {
            SetWindowTextA(r->inputBox, r->inputPrefix);
            int end = (int)strlen(r->inputPrefix);
            SendMessageA(r->inputBox, EM_SETSEL, end, end);
        }
    } else if (r->subtype == WS_QUERY) {
        // Done last, when the window has its controls and has been through ShowNewWindow, so the
        // moved messages have a complete window to go to.
        MoveCollectedMessages(r);
    }
    return w;
}

HWND CreateTransferWindow(WindowRecord *r)
{
    bool send = r->subtype != WS_RECEIVE;
    Request.className = ChildClassName(send ? CLASS_SEND : CLASS_RECEIVE);
    int mdi = OptionSetting(OPT_TRANSFER_IN_FRAME);
    if (!TakePlacement(send ? kPlacementKeySend : kPlacementKeyReceive, &mdi)) {
        Request.width = 240;
        Request.height = send ? 230 : 212;
    }
    // The pending request is used up by this window even when its own background flag would have
    // minimised it anyway.
    if (PendingMinimisedTransfer || r->backgroundFlag) {
        PendingMinimisedTransfer = 0;
        Request.style = (Request.style & ~WS_MAXIMIZE) | WS_MINIMIZE;
    }
    r->lineSpacing = 0;
    if (!CreateChildWindow(r, mdi)) return nullptr;
    if (!CreateTransferWindowControls(r)) {
        // The window is destroyed here and its handle cleared, so the failure path of
        // CreateTypedWindow only has the record left to free.
        DestroyWindow(r->window);
        r->window = nullptr;
        return nullptr;
    }
    LayoutTransferWindow(r);
    HWND w = Finish(r);
    if (IsIconic(w) || !IsWindowVisible(w))
        SetWindowPos(w, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    return w;
}

// The list windows of one kind: class, key, MDI option, list style.
static HWND CreateListKindWindow(WindowRecord *r, int classNumber, const char *key, OptionId inFrame, DWORD listStyle)
{
    // Returns with the list made but nothing laid out or shown; the caller adds what its kind
    // needs and then calls Finish. A missing placement is no error: the MDI option and the default
    // cascade apply.
    Request.className = ChildClassName(classNumber);
    int mdi = OptionSetting(inFrame);
    TakePlacement(key, &mdi);
    if (!CreateChildWindow(r, mdi)) return nullptr;
    MakeListBox(r, listStyle);
    return r->window;
}

HWND CreateChannelListWindow(WindowRecord *r)
{
    if (!CreateListKindWindow(r, CLASS_CHANNEL_LIST, kPlacementKeyChannelList, OPT_CHANNEL_LIST_IN_FRAME,
                              kChannelListStyle))
        return nullptr;
    HWND w = Finish(r);
    // The global handle is set only after success, so a failed creation leaves it as it was.
    ChannelListWindow = w;
    return w;
}

HWND CreateUrlListWindow(WindowRecord *r)
{
    if (!CreateListKindWindow(r, CLASS_URL_LIST, kPlacementKeyUrlList, OPT_URL_IN_FRAME, kUrlListStyle)) return nullptr;
    HWND w = Finish(r);
    UrlListWindow = w;
    return w;
}

HWND CreateNotifyListWindow(WindowRecord *r)
{
    if (!CreateListKindWindow(r, CLASS_NOTIFY_LIST, kPlacementKeyNotifyList, OPT_NOTIFY_IN_FRAME, kNotifyListStyle))
        return nullptr;
    // ShowNewWindow accepts dropped files only for channel and private windows, so this window
    // asks for them itself.
    DragAcceptFiles(r->window, TRUE);
    HWND w = Finish(r);
    NotifyListWindow = w;
    return w;
}

HWND CreateLinksWindow(WindowRecord *r)
{
    if (!CreateListKindWindow(r, CLASS_LINKS, kPlacementKeyLinks, OPT_LINKS_IN_FRAME, kLinksListStyle)) return nullptr;
    MakeScrollBar(r, false);
    // Both controls exist whichever view is chosen, and LayoutWindowControls places both, so
    // visibility alone separates the list view from the text view.
    if (LinksAsList) {
        if (r->sideList) ShowWindow(r->sideList, SW_SHOWNA);
    } else if (r->scrollBar) {
        ShowWindow(r->scrollBar, SW_SHOWNA);
    }
    HWND w = Finish(r);
    LinksWindow = w;
    return w;
}

HWND CreateFingerWindow(WindowRecord *r)
{
    Request.className = ChildClassName(CLASS_FINGER);
    CopyText(Request.title, kFingerWindowTitle);
    int mdi = OptionSetting(OPT_FINGER_IN_FRAME);
    TakePlacement(kPlacementKeyFinger, &mdi);
    if (!CreateChildWindow(r, mdi)) return nullptr;
    MakeScrollBar(r, true);
    HWND w = Finish(r);
    FingerWindow = w;
    return w;
}

// The window style of the custom window's style bits, or 0 when none of the
// frame or box bits is given (the default style then applies).
static DWORD CustomStyle(int bits, bool mdi, DWORD *exStyle)
{
    *exStyle = 0;
    if (bits & 64) *exStyle |= WS_EX_TOOLWINDOW | WS_EX_APPWINDOW;
    if (bits & 128) *exStyle |= WS_EX_TOOLWINDOW;
    if (bits & 256) *exStyle |= WS_EX_CLIENTEDGE | WS_EX_WINDOWEDGE;
    const int frameBits = 1 | 2 | 16 | 32 | 512, boxBits = 4 | 8;
    // The extended style is already set at this point. Bits 256 alone therefore give the default
    // style with the two edges added.
    if (!(bits & (frameBits | boxBits))) return 0;
    DWORD style = (mdi ? WS_CHILD : WS_POPUP) | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_SYSMENU;
    if (bits & 1) style |= WS_CAPTION;
    if (bits & 2) style |= WS_DLGFRAME;
    if (bits & 4) style |= WS_MINIMIZEBOX;
    if (bits & 8) style |= WS_MAXIMIZEBOX;
    if (bits & 16) style |= WS_THICKFRAME;
    if (bits & 32) style |= WS_BORDER;
    // Box bits alone still need a frame: bits 4 give a minimise box on a dialog frame.
    if (!(bits & frameBits)) style |= WS_DLGFRAME;
    // This has to stay last, as it overrides bits 1, 2 and 32. WS_CAPTION consists of WS_BORDER
    // and WS_DLGFRAME, so the caption goes too: bits 1 + 16 + 512 = 529 leave only the sizing
    // border.
    if (bits & 512) style &= ~(WS_DLGFRAME | WS_BORDER);
    return style;
}

HWND CreateCustomWindow(WindowRecord *r)
{
    // The copy is taken and the shared request cleared first, so that a later custom window does
    // not inherit these values, even if this creation fails.
    CustomWindowRequestData q = CustomWindowRequest;
    ResetCustomWindowRequest();
    CopyText(CustomWindowRequest.fontText, q.fontText); // read once by LoadWindowFont
    Request.className = ChildClassName(CLASS_CUSTOM);
    int mdi = q.desktop ? 0 : 1;
    Request.x = q.x == -1 ? CW_USEDEFAULT : q.x;
    Request.y = q.y == -1 ? CW_USEDEFAULT : q.y;
    Request.width = q.width == -1 ? CW_USEDEFAULT : q.width;
    Request.height = q.height == -1 ? CW_USEDEFAULT : q.height;
    // A single missing value is enough to look up the stored placement, which then replaces all
    // four, including those given. Its MDI value goes into a throw-away variable, because the
    // request alone decides between desktop and MDI.
    if (q.x == -1 || q.y == -1 || q.width == -1 || q.height == -1) {
        int storedMdi = mdi;
        TakePlacement(r->name, &storedMdi);
    }
    if (q.desktop && q.onTop) PendingOnTopRequest = 1;
    r->customListFlags = q.listOptions;
    // Applied after the stored placement, so an explicit state wins over a stored one; with both
    // requested, minimised wins.
    if (q.minimised) Request.style = (Request.style & ~WS_MAXIMIZE) | WS_MINIMIZE;
    else if (q.maximised) Request.style = (Request.style & ~WS_MINIMIZE) | WS_MAXIMIZE;
    memcpy(r->tabStops, q.tabStops, sizeof r->tabStops);
    r->sideListChars = q.sideListChars > 0 ? q.sideListChars : 10;
    if (q.listKind == 1 || q.listKind == 2) r->subtype = (unsigned char)q.listKind;
    r->pictureFlag = q.picture ? 1 : 0;
    r->visibleFlag = q.hidden ? 0 : 1;
    // The title is the name without its first character, so a window named @log shows log. The
    // test for an empty name keeps name + 1 inside the text.
    if (q.customTitle && r->name[0]) {
        r->customTitle = 1;
        CopyText(Request.title, r->name + 1);
    }
    r->markerMode = q.markerFromSetting ? (LineMarkerOn ? 1 : 0) : 2;
    r->twoLineInput = q.inputLines == 2 ? 1 : 0;
    r->lineSpacing = 0;
    CopyText(r->customMenuFile, q.menuFile);
    DWORD exStyle = 0;
    DWORD style = CustomStyle(q.styleBits, mdi != 0, &exStyle);
    Request.exStyle = exStyle;
    if (style) {
        // Added with OR, so the minimise or maximise bit chosen above survives until
        // CreateChildWindow turns it into a flag.
        Request.style |= style;
        Request.customStyle = 1;
    }
    if (!CreateChildWindow(r, mdi)) return nullptr;
    if (q.inputLines) CreateInputBox(r);
    if (r->subtype == WS_CUSTOM_LIST || r->subtype == WS_CUSTOM_TEXT_AND_LIST) {
        DWORD ls = kCustomListStyle | (r->tabStops[0] ? LBS_USETABSTOPS : 0);
        // The sort option is a different bit for each kind: 1 for a window that is only a list, 2
        // for a list beside text.
        if ((r->subtype == WS_CUSTOM_TEXT_AND_LIST && (q.listOptions & 2)) ||
            (r->subtype == WS_CUSTOM_LIST && (q.listOptions & 1)))
            ls |= LBS_SORT;
        if (r->subtype == WS_CUSTOM_TEXT_AND_LIST && !q.scrollBar) ls |= WS_BORDER;
        MakeListBox(r, ls);
    }
    if (q.scrollBar) MakeScrollBar(r, true);
    LayoutWindowControls(r->window, 99);
    HWND w = r->window;
    // The requested size is that of the text area, which is known only after a first layout. The
    // window then grows by the difference, for example 300 - 280 = 20 pixels, and the controls are
    // laid out again for the new size.
    if (q.clientWidth > 0 && q.clientHeight > 0) {
        RECT area, outer, client;
        GetWindowClientRect(w, &area, 1);
        GetWindowRect(w, &outer);
        GetClientRect(w, &client);
        int dw = q.clientWidth - (area.right - area.left), dh = q.clientHeight - (area.bottom - area.top);
        SetWindowPos(w, nullptr, 0, 0, outer.right - outer.left + dw, outer.bottom - outer.top + dh,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        LayoutWindowControls(w, 99);
    }
    // Centring follows the size correction because it uses the final size. An MDI child is centred
    // in client coordinates of the MDI client, a desktop window on the screen: 300 wide within 800
    // gives x = 250.
    if (q.centre) {
        RECT outer, within;
        GetWindowRect(w, &outer);
        if (IsMdiChild(w)) GetClientRect(MdiClient, &within);
        else GetWindowRect(GetDesktopWindow(), &within);
        int ww = outer.right - outer.left, wh = outer.bottom - outer.top;
        SetWindowPos(w, nullptr, within.left + (within.right - within.left - ww) / 2,
                     within.top + (within.bottom - within.top - wh) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (r->pictureFlag) {
        RECT area;
        GetWindowClientRect(w, &area, 1);
        HDC dc = GetDC(w);
        if (dc) {
            // At least one pixel each way, because a zero-sized request would not give a bitmap in
            // the screen's colour format.
            int bw = area.right - area.left > 0 ? area.right - area.left : 1;
            int bh = area.bottom - area.top > 0 ? area.bottom - area.top : 1;
            r->backgroundBitmap = CreateCompatibleBitmap(dc, bw, bh);
            HDC mem = CreateCompatibleDC(dc);
            if (mem && r->backgroundBitmap) {
                HGDIOBJ old = SelectObject(mem, r->backgroundBitmap);
                HBRUSH brush = CreateSolidBrush(PaletteColour(BackgroundColour));
                RECT all = {0, 0, bw, bh};
                // A new bitmap has undefined contents, so it is filled with the background colour.
                // The old bitmap is then selected back, which frees this one to be selected into
                // another device context.
                FillRect(mem, &all, brush);
                DeleteObject(brush);
                SelectObject(mem, old);
            }
            if (mem) DeleteDC(mem);
            ReleaseDC(w, dc);
        }
    }
    ShowNewWindow(r);
    return w;
}

// ---- the entry point ----

HWND CreateTypedWindow(const char *name, int type, int subtype, int flag)
{
    WindowRecord *record = nullptr;
    HWND window = nullptr;
    // A nested call or an unknown type leaves record null and falls through to the failure message
    // at the end.
    if (!CreationInProgress && type >= WT_STATUS && type <= WT_CUSTOM) record = NewWindowRecord(1);
    if (record) {
        size_t n = name ? strlen(name) : 0;
        // A name longer than kWindowNameKept is cut to that length and given the continuation
        // mark, so two long names with the same beginning end up the same in the record.
        if (n > (size_t)kWindowNameKept) {
            memcpy(record->name, name, kWindowNameKept);
            record->name[kWindowNameKept] = 0;
            AppendText(record->name, kNameContinuationMark);
        } else {
            CopyText(record->name, name);
        }
        record->backgroundFlag = (unsigned char)flag;
        record->type = (unsigned char)type;
        record->subtype = (unsigned char)subtype;

        memset(&Request, 0, sizeof Request);
        PendingOnTopRequest = 0; // only this window's stored placement may ask for it
        CopyText(Request.title, record->name);
        Request.x = Request.y = Request.width = Request.height = CW_USEDEFAULT;
        // Taken before the creator runs, since creating and showing the window can change the
        // active child.
        Request.previousChild = ActiveChild;
        int savedCascade = OptionSetting(OPT_CASCADE_MODE), savedTile = OptionSetting(OPT_TILE_MODE);

        CreationInProgress = 1;
        switch (type) {
        case WT_STATUS: window = CreateStatusWindow(record); break;
        case WT_CHANNEL: window = CreateChannelWindow(record); break;
        case WT_PRIVATE: window = CreatePrivateWindow(record); break;
        case WT_TRANSFER: window = CreateTransferWindow(record); break;
        case WT_CHANNEL_LIST: window = CreateChannelListWindow(record); break;
        case WT_FINGER: window = CreateFingerWindow(record); break;
        case WT_URL_LIST: window = CreateUrlListWindow(record); break;
        case WT_NOTIFY_LIST: window = CreateNotifyListWindow(record); break;
        case WT_LINKS: window = CreateLinksWindow(record); break;
        default: window = CreateCustomWindow(record); break;
        }
        CreationInProgress = 0;
        OptionSetting(OPT_CASCADE_MODE) = savedCascade;
        OptionSetting(OPT_TILE_MODE) = savedTile;

        // Messages handled during creation can close the new window again, so the record must
        // still be alive and still own this window before it is used.
        if (window && IsWindowRecordAlive(record) && record->window == window) {
            // The test for an existing procedure prevents a second subclassing, which would store
            // WheelSubclassProc as its own predecessor and make it call itself without end.
            if (record->inputBox && !record->inputBoxProc)
                record->inputBoxProc =
                    (WNDPROC)SetWindowLongPtrA(record->inputBox, GWLP_WNDPROC, (LONG_PTR)WheelSubclassProc);
            if (SortWindowsOption) WindowList = SortWindowList(WindowList);
            if (OptionSetting(OPT_SWITCHBAR_SHOWN)) {
                LayoutSwitchbar();
                RedrawSwitchbarButton(nullptr);
            }
            return window;
        }
        if (IsWindowRecordAlive(record)) {
            // The handle is taken out of the record first, so the record no longer points to the
            // window while it is being destroyed, and is then freed once here.
            if (record->window && IsWindow(record->window)) {
                HWND w = record->window;
                record->window = nullptr;
                DestroyWindow(w);
            }
            FreeWindowRecord(record);
        }
    }
    // Every failure ends here, but the message needs a status window, so a failure to create the
    // first status window is reported only by the null result.
    if (StatusWindow) PrintLine(StatusWindow, LoadResString(MSG_WINDOW_CREATE_FAILED), InfoColour);
    return nullptr;
}

// ---- layout ----

static void Place(HWND control, int x, int y, int w, int h)
{
    if (control) MoveWindow(control, x, y, w, h, TRUE);
}

void LayoutWindowControls(HWND window, int sizeCode)
{
    WindowRecord *r = FindWindowRecord(window);
    if (!r) return;
    // A minimised window has no useful client area; laying out against it would collapse the
    // controls.
    if (sizeCode == SIZE_MINIMIZED) {
        UpdateWindowSystemMenu(window);
        return;
    }
    RECT c;
    GetClientRect(window, &c);
    int W = c.right, H = c.bottom;
    // Input box height: with a line height of 16, two lines and a border of 2 this is 32 + 4 = 36.
    // The box is placed one pixel taller than that, so its lower edge falls below the window.
    int I = r->lineHeight * (r->twoLineInput ? 2 : 1) + 2 * r->inputBorderHeight;
    int B = GetSystemMetrics(SM_CXVSCROLL), S = r->sideListWidth;
    int g1 = 0, g2 = 0, g3 = 0;
    int ix, iw;
    if (r->borderedInput) {
        // The box starts left of the window and is wider by both borders, which hides its side
        // borders.
        ix = -r->inputBorderWidth;
        iw = W + 2 * r->inputBorderWidth;
    } else {
        ix = 0;
        iw = W;
        g1 = 2, g2 = 2, g3 = 1;
    }
    // A custom window without an input box gives its full height to the text and the list.
    if (!r->inputBox && r->type == WT_CUSTOM) I = g1 = g2 = 0;

    switch (r->type) {
    case WT_CHANNEL:
        // List on the right. With W 600, H 400, S 100, B 17, a bordered box and I 20, the list
        // starts at 498 with width 102 and the scroll bar at 481, directly to its left.
        if (r->sideListPosition == 0) {
            Place(r->inputBox, ix, H - I, iw, I + 1);
            Place(r->sideList, W - S - 2, 0, S + 2, H - I - g2);
            Place(r->scrollBar, W - S - B - 2, 0, B, H - I + 1 - g1);
            break;
        }
        if (r->sideListPosition == 1) {
            // List on the left: it takes the full window height, and the input box begins beside
            // it instead of running below it.
            Place(r->inputBox, S + g3, H - I, W - S + 1, I + 1);
            Place(r->sideList, 0, 0, S, H);
            Place(r->scrollBar, W - B, 0, B, H - I + 1 - g1);
            break;
        }
        [[fallthrough]];
    case WT_STATUS:
    case WT_PRIVATE:
        Place(r->inputBox, ix, H - I, iw, I + 1);
        Place(r->scrollBar, W - B, 0, B, H - I + 1 - g1);
        break;
    case WT_TRANSFER: break;
    case WT_CHANNEL_LIST:
    case WT_URL_LIST:
    case WT_NOTIFY_LIST: Place(r->sideList, 0, 0, W, H); break;
    case WT_FINGER: Place(r->scrollBar, W - B, 0, B, H); break;
    case WT_LINKS:
        Place(r->scrollBar, W - B, 0, B, H);
        Place(r->sideList, 0, 0, W, H);
        break;
    default: // custom
        Place(r->inputBox, ix, H - I, iw, I + 1);
        if (r->subtype == WS_CUSTOM_LIST) {
            Place(r->sideList, 0, 0, W, H - I - g2);
        } else if (r->subtype == WS_CUSTOM_TEXT_AND_LIST) {
            if (r->scrollBar) {
                Place(r->sideList, W - S, 0, S, H - I - g2);
                Place(r->scrollBar, W - S - B, 0, B, H - I + 1 - g1);
            } else {
                // This list has a border of its own. Starting at -1 and ending one pixel past the
                // right edge pushes the top and right borders out of view, leaving the left one as
                // the divider from the text.
                Place(r->sideList, W - S - 1, -1, S + 2, H - I + 2 - g2);
            }
        } else {
            Place(r->scrollBar, W - B, 0, B, H - I + 1 - g1);
        }
        break;
    }
    if (sizeCode == 99) return;

    if (r->type == WT_CHANNEL && r->scrollBar) InvalidateRect(r->scrollBar, nullptr, TRUE);
    if (r->backgroundBitmap) {
        if (r->type == WT_CUSTOM && r->pictureFlag) GrowPictureBitmap(r);
        else if (r->type == WT_STATUS || r->type == WT_CHANNEL || r->type == WT_PRIVATE || r->type == WT_FINGER)
            PaintWindowBackground(window, 0);
    }
    // Read before the scroll bar is recalculated, so that a view that was at the newest line stays
    // there after the resize.
    bool atEnd = r->scrollPosition == r->lastScrollPosition;
    GetWindowClientRect(window, nullptr, 1);
    UpdateWindowScrollBar(r, atEnd ? 1 : 0);
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    UpdateWindowSystemMenu(window);
}
