/* Control ids of dialogs and child windows, shared by the code and the .rc
 * dialog templates. Plain defines, because the resource compiler reads this
 * file too. */
#pragma once

#define IDC_SETUP_PAGE_AREA 105 /* the page area of the setup dialog */

/* controls of the child windows (window_create, child_window) */
#define IDC_SIDE_LIST 1061              /* member list, list window list, custom side list */
#define IDC_TEXT_SCROLL_BAR 1062        /* the text area's scroll bar */
#define IDC_INPUT_BOX 1063              /* the input line */
#define IDC_TRANSFER_BUTTON_FIRST 119   /* 119-121: the buttons of a transfer window */

/* the font dialog's apply-to-all check box (templates 480 and 481) */
#define IDC_FONT_APPLY_LABEL 101
#define IDC_FONT_APPLY_ALL 102
