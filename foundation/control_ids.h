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

/* the member-list options dialog (template 650) */
#define IDC_MEMBER_LIST_LEFT 110        /* radio: the list on the left */
#define IDC_MEMBER_LIST_RIGHT 111       /* radio: the list on the right */
#define IDC_MEMBER_LIST_NONE 112        /* radio: no list */
#define IDC_MEMBER_LIST_DEFAULT 113     /* check: make this the default */
#define IDC_MEMBER_LIST_CLEAR_ALL 114   /* radio: clear every channel's setting */
#define IDC_MEMBER_LIST_RESET_WIDTH 115 /* check: reset the width */

/* the highlight rule editor (template 530) */
#define IDC_HIGHLIGHT_PATTERNS 101      /* edit: the patterns, comma-separated */
#define IDC_HIGHLIGHT_COLOUR 102        /* owner-drawn combo: none and the 16 colours */
#define IDC_HIGHLIGHT_SOUND 103         /* combo: none, beep or a sound file */
#define IDC_HIGHLIGHT_ALERT 104         /* check: start the window alert */
#define IDC_HIGHLIGHT_MESSAGE 105       /* edit: the alert's message */
#define IDC_HIGHLIGHT_MODE 106          /* combo: the match mode */
#define IDC_HIGHLIGHT_FLASH 107         /* combo: the alert's flash count */
#define IDC_HIGHLIGHT_BROWSE 108        /* button: choose a sound file */

/* the favourites dialog (template 560), as far as the welcome reply enables them */
#define IDC_FAVOURITES_JOIN_TYPED 263    /* button: join the typed channel */
#define IDC_FAVOURITES_JOIN_SELECTED 268 /* button: join the selected favourites */
