// Window fonts (see window_fonts.h): the stored value per kind of window,
// creating and measuring fonts, applying them to a window's controls, and
// the font dialog with its apply-to-all check box.
#include "frame/window_fonts.h"

#include <commdlg.h>

#include <cstdlib>
#include <cstring>

#include "dcc/dcc_standins.h"
#include "foundation/bounded_text.h"
#include "foundation/control_ids.h"
#include "foundation/error_sound.h"
#include "foundation/option_vectors.h"
#include "foundation/program_paths.h"
#include "foundation/resource_ids.h"
#include "foundation/resource_strings.h"
#include "foundation/settings_schema.h"
#include "foundation/settings_store.h"
#include "foundation/string_list.h"
#include "foundation/text_limits.h"
#include "foundation/window_helpers.h"
#include "frame/frame_standins.h"
#include "frame/frame_window.h"
#include "frame/member_list.h"
#include "frame/startup.h"
#include "frame/window_create.h"
#include "frame/window_keys.h"
#include "frame/window_list.h"
#include "irc/irc_standins.h"

// Turns stored font text into a live font on a window and back again. LoadWindowFont picks the
// settings key and fills the record through DecodeFontValue. SetWindowFont takes a new choice, has
// CreateWindowFont make and measure it, updates the record, lets ApplyWindowFont restyle the
// controls, and stores the value in FormatFontValue's form. ChooseWindowFont runs the font dialog
// and hands its result to SetWindowFont. The apply-to-all flag links them: the dialog hook raises
// it, ChooseWindowFont turns it into the choice number, SetWindowFont reads it, and it is then
// cleared.
int FontApplyToAll = 0;

// The default face asks for a fixed-pitch font, so that where it is missing
// the system's own fixed-pitch face stands in; other faces are taken as
// they are.
static BYTE FontPitch(const char *face)
{
    return CompareListText(face, kDefaultFontFace) == 0 ? FIXED_PITCH | FF_MODERN : DEFAULT_PITCH | FF_DONTCARE;
}

static int FontDialogOpen = 0;          // re-entry guard of the font dialog
static HWND FontDialogTarget = nullptr; // the window whose font the dialog changes

// A null value takes the same path as a text without a comma, so all four outputs are set for
// every input. faceSize must be at least 1, because the cut below leaves room for the terminator.
void DecodeFontValue(const char *value, char *face, int faceSize, int *size, int *weight, int *charSet)
{
    const char *comma = value ? strchr(value, ',') : nullptr;
    int number = kStoredFontDefault;
    int set = kStoredFontDefaultCharSet;
    if (!comma) {
        CopyText(face, faceSize, kDefaultFontFace);
    } else {
        size_t n = (size_t)(comma - value);
        // A longer name is shortened, not refused: first to the 90 characters kept, then to what
        // the buffer holds.
        if (n > (size_t)kFontFaceKept) n = kFontFaceKept;
        if ((int)n >= faceSize) n = faceSize - 1;
        memcpy(face, value, n);
        face[n] = 0;
        // atoi stops at the next comma, so "Verdana,710,0" gives 710 here: weight 710 / 100 * 100
        // = 700 and size 710 % 100 = 10. Text that is not a number gives 0 and so falls back to
        // 412.
        number = atoi(comma + 1);
        if (number < 1) number = kStoredFontDefault;
        const char *second = strchr(comma + 1, ',');
        if (second) set = atoi(second + 1);
    }
    *weight = number / 100 * 100;
    *size = number % 100;
    *charSet = set;
}

// Weight and size share one number: weight 700 with size 10 is written as 710. DecodeFontValue can
// split it again only when the weight is a multiple of 100 and the size is between 0 and 99.
char *FormatFontValue(const char *face, int size, int weight, int charSet, char *out, int outSize)
{
    char cut[kFontFaceKept + 1];
    CopyText(cut, face);
    return FormatText(out, outSize, "%s,%d,%d", cut, weight + size, charSet);
}

// The stored font key of a window kind (fixed keys only; channels add their
// own key first).
static const char *KindFontKey(const WindowRecord *r)
{
    // Private and transfer windows need the subtype too, because each of these types covers two
    // kinds with separate keys.
    switch (r->type) {
    case WT_STATUS: return kFontKeyStatus;
    case WT_CHANNEL: return kFontKeyChannels;
    case WT_PRIVATE: return r->subtype == WS_MESSAGE_WINDOW ? kFontKeyMessage : kFontKeyQueries;
    case WT_TRANSFER: return r->subtype == WS_RECEIVE ? kFontKeyReceive : kFontKeySend;
    case WT_CHANNEL_LIST: return kFontKeyChannelList;
    case WT_FINGER: return kFontKeyFinger;
    case WT_URL_LIST: return kFontKeyUrlList;
    case WT_NOTIFY_LIST: return kFontKeyNotifyList;
    case WT_LINKS: return kFontKeyLinks;
    case WT_CUSTOM: return kFontKeyCustom;
    default: return kFontKeyOther;
    }
}

