// Window records and lookup (see window_list.h). The record list is a plain
// singly linked list in creation order; lookups walk it from the head.
#include "frame/window_list.h"

#include <cstdlib>
#include <cstring>

#include "chrome/chrome_standins.h"
#include "extensions/extensions_standins.h"
#include "foundation/bounded_text.h"
#include "foundation/option_vectors.h"
#include "foundation/string_list.h"
#include "frame/child_messages.h"
#include "frame/child_window.h"
#include "frame/frame_standins.h"
#include "frame/frame_window.h"
#include "frame/window_fonts.h"
#include "media/media_standins.h"

// Keeps the window records in a linked list and works out text areas, scroll ranges, activation
// and focus from them. NewWindowRecord appends a record, the lookups find it by handle or name,
// and FreeWindowRecord releases what it owns and unlinks it. GetWindowClientRect caches the text
// area in the record, and UpdateWindowScrollBar uses that cache for a links window.
// ActivateChildWindow brings a window forward; FocusChildWindow then brings palette, toolbar,
// switchbar and focus event into line with it. The globals below hold the current windows these
// steps share.
WindowRecord *WindowList = nullptr;
HWND MainWindow = nullptr;
HWND MdiClient = nullptr;
HWND ActiveChild = nullptr;
HWND StatusWindow = nullptr;
HWND ChannelListWindow = nullptr;
HWND UrlListWindow = nullptr;
HWND NotifyListWindow = nullptr;
HWND LinksWindow = nullptr;
HWND FingerWindow = nullptr;
HWND MessageWindow = nullptr;
int HelpContext = 0;

// FocusChildWindow sets these before it posts CM_FOCUS_EVENT. The visible flag is 1 only for a
// window that is shown and not minimised.
HWND FocusEventWindow = nullptr;
HWND FocusEventPrevious = nullptr;
int FocusEventVisible = 0;

// The window that FocusChildWindow saw last (tab completion is reset when
// another one gets the focus).
static HWND LastFocusedWindow = nullptr;

// With link 0 the record stays out of WindowList, so no lookup finds it and the caller holds the
// pointer. Returns null when memory runs out.
WindowRecord *NewWindowRecord(int link)
{
    // calloc clears everything, so only fields with a default other than 0 are set below, and the
    // null handles make a fresh record fit for FreeWindowRecord.
    WindowRecord *r = (WindowRecord *)calloc(1, sizeof(WindowRecord));
    if (!r) return nullptr;
    r->logHandle = -1;
    r->markerSeen = 1;
    r->timeStampMode = 2;
    r->visibleFlag = 1;
    // 2 means that the global line spacing option decides (see WindowRowHeight).
    r->lineSpacing = 2;
    r->speakChoice = 2;
    // Gives stops at 8, 16, 24 and so on up to 400.
    for (int i = 0; i < 50; ++i) r->tabStops[i] = 8 * (i + 1);
    // A negative top marks the text area as not yet computed; GetWindowClientRect works it out on
    // first use.
    r->textArea.left = r->textArea.top = r->textArea.right = r->textArea.bottom = -1;
    CopyText(r->fontFace, kDefaultFontFace);
    r->fontSize = kDefaultFontSize;
    r->fontWeight = kDefaultFontWeight;
    r->charSet = kDefaultFontCharSet;
    if (link) {
        // tail points at the link to fill, which is WindowList itself while the list is empty, so
        // the first record needs no special case.
        WindowRecord **tail = &WindowList;
        while (*tail) tail = &(*tail)->next;
        *tail = r;
    }
    return r;
}

