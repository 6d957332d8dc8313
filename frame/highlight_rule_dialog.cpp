// The editor of one highlight rule (template 530). The setup dialog hands it
// "patterns<TAB>colour+1,alert,mode,flash,sound,message" and gets the same
// form back on OK; the patterns are comma-separated as stored.
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "dialogs/dialogs_standins.h"
#include "foundation/bounded_text.h"
#include "foundation/control_ids.h"
#include "foundation/error_sound.h"
#include "foundation/resource_strings.h"
#include "foundation/string_ids.h"
#include "foundation/text_limits.h"
#include "foundation/text_utils.h"
#include "foundation/window_helpers.h"
#include "frame/colours.h"
#include "frame/highlight_rules.h"

namespace {

// Turns the text of one highlight rule into dialog controls and back. HighlightRuleDialog keeps
// the caller's HighlightRuleEdit pointer in DWLP_USER from WM_INITDIALOG on; FillDialog spreads
// its text over the controls, and on OK ComposeText rebuilds the text from them. In between the
// controls alone hold the edited state, so the caller's buffer stays untouched until OK succeeds.
// The colour box is owner-drawn: its items are bare numbers painted by DrawColourItem, which ties
// their order to the stored colour value.
constexpr int kHighlightHelpTopic = 150;
constexpr int kPatternsKept = 250;
constexpr const char *kFlashCounts[6] = {"0", "1", "3", "5", "10", "20"};

// Fields missing from the text get defaults: without a tab, rest stays null and n stays 0, so the
// box shows colour 0, no alert, mode 0, flash count 0 and no sound.
void FillDialog(HWND dialog, const char *text)
{
    char work[kValueBuffer];
    CopyText(work, text);
    char *rest = strchr(work, '\t');
    if (rest) *rest++ = 0;
    char *f[6] = {};
    int n = 0;
    // With "5,1,0,3,x.wav,hi, all" after the tab, f becomes 5, 1, 0, 3, x.wav and "hi, all". The
    // search for a comma stops once the sixth field has been taken.
    for (char *p = rest; p && n < 6;) {
        f[n++] = p;
        char *comma = n < 6 ? strchr(p, ',') : nullptr; // the message keeps any comma
        if (!comma) break;
        *comma = 0;
        p = comma + 1;
    }
    // The limit matches the buffer in ComposeText, which has one more byte for the terminator.
    SendDlgItemMessageA(dialog, IDC_HIGHLIGHT_PATTERNS, EM_LIMITTEXT, kPatternsKept, 0);
    SendDlgItemMessageA(dialog, IDC_HIGHLIGHT_MESSAGE, EM_LIMITTEXT, kHighlightMessageSize - 1, 0);
    SetDlgItemTextA(dialog, IDC_HIGHLIGHT_PATTERNS, work);

    HWND colour = GetDlgItem(dialog, IDC_HIGHLIGHT_COLOUR);
    // The number itself is passed where a string would normally go, and DrawColourItem reads it
    // back from itemData. Item 0 is no colour and item i stands for palette entry i - 1, so the
    // selected index is the stored value.
    for (int i = 0; i <= 16; ++i) SendMessageA(colour, CB_ADDSTRING, 0, (LPARAM)i);
    int c = n > 0 ? atoi(f[0]) : 0;
    SendMessageA(colour, CB_SETCURSEL, c >= 0 && c <= 16 ? c : 0, 0);

    CheckDlgButton(dialog, IDC_HIGHLIGHT_ALERT, n > 1 && atoi(f[1]) ? BST_CHECKED : BST_UNCHECKED);

    HWND mode = GetDlgItem(dialog, IDC_HIGHLIGHT_MODE);
    // The position in this array is the mode number that is stored, so reordering it would change
    // the meaning of saved rules.
    const int modeTexts[3] = {MSG_HIGHLIGHT_MODE_MESSAGE, MSG_HIGHLIGHT_MODE_LINE, MSG_HIGHLIGHT_MODE_NICK};
    for (int id : modeTexts) SendMessageA(mode, CB_ADDSTRING, 0, (LPARAM)LoadResString(id));
    int m = n > 2 ? atoi(f[2]) : 0;
    SendMessageA(mode, CB_SETCURSEL, m >= 0 && m <= 2 ? m : 0, 0);

    HWND flash = GetDlgItem(dialog, IDC_HIGHLIGHT_FLASH);
    for (const char *count : kFlashCounts) SendMessageA(flash, CB_ADDSTRING, 0, (LPARAM)count);
    // The count is set as text and not as a selection, so a stored 7, which the list lacks, is
    // still passed on as it is.
    SetWindowTextA(flash, n > 3 && f[3][0] ? f[3] : kFlashCounts[0]);

    HWND sound = GetDlgItem(dialog, IDC_HIGHLIGHT_SOUND);
    char none[kValueBuffer], beep[kValueBuffer];
    LoadResString(MSG_HIGHLIGHT_SOUND_NONE, none);
    LoadResString(MSG_HIGHLIGHT_SOUND_BEEP, beep);
    SendMessageA(sound, CB_ADDSTRING, 0, (LPARAM)none);
    SendMessageA(sound, CB_ADDSTRING, 0, (LPARAM)beep);
    SendMessageA(sound, CB_LIMITTEXT, kHighlightSoundFileSize - 1, 0);
    // The stored beep word and the empty sound are shown as resource texts; ComposeText compares
    // with the same two texts to translate them back. Anything else is shown as a file name.
    const char *s = n > 4 ? f[4] : "";
    if (!s[0]) SetWindowTextA(sound, none);
    else if (!lstrcmpiA(s, kHighlightBeepWord)) SetWindowTextA(sound, beep);
    else SetWindowTextA(sound, s);

    SetDlgItemTextA(dialog, IDC_HIGHLIGHT_MESSAGE, n > 5 ? f[5] : "");
}

// Composes the edited text; 0 (and nothing written) when no pattern is set.
int ComposeText(HWND dialog, char *out, int size)
{
    char patterns[kPatternsKept + 1];
    GetDlgItemTextA(dialog, IDC_HIGHLIGHT_PATTERNS, patterns, sizeof patterns);
    TrimTrailingSpaces(patterns);
    // Leading blanks and commas are skipped, so " ,foo" gives "foo", and a box with nothing but
    // commas counts as empty.
    const char *p = patterns;
    while (*p == ' ' || *p == ',') ++p;
    if (!*p) return 0;

    int colour = (int)SendDlgItemMessageA(dialog, IDC_HIGHLIGHT_COLOUR, CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL gives -1 when nothing is selected; that becomes 0, no colour.
    if (colour < 0 || colour > 16) colour = 0;
    int alert = IsDlgButtonChecked(dialog, IDC_HIGHLIGHT_ALERT) == BST_CHECKED;
    int mode = (int)SendDlgItemMessageA(dialog, IDC_HIGHLIGHT_MODE, CB_GETCURSEL, 0, 0);
    if (mode < 0 || mode > 2) mode = 0;
    char flash[16];
    GetDlgItemTextA(dialog, IDC_HIGHLIGHT_FLASH, flash, sizeof flash);
    // Text that does not start with a number gives 0, and a negative count is written as 0 below.
    int count = atoi(flash);

    char sound[kHighlightSoundFileSize], none[kValueBuffer], beep[kValueBuffer];
    GetDlgItemTextA(dialog, IDC_HIGHLIGHT_SOUND, sound, sizeof sound);
    TrimTrailingSpaces(sound);
    LoadResString(MSG_HIGHLIGHT_SOUND_NONE, none);
    LoadResString(MSG_HIGHLIGHT_SOUND_BEEP, beep);
    if (!lstrcmpiA(sound, none)) sound[0] = 0;
    else if (!lstrcmpiA(sound, beep)) CopyText(sound, kHighlightBeepWord);

    char message[kHighlightMessageSize];
    GetDlgItemTextA(dialog, IDC_HIGHLIGHT_MESSAGE, message, sizeof message);
    for (char *q = message; *q; ++q)
        if (*q == ',') *q = ' '; // a comma would end the field
    // The order has to stay the one FillDialog splits: patterns "foo", colour 5, alert on, mode 0,
    // count 3, sound x.wav and message "hi" give "foo", a tab, then "5,1,0,3,x.wav,hi".
    FormatText(out, size, "%s\t%d,%d,%d,%d,%s,%s", p, colour, alert, mode, count < 0 ? 0 : count, sound, message);
    return 1;
}

void BrowseSound(HWND dialog)
{
    char title[kValueBuffer];
    LoadResString(MSG_CHOOSE_HIGHLIGHT_SOUND, title);
    // Cancelling the file dialog leaves the sound box as it was.
    if (!ShowFileDialog(dialog, 1, title, "wav", 0)) return;
    char path[kPathBuffer];
    CopyText(path, FileDialogFolder);
    size_t n = strlen(path);
    // A root such as "C:\" already ends in a backslash and gets no second one, while "C:\Sounds"
    // needs it before the name is added.
    if (n && path[n - 1] != '\\') AppendText(path, "\\");
    AppendText(path, FileDialogName);
    SetDlgItemTextA(dialog, IDC_HIGHLIGHT_SOUND, path);
}

// One entry of the colour box: a swatch and its number, or "-" for none.
void DrawColourItem(const DRAWITEMSTRUCT *item)
{
    // An owner-drawn box without a current item sends -1, and then there is no item data to draw
    // from.
    if (item->itemID == (UINT)-1) return;
    HDC dc = item->hDC;
    RECT r = item->rcItem;
    bool selected = (item->itemState & ODS_SELECTED) != 0;
    FillRect(dc, &r, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    int index = (int)item->itemData;
    // The swatch is twice as wide as the row is high: a 16 pixel row gives 32 by 12 pixels, with a
    // margin of 2 above and below.
    RECT swatch = {r.left + 2, r.top + 2, r.left + 2 + 2 * (r.bottom - r.top), r.bottom - 2};
    if (index > 0) {
        // The item number is one above the palette index, so item 5 shows palette colour 4, and
        // the label below prints 4 too. The brush is made anew for each drawing and must be
        // deleted; the stock brush of the frame must not.
        HBRUSH brush = CreateSolidBrush(PaletteColour(index - 1));
        FillRect(dc, &swatch, brush);
        DeleteObject(brush);
        FrameRect(dc, &swatch, (HBRUSH)GetStockObject(BLACK_BRUSH));
    }
    char label[8];
    if (index > 0) FormatText(label, sizeof label, "%d", index - 1);
    else CopyText(label, "-");
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    RECT text = r;
    text.left = swatch.right + 4;
    DrawTextA(dc, label, -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    // The focus rectangle is drawn by inverting pixels, so it comes last, over the finished row.
    if (item->itemState & ODS_FOCUS) DrawFocusRect(dc, &r);
}

} // namespace

// Returns TRUE for what it has handled; FALSE leaves the message to the dialog manager. The dialog
// ends with 1 after OK and 0 after Cancel, which tells the caller whether the text was written.
INT_PTR CALLBACK HighlightRuleDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        auto *edit = reinterpret_cast<HighlightRuleEdit *>(lParam);
        // Kept for IDOK, which arrives in a later call without this lParam; the structure must
        // therefore live as long as the dialog.
        SetWindowLongPtrA(dialog, DWLP_USER, (LONG_PTR)edit);
        SetWindowTextA(dialog, LoadResString(MSG_HIGHLIGHT_RULE_TITLE));
        FillDialog(dialog, edit && edit->text ? edit->text : "");
        PositionDialog(dialog, 30);
        return TRUE;
    }
    case WM_MEASUREITEM: {
        auto *measure = reinterpret_cast<MEASUREITEMSTRUCT *>(lParam);
        // Both owner-draw messages name their control, and one for any other control is left
        // alone.
        if (measure->CtlID != IDC_HIGHLIGHT_COLOUR) return FALSE;
        measure->itemHeight = 16;
        return TRUE;
    }
    case WM_DRAWITEM: {
        auto *item = reinterpret_cast<DRAWITEMSTRUCT *>(lParam);
        if (item->CtlID != IDC_HIGHLIGHT_COLOUR) return FALSE;
        DrawColourItem(item);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK: {
            auto *edit = reinterpret_cast<HighlightRuleEdit *>(GetWindowLongPtrA(dialog, DWLP_USER));
            char text[kValueBuffer];
            // A failed composition keeps the dialog open with the focus on the pattern box, so the
            // user can correct the entry or cancel.
            if (!ComposeText(dialog, text, sizeof text)) {
                PlayErrorSound(0); // a rule needs a pattern
                SetFocus(GetDlgItem(dialog, IDC_HIGHLIGHT_PATTERNS));
                return TRUE;
            }
            // The copy is bounded by the size the caller gave, not by the local buffer.
            if (edit && edit->text && edit->size > 0) CopyText(edit->text, (size_t)edit->size, text);
            EndDialog(dialog, 1);
            return TRUE;
        }
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        case IDHELP: ShowHelpTopic(kHighlightHelpTopic); return TRUE;
        case IDC_HIGHLIGHT_BROWSE: BrowseSound(dialog); return TRUE;
        }
        break;
    }
    return FALSE;
}