// Fills only the description of the font; no font object is made, so CreateWindowFont still has to
// run.
void LoadWindowFont(WindowRecord *record)
{
    if (!record) return;
    char value[kValueBuffer] = "";
    // A handed-over font text replaces the settings file altogether. Emptying it sends the next
    // custom window back to the stored value.
    if (record->type == WT_CUSTOM && CustomWindowRequest.fontText[0]) {
        CopyText(value, CustomWindowRequest.fontText);
        CustomWindowRequest.fontText[0] = 0; // used once
    } else {
        if (record->type == WT_CHANNEL) {
            char key[kWindowKeyBuffer];
            // A name that gives no key, or a key with nothing stored, leaves value empty, and the
            // key shared by all channels is read next.
            if (EncodeWindowKey(record->name, key, sizeof key))
                IniReadString(kSectionFonts, key, nullptr, value, sizeof value, SettingsPath);
        }
        if (!value[0]) IniReadString(kSectionFonts, KindFontKey(record), nullptr, value, sizeof value, SettingsPath);
    }
    // If nothing was found, value is still empty here and the decoder supplies the default font.
    DecodeFontValue(value, record->fontFace, sizeof record->fontFace, &record->fontSize, &record->fontWeight,
                    &record->charSet);
}

int CreateWindowFont(WindowRecord *record, const char *face, int size, int weight, int charSet)
{
    if (!record) return 0;
    // A negative height asks for the character height; a positive one would mean the whole cell,
    // including internal leading.
    HFONT font = CreateFontA(-size, 0, 0, 0, weight, 0, 0, 0, (BYTE)charSet, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FontPitch(face), face);
    if (!font) return 0;
    // The desktop stands in for measuring while there is no main window.
    HWND measureOn = MainWindow ? MainWindow : GetDesktopWindow();
    HDC dc = GetDC(measureOn);
    if (dc) {
        HGDIOBJ old = SelectObject(dc, font);
        TEXTMETRICA tm;
        if (GetTextMetricsA(dc, &tm)) {
            // With an average width of 7 and a maximum of 15, the unit is (7 + 15) / 2 = 11. A
            // height of 15 without external leading gives a line height of 16.
            record->charUnit = (tm.tmAveCharWidth + tm.tmMaxCharWidth) / 2;
            record->lineHeight = tm.tmHeight + tm.tmExternalLeading + 1;
        }
        // The font has to leave the device context before it can be deleted later, so the old
        // object goes back first.
        SelectObject(dc, old);
        ReleaseDC(measureOn, dc);
    }
    // The record owns its font: it is deleted here when replaced and in FreeWindowRecord at the
    // end. A side list that was given the old handle needs ApplyWindowFont next.
    if (record->font) DeleteObject(record->font);
    record->font = font;
    return 1;
}

int SideListItemHeight(const WindowRecord *r)
{
    int lh = r->lineHeight;
    int height = lh - 1;
    bool listCustom = r->type == WT_CUSTOM && r->subtype == WS_CUSTOM_LIST;
    // Channels and custom list windows ignore the line spacing and keep the single height. For the
    // others, a line height of 16 gives 15 single, 2 * 16 - 2 = 30 double, and 15 + 16 / 3 = 20 in
    // the mode between.
    if (r->type != WT_CHANNEL && !listCustom) {
        int global = OptionSetting(OPT_LINE_SPACING);
        // A record value of 2 follows the global option, where 1 means double and 2 the mode
        // between; the record's own value for that mode is 3.
        if (r->lineSpacing == 1 || (r->lineSpacing == 2 && global == 1)) height = 2 * lh - 2;
        else if (r->lineSpacing == 3 || (r->lineSpacing == 2 && global == 2)) height = lh - 1 + lh / 3;
    }
    // The line height is 0 until a font has been measured; the list box still gets a height of at
    // least 1.
    return height > 0 ? height : 1;
}