// Works for unlinked records too: the search at the end then finds nothing. The pointer must not
// be used afterwards.
void FreeWindowRecord(WindowRecord *record)
{
    if (!record) return;
    // The input box may outlive the record, so it gets its own procedure back; IsWindow skips a
    // box that is already destroyed.
    if (record->inputBox && record->inputBoxProc && IsWindow(record->inputBox))
        SetWindowLongPtrA(record->inputBox, GWLP_WNDPROC, (LONG_PTR)record->inputBoxProc);
    record->inputBoxProc = nullptr;
    if (record->backgroundBitmap) DeleteObject(record->backgroundBitmap);
    // In a custom window this handle can belong to the picture cache, which then keeps it;
    // otherwise the record owns it.
    if (record->backgroundPalette &&
        (record->type != WT_CUSTOM || !IsCachedPicture((HBITMAP)record->backgroundPalette)))
        DeleteObject(record->backgroundPalette);
    if (record->backgroundObject) DeleteObject(record->backgroundObject);
    if (record->font) DeleteObject(record->font);
    if (record->icon) DestroyIcon(record->icon);
    record->backgroundBitmap = nullptr;
    record->backgroundPalette = nullptr;
    record->backgroundObject = nullptr;
    record->font = nullptr;
    record->icon = nullptr;
    free(record->backgroundFile);
    record->backgroundFile = nullptr;
    // The log is closed before its handle and path are reset, because CloseWindowLog is given the
    // record.
    if (record->logHandle != -1 || record->logPath[0]) CloseWindowLog(record);
    record->logPath[0] = 0;
    record->logHandle = -1;
    ListFree(record->extraList);
    ListFree(record->memberList);
    ListFree(record->rememberedMembers);
    ListFree(record->lineList);
    ListFree(record->inputHistory);
    ListFree(record->clickList);
    ListFree(record->banList);
    record->extraList = record->memberList = record->rememberedMembers = nullptr;
    record->lineList = record->inputHistory = record->clickList = record->banList = nullptr;
    record->markerLine = record->markerJumpBack = nullptr;
    HashTableClear(&record->memberHash, 1);
    // p walks the links, not the records, so the first record is removed in the same way as a
    // later one.
    for (WindowRecord **p = &WindowList; *p; p = &(*p)->next) {
        if (*p == record) { *p = record->next; break; }
    }
    free(record);
}

// Compares addresses only and never reads through record, so a pointer to a record that has been
// freed can be asked about.
int IsWindowRecordAlive(const WindowRecord *record)
{
    if (!record) return 0;
    for (const WindowRecord *r = WindowList; r; r = r->next)
        if (r == record) return 1;
    return 0;
}

WindowRecord *FindWindowRecord(HWND window)
{
    // Records without a window hold a null handle, so a null argument would match one of them.
    if (!window) return nullptr;
    for (WindowRecord *r = WindowList; r; r = r->next)
        if (r->window == window) return r;
    return nullptr;
}

WindowRecord *FindWindowRecordByName(const char *name)
{
    if (!name || !*name) return nullptr;
    // Records without a window or name are passed over; among equal names the earliest created
    // wins.
    for (WindowRecord *r = WindowList; r; r = r->next)
        if (r->window && r->name[0] && CompareListText(r->name, name) == 0) return r;
    return nullptr;
}

int IsMdiChild(HWND window)
{
    // Only direct children of the MDI client count; while there is no client the answer is 0.
    return window && MdiClient && GetParent(window) == MdiClient ? 1 : 0;
}

int GetSystemMetric(int index) { return GetSystemMetrics(index); }

void GetClientRectWithScrollBars(HWND window, RECT *out)
{
    GetClientRect(window, out);
    LONG style = GetWindowLongA(window, GWL_STYLE);
    // GetClientRect leaves out the window's own scroll bars, so their thickness is added back.
    if (style & WS_HSCROLL) out->bottom += GetSystemMetrics(SM_CYHSCROLL);
    if (style & WS_VSCROLL) out->right += GetSystemMetrics(SM_CXVSCROLL);
}

// A control's window rectangle in the client coordinates of its parent.
static RECT ChildRect(HWND parent, HWND control)
{
    RECT r;
    GetWindowRect(control, &r);
    // A RECT is converted as two points, its top left and bottom right corners; the null source
    // means screen coordinates.
    MapWindowPoints(nullptr, parent, (POINT *)&r, 2);
    return r;
}

WindowRecord *GetWindowClientRect(HWND window, RECT *out, int recompute)
{
    WindowRecord *record = FindWindowRecord(window);
    if (!record) {
        // The main background is matched separately when the list has no record for the window.
        // Its area is refreshed only on request. For an unknown window the result is null and out
        // is left alone.
        if (!window || !MainBackground || MainBackground->window != window) return nullptr;
        record = MainBackground;
        if (recompute) GetClientRectWithScrollBars(window, &record->textArea);
        if (out) *out = record->textArea;
        return record;
    }
    if (record->textArea.top < 0 || recompute) {
        RECT area;
        GetClientRect(window, &area);
        area.left = area.top = 0;
        // The text ends where the scroll bar or, without one, the side list begins. In a client
        // area of 400 by 300 with the bar at 384 and an unbordered input box at 280, the area is
        // 0, 0, 384, 278.
        if (record->scrollBar) {
            area.right = ChildRect(window, record->scrollBar).left;
            if (record->sideListPosition == 1) area.left = record->sideListWidth;
        } else if (record->sideList) {
            area.right = ChildRect(window, record->sideList).left;
        }
        if (record->inputBox) {
            area.bottom = ChildRect(window, record->inputBox).top;
            if (!record->borderedInput) area.bottom -= 2;
        }
        // A window too small for its controls gives negative edges, which become 0 so that the
        // area stays usable.
        if (area.left < 0) area.left = 0;
        if (area.top < 0) area.top = 0;
        if (area.right < 0) area.right = 0;
        if (area.bottom < 0) area.bottom = 0;
        record->textArea = area;
    }
    if (out) *out = record->textArea;
    return record;
}

