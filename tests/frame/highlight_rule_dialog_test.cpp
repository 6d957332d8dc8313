// The highlight rule editor: the controls show the rule handed in, OK hands
// the edited rule back in the same form (and the result parses as a rule),
// an empty pattern field keeps the dialog open, Cancel changes nothing.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "foundation/bounded_text.h"
#include "foundation/control_ids.h"
#include "foundation/resource_ids.h"
#include "foundation/resource_strings.h"
#include "foundation/string_ids.h"
#include "foundation/string_list.h"
#include "frame/highlight_rules.h"

namespace {

// Works the real dialog procedure without a user: the dialog is created modeless from its
// resource, its controls are read and set by messages, and OK or Cancel arrives as a sent
// WM_COMMAND. The rule travels in one buffer that the dialog reads when it opens and writes on OK,
// so comparing that buffer afterwards shows what was handed back.
std::string ItemText(HWND dialog, int id)
{
    char text[1000] = "";
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

// The dialog gets the address of edit, which points at buffer, and writes there on OK. Both must
// outlive the window, so TearDown destroys it while the members still exist.
class Editor : public ::testing::Test {
protected:
    HWND Open(const char *text)
    {
        CopyText(buffer, text);
        edit.text = buffer;
        edit.size = sizeof buffer;
        // Unlike a modal dialog this returns at once, which lets the test send its own messages.
        dialog = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_HIGHLIGHT_RULE), nullptr,
                                    HighlightRuleDialog, (LPARAM)&edit);
        return dialog;
    }
    void TearDown() override
    {
        if (dialog) DestroyWindow(dialog);
        FreeHighlightRules();
    }
    char buffer[1000];
    HighlightRuleEdit edit;
    HWND dialog = nullptr;
};

TEST_F(Editor, ShowsTheRuleAndHandsBackTheEditedOne)
{
    // Patterns come first, then a tab, then colour, alert, mode, flash count, sound and message.
    // The list positions checked below equal these numbers, such as 5 for the colour and 2 for the
    // mode.
    ASSERT_NE(nullptr, Open("bob,alice\t5,1,2,3,beep,hello there"));
    char title[100];
    GetWindowTextA(dialog, title, sizeof title);
    EXPECT_STREQ(LoadResString(MSG_HIGHLIGHT_RULE_TITLE), title);
    EXPECT_EQ("bob,alice", ItemText(dialog, IDC_HIGHLIGHT_PATTERNS));
    EXPECT_EQ("hello there", ItemText(dialog, IDC_HIGHLIGHT_MESSAGE));
    EXPECT_EQ(5, SendDlgItemMessageA(dialog, IDC_HIGHLIGHT_COLOUR, CB_GETCURSEL, 0, 0));
    EXPECT_EQ(17, SendDlgItemMessageA(dialog, IDC_HIGHLIGHT_COLOUR, CB_GETCOUNT, 0, 0));
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(dialog, IDC_HIGHLIGHT_ALERT));
    EXPECT_EQ(2, SendDlgItemMessageA(dialog, IDC_HIGHLIGHT_MODE, CB_GETCURSEL, 0, 0));
    EXPECT_EQ(6, SendDlgItemMessageA(dialog, IDC_HIGHLIGHT_FLASH, CB_GETCOUNT, 0, 0));
    EXPECT_EQ("3", ItemText(dialog, IDC_HIGHLIGHT_FLASH));
    EXPECT_EQ(LoadResString(MSG_HIGHLIGHT_SOUND_BEEP), ItemText(dialog, IDC_HIGHLIGHT_SOUND));

    SetDlgItemTextA(dialog, IDC_HIGHLIGHT_PATTERNS, "carol");
    SetDlgItemTextA(dialog, IDC_HIGHLIGHT_MESSAGE, "a, b");
    SendDlgItemMessageA(dialog, IDC_HIGHLIGHT_COLOUR, CB_SETCURSEL, 0, 0);
    SetDlgItemTextA(dialog, IDC_HIGHLIGHT_SOUND, LoadResString(MSG_HIGHLIGHT_SOUND_NONE));
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    // The comma typed in the message became a blank, since a comma would end that field; with the
    // blank already there, two remain. The "none" sound is stored as an empty piece.
    EXPECT_STREQ("carol\t0,1,2,3,,a  b", buffer);

    // The part after the tab with the patterns after it is a stored rule.
    std::string text = buffer;
    // Gives "0,1,2,3,,a  b,carol".
    std::string stored = text.substr(text.find('\t') + 1) + "," + text.substr(0, text.find('\t'));
    HighlightRule *rule = ParseHighlightRule(stored.c_str());
    ASSERT_NE(nullptr, rule);
    EXPECT_STREQ("carol", rule->words->text);
    EXPECT_EQ(2, rule->matchMode);
}

TEST_F(Editor, AnEmptyPatternFieldKeepsItOpenAndCancelChangesNothing)
{
    ASSERT_NE(nullptr, Open("x\t0,0,0,0,c:\\sounds\\ding.wav,"));
    EXPECT_EQ("c:\\sounds\\ding.wav", ItemText(dialog, IDC_HIGHLIGHT_SOUND));
    // Shown so that visibility can tell an open dialog from a closed one.
    ShowWindow(dialog, SW_SHOW);
    // Not an empty text, but both pieces around the comma are blank, so it holds no pattern.
    SetDlgItemTextA(dialog, IDC_HIGHLIGHT_PATTERNS, " , ");
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_STREQ("x\t0,0,0,0,c:\\sounds\\ding.wav,", buffer);
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(IsWindowVisible(dialog));
    EXPECT_STREQ("x\t0,0,0,0,c:\\sounds\\ding.wav,", buffer);
}

} // namespace