// Re-creates the input box so that it takes the font (and a changed two-line
// choice), keeping its text and its wheel subclass.
static void RecreateInputBox(WindowRecord *r)
{
    if (!r->inputBox) return;
    char text[kValueBuffer];
    GetWindowTextA(r->inputBox, text, sizeof text);
    bool hadFocus = GetFocus() == r->inputBox;
    // The box gets its own procedure back before it is destroyed, so the subclass sees no closing
    // messages after inputBoxProc has been cleared.
    if (r->inputBoxProc) SetWindowLongPtrA(r->inputBox, GWLP_WNDPROC, (LONG_PTR)r->inputBoxProc);
    r->inputBoxProc = nullptr;
    DestroyWindow(r->inputBox);
    r->inputBox = nullptr;
    // inputBox was cleared above, so a failed creation leaves the record without a box instead of
    // with a dead handle.
    if (!CreateInputBox(r)) return;
    SetWindowTextA(r->inputBox, text);
    // Puts the caret behind the restored text, where typing goes on.
    SendMessageA(r->inputBox, EM_SETSEL, (WPARAM)strlen(text), (LPARAM)strlen(text));
    r->inputBoxProc = (WNDPROC)SetWindowLongPtrA(r->inputBox, GWLP_WNDPROC, (LONG_PTR)WheelSubclassProc);
    // Destroying the old box lost the focus, so the new one takes it, but only if the old one had
    // it.
    if (hadFocus) SetFocus(r->inputBox);
}

void ApplyWindowFont(WindowRecord *record)
{
    if (!record || !record->window) return;
    RecreateInputBox(record);
    if (record->sideList) {
        HWND list = record->sideList;
        bool bar = (GetWindowLongA(list, GWL_STYLE) & WS_VSCROLL) != 0;
        // A visible scroll bar is hidden while font, width and item height change, and comes back
        // afterwards.
        if (bar) ShowScrollBar(list, SB_VERT, FALSE);
        SendMessageA(list, WM_SETFONT, (WPARAM)record->font, FALSE);
        SetMemberListWidth(record, 1);
        SendMessageA(list, LB_SETITEMHEIGHT, 0, SideListItemHeight(record));
        if (bar) ShowScrollBar(list, SB_VERT, TRUE);
        // WM_SETFONT was sent without a redraw request, so the notify list is invalidated here.
        if (record->type == WT_NOTIFY_LIST) InvalidateRect(list, nullptr, TRUE);
    }
    if (record->type == WT_TRANSFER) LayoutTransferWindow(record);
    // Layout follows the steps above because they change the sizes it has to arrange.
    LayoutWindowControls(record->window, SIZE_RESTORED);
    UpdateWindow(record->window);
}

int SetWindowFont(HWND window, const char *face, int size, int weight, int charSet)
{
    WindowRecord *r = FindWindowRecord(window);
    if (!r) return 0;
    char faceCopy[sizeof r->fontFace];
    // The copy lets a caller pass the record's own fontFace, which is written further down.
    CopyText(faceCopy, face);
    if (!CreateWindowFont(r, faceCopy, size, weight, charSet)) return 0;
    CopyText(r->fontFace, faceCopy);
    r->fontSize = size;
    r->fontWeight = weight;
    r->charSet = charSet;
    ApplyWindowFont(r);

    char value[kValueBuffer];
    FormatFontValue(faceCopy, size, weight, charSet, value, sizeof value);
    // A custom window's font stays in its record; no settings key is written.
    if (r->type == WT_CUSTOM) return 1;
    if (r->type == WT_CHANNEL) {
        char key[kWindowKeyBuffer];
        if (!EncodeWindowKey(r->name, key, sizeof key)) return 1;
        // LoadWindowFont prefers a channel's own value. With apply-to-all that entry is therefore
        // written as null and the value goes to the shared key; otherwise only this channel's
        // entry changes.
        if (FontApplyToAll) {
            IniWriteString(kSectionFonts, key, nullptr, SettingsPath);
            IniWriteString(kSectionFonts, kFontKeyChannels, value, SettingsPath);
        } else {
            IniWriteString(kSectionFonts, key, value, SettingsPath);
        }
        return 1;
    }
    // Without apply-to-all a query font lasts only as long as its record. The remaining kinds go
    // on to store their value.
    if (r->type == WT_PRIVATE && r->subtype != WS_MESSAGE_WINDOW && !FontApplyToAll) return 1;
    IniWriteString(kSectionFonts, KindFontKey(r), value, SettingsPath);
    return 1;
}

int PointSizeToPixelHeight(HWND window, const char *face, int size, int weight, int charSet)
{
    HDC dc = GetDC(window);
    if (!dc) return size;
    int height = size;
    // 12 points at 96 dots per inch give 12 * 96 / 72 = 16 pixels. The minus sign stays, so
    // CreateFontA matches the character height.
    if (size < 0) height = -MulDiv(-size, GetDeviceCaps(dc, LOGPIXELSY), 72);
    // Used when the font or its metrics cannot be had; otherwise the measured cell height replaces
    // it.
    int result = height < 0 ? -height : height;
    HFONT font = CreateFontA(height, 0, 0, 0, weight, 0, 0, 0, (BYTE)charSet, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FontPitch(face), face);
    if (font) {
        HGDIOBJ old = SelectObject(dc, font);
        TEXTMETRICA tm;
        if (GetTextMetricsA(dc, &tm)) result = tm.tmHeight;
        SelectObject(dc, old);
        DeleteObject(font);
    }
    ReleaseDC(window, dc);
    return result;
}