void GetWindowRectInClient(HWND window, RECT *out)
{
    RECT r;
    // A minimised or hidden window reports its restored bounds, not its present ones.
    if (IsIconic(window) || !IsWindowVisible(window)) {
        WINDOWPLACEMENT wp = {};
        wp.length = sizeof wp;
        GetWindowPlacement(window, &wp);
        r = wp.rcNormalPosition;
    } else {
        GetWindowRect(window, &r);
        if (IsMdiChild(window)) MapWindowPoints(nullptr, MdiClient, (POINT *)&r, 2);
    }
    // out->right and out->bottom receive width and height: edges at 10 and 210 give a left of 10
    // and a right of 200.
    out->left = r.left;
    out->top = r.top;
    out->right = r.right - r.left;
    out->bottom = r.bottom - r.top;
}

void GetWorkArea(RECT *out)
{
    // The whole desktop serves when the system does not report a work area.
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, out, 0)) GetWindowRect(GetDesktopWindow(), out);
}

int WindowRowHeight(const WindowRecord *record)
{
    int h = record->lineHeight;
    if (record->lineSpacing == 1 || (record->lineSpacing == 2 && OptionSetting(OPT_LINE_SPACING) == 1))
        h *= 2;
    // Never below 1, because UpdateWindowScrollBar divides by it, also before a font has been
    // measured.
    return h > 0 ? h : 1;
}

void UpdateWindowScrollBar(WindowRecord *record, int mode)
{
    if (!record || !record->scrollBar) return;
    int last;
    if (record->type == WT_LINKS) {
        // A links window stops when its last line reaches the bottom: 100 lines in 320 pixels with
        // rows of 16 show 20, so the last position is 80. In other windows the last line itself
        // can be reached, here position 99.
        int rows = (record->textArea.bottom - record->textArea.top) / WindowRowHeight(record);
        last = record->lineCount - rows;
    } else {
        last = record->lineCount - 1;
    }
    if (last < 0) last = 0;
    record->lastScrollPosition = last;
    // Mode 1 jumps to the end; otherwise the position is kept unless the range has shrunk below
    // it.
    if (mode == 1 || record->scrollPosition > last) record->scrollPosition = last;
    if (record->scrollPosition < 0) record->scrollPosition = 0;
    SetScrollRange(record->scrollBar, SB_CTL, 0, last, FALSE);
    SetScrollPos(record->scrollBar, SB_CTL, record->scrollPosition, TRUE);
    if (last == 1) {
        InvalidateRect(record->scrollBar, nullptr, TRUE);
        UpdateWindow(record->scrollBar);
    }
}

// Moves the focus into a window: its input box, else its side list, when
// that control is shown and the window is not minimised.
static void FocusInputOrList(HWND window, const WindowRecord *record)
{
    if (!record || IsIconic(window)) return;
    if (record->inputBox && IsWindowVisible(record->inputBox)) SetFocus(record->inputBox);
    else if (record->sideList && IsWindowVisible(record->sideList)) SetFocus(record->sideList);
}

void ActivateChildWindow(HWND window)
{
    if (!window || IsIconic(window) || !IsWindowVisible(window)) return;
    int mdi = IsMdiChild(window);
    // While a window outside the MDI client is the active one, an MDI child is only raised and
    // ActiveChild stays as it is.
    if (mdi && ActiveChild && ActiveChild != window && IsWindow(ActiveChild) && !IsMdiChild(ActiveChild)) {
        BringWindowToTop(window);
        return;
    }
    BringWindowToTop(window);
    // An MDI child does not take the focus while the application is inactive, but it is still
    // noted as ActiveChild below.
    if (!mdi || AppActiveWindow) {
        SetActiveWindow(window);
        SetForegroundWindow(window);
        // The window itself takes the focus first, so it keeps it when there is no visible input
        // box or list to pass it on to.
        SetFocus(window);
        FocusInputOrList(window, FindWindowRecord(window));
    }
    ActiveChild = window;
}