// The font dialog's hook: labels or hides the apply-to-all check box, places
// the dialog, and notes the check box when OK is pressed.
static UINT_PTR CALLBACK FontDialogHook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        const CHOOSEFONTA *cf = (const CHOOSEFONTA *)lParam;
        int choice = cf ? (int)cf->lCustData : 0;
        if (choice == 1 || choice == 2) {
            SetDlgItemTextA(dialog, IDC_FONT_APPLY_LABEL, LoadResString(choice == 1 ? MSG_FONT_ALL_CHANNELS_LABEL
                                                                                     : MSG_FONT_QUERY_LABEL));
            SetDlgItemTextA(dialog, IDC_FONT_APPLY_ALL, LoadResString(choice == 1 ? MSG_FONT_ALL_CHANNELS
                                                                                   : MSG_FONT_QUERIES));
        } else {
            ShowWindow(GetDlgItem(dialog, IDC_FONT_APPLY_LABEL), SW_HIDE);
            ShowWindow(GetDlgItem(dialog, IDC_FONT_APPLY_ALL), SW_HIDE);
        }
        FontApplyToAll = 0;
        PositionDialog(dialog, choice < 0 ? 30 : 7);
        return TRUE;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
        // The check box has to be read now, since the dialog's controls are gone when ChooseFontA
        // returns.
        if (IsDlgButtonChecked(dialog, IDC_FONT_APPLY_ALL) == BST_CHECKED) FontApplyToAll = 1;
    }
    // Returning 0 leaves the message to the dialog itself, which still has to act on OK.
    return 0;
}

int ChooseWindowFont(HWND owner, char *face, int *size, int *weight, int *charSet, int choice)
{
    if (FontDialogOpen) return 0;
    FontDialogOpen = 1;
    LOGFONTA lf = {};
    lf.lfHeight = -*size;
    lf.lfWeight = *weight;
    lf.lfCharSet = (BYTE)*charSet;
    CopyText(lf.lfFaceName, sizeof lf.lfFaceName, face);
    CHOOSEFONTA cf = {};
    cf.lStructSize = sizeof cf;
    cf.hwndOwner = owner;
    cf.lpLogFont = &lf;
    cf.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_LIMITSIZE | CF_FORCEFONTEXIST |
               CF_ENABLETEMPLATE | CF_ENABLEHOOK;
    cf.nSizeMin = 5;
    cf.nSizeMax = 30;
    cf.hInstance = AppInstance ? AppInstance : GetModuleHandleA(nullptr);
    cf.lpTemplateName = MAKEINTRESOURCEA(JisEncodingOn ? IDD_FONT_JIS : IDD_FONT);
    cf.lpfnHook = FontDialogHook;
    cf.lCustData = choice;
    FontApplyToAll = 0;
    UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    BOOL chosen = ChooseFontA(&cf);
    // The error mode applies to the whole process, so it is put back as soon as the dialog closes.
    SetErrorMode(oldMode);
    HWND target = FontDialogTarget ? FontDialogTarget : owner;
    FontDialogTarget = nullptr;
    FontDialogOpen = 0;
    if (!chosen) { FontApplyToAll = 0; return 0; }
    // face must have room for kFontFaceKept + 1 bytes, as its size is not passed in. After a
    // cancel none of the caller's values are touched.
    CopyText(face, kFontFaceKept + 1, lf.lfFaceName);
    *size = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
    *weight = lf.lfWeight;
    *charSet = lf.lfCharSet;
    if (choice >= 0) {
        // The hook only sets 1; here it becomes 1 or 2 to match the choice, and stays 0 for choice
        // 0. It is cleared after the call so that a later SetWindowFont does not store for all.
        FontApplyToAll = FontApplyToAll ? choice : 0;
        SetWindowFont(target, face, *size, *weight, *charSet);
        FontApplyToAll = 0;
    }
    return 1;
}

void ChooseFontForWindow(HWND window)
{
    WindowRecord *r = FindWindowRecord(window);
    if (!r) { PlayErrorSound(0); return; }
    HWND owner = (IsIconic(window) || !IsWindowVisible(window)) ? MainWindow : window;
    // Private windows other than queries get 0 and so no check box.
    int choice = r->type == WT_CHANNEL ? 1 : (r->type == WT_PRIVATE && r->subtype == WS_QUERY) ? 2 : 0;
    char face[sizeof r->fontFace];
    CopyText(face, r->fontFace);
    // The dialog works on copies, so the record changes only through SetWindowFont.
    int size = r->fontSize, weight = r->fontWeight, charSet = r->charSet;
    FontDialogTarget = window;
    ChooseWindowFont(owner, face, &size, &weight, &charSet, choice);
    FontDialogTarget = nullptr;
}