void RestoreAndActivateWindow(HWND window, int flag)
{
    if (!window || !IsWindow(window)) return;
    if (IsIconic(window) || !IsWindowVisible(window)) {
        ShowWindow(window, SW_RESTORE);
        ShowWindow(window, SW_SHOWNA);
    }
    // A nonzero flag raises the window without activating it or moving the focus.
    if (flag) {
        SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    } else {
        SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
        SetFocus(window);
    }
}

// Selects and realises a palette in the window's device context.
static bool RealisePalette(HWND window, HGDIOBJ palette)
{
    if (!window || !palette || GetObjectType(palette) != OBJ_PAL) return false;
    HDC dc = GetDC(window);
    if (!dc) return false;
    HPALETTE old = SelectPalette(dc, (HPALETTE)palette, FALSE);
    RealizePalette(dc);
    // The old palette goes back before the device context is released, so the picture's palette is
    // not left selected.
    if (old) SelectPalette(dc, old, FALSE);
    ReleaseDC(window, dc);
    return true;
}

static bool HasPicturePalette(const WindowRecord *r)
{
    // The type check matters because backgroundPalette can also hold a handle that is not a
    // palette.
    return r && r->backgroundBitmap && r->backgroundPalette && GetObjectType(r->backgroundPalette) == OBJ_PAL;
}

// The palette step of FocusChildWindow: the focused window's own picture
// palette, else that of the first shown MDI child that has one, else the
// main background's.
static void RealiseFocusPalette(HWND window, WindowRecord *record)
{
    bool done = false;
    if (IsMdiChild(window)) {
        if (MainWindow && IsWindowVisible(MainWindow)) {
            if (HasPicturePalette(record)) {
                done = RealisePalette(window, record->backgroundPalette);
            } else {
                // The walk goes in creation order and stops at the first palette that could be
                // realised.
                for (WindowRecord *r = WindowList; r && !done; r = r->next) {
                    if (!r->window || !IsMdiChild(r->window) || IsIconic(r->window) ||
                        !IsWindowVisible(r->window) || !HasPicturePalette(r))
                        continue;
                    done = RealisePalette(r->window, r->backgroundPalette);
                }
            }
        }
    } else if (HasPicturePalette(record)) {
        done = RealisePalette(window, record->backgroundPalette);
    }
    if (!done && HasPicturePalette(MainBackground))
        RealisePalette(MainBackground->window, MainBackground->backgroundPalette);
}

void FocusChildWindow(HWND window)
{
    // Returning to the same window keeps a tab completion in progress.
    if (!LastFocusedWindow || window != LastFocusedWindow) ResetCompletion();
    LastFocusedWindow = window;
    CloseColourPopup();
    EndTextSelection();

    WindowRecord *record = FindWindowRecord(window);
    // The steps above also run for a window without a record; the rest needs one.
    if (!record) return;
    StopWindowAlert(window);
    HelpContext = 10;
    ActiveChild = window;
    ActivateVoiceMenu();

    RealiseFocusPalette(window, record);

    // The palette was realised just before, so a window with a picture is repainted whole with the
    // new colours.
    if (record->backgroundBitmap) InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    record->activityLevel = 0;
    if (window == NotifyListWindow) SetToolbarNotifyGlyph(0);
    if (window == UrlListWindow) SetToolbarUrlGlyph(0);

    if (record->inputBox) SetFocus(record->inputBox);
    else if (record->sideList) SetFocus(record->sideList);

    if (OptionSetting(OPT_SWITCHBAR_SHOWN)) {
        if (IsZoomed(window)) {
            ++SwitchbarRedrawCounter;
            PostMessageA(window, ChildMessage(CM_SWITCHBAR_REDRAW), 0, 0);
        }
        RedrawSwitchbarButton(nullptr);
    }

    if (OptionSetting(OPT_SCRIPT_EVENTS_ON)) {
        int visible = !IsIconic(window) && IsWindowVisible(window);
        // Focusing the same window again in the same state posts nothing. When only its visibility
        // changed, the previous window is the window itself.
        if (window != FocusEventWindow || visible != FocusEventVisible) {
            FocusEventPrevious = FocusEventWindow;
            FocusEventWindow = window;
            FocusEventVisible = visible;
            // Posted, not sent, so the event is handled after this focus change has finished.
            PostMessageA(window, ChildMessage(CM_FOCUS_EVENT), 0, 0);
        }
    }
}

void ForgetFocusedWindow()
{
    // With these cleared, the next focus resets tab completion and counts as a change, even for
    // the same window.
    LastFocusedWindow = nullptr;
    FocusEventWindow = nullptr;
    FocusEventVisible = 0;
}
