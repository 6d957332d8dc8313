/* Resource numbers shared by the code and the .rc files: icons, menus,
 * accelerator tables, binary resources, bitmaps and dialog templates.
 * Plain defines, because the resource compiler reads this file too. */
#pragma once

/* binary resources (RT_RCDATA) */
#define IDR_ERROR_SOUND 41 /* the own error sound, a WAV image */

/* icons: the frame and the thirteen child window classes */
#define IDI_FRAME 1
#define IDI_STATUS 4
#define IDI_CHANNEL 5
#define IDI_QUERY 6
#define IDI_CHANNEL_LIST 7
#define IDI_DCC_SEND 8
#define IDI_DCC_RECEIVE 9
#define IDI_DCC_CHAT 10
#define IDI_FILE_SERVER 11
#define IDI_FINGER 12
#define IDI_URL_LIST 13
#define IDI_NOTIFY_LIST 14
#define IDI_LINKS 15
#define IDI_CUSTOM 18

/* menus and accelerator tables */
#define IDM_FRAME_MENU 60         /* the frame's menu bar */
#define IDA_FRAME 70              /* frame accelerators */
#define IDA_DIALOG 71             /* accelerators of the script editor dialog */

/* bitmaps */
#define IDB_NOTIFY_GLYPHS 32      /* online glyphs of the notify list, key colour magenta */

/* dialog templates of the frame's windows */
#define IDD_FIND 420              /* find text in a window */
#define IDD_FONT 480              /* the font dialog */
#define IDD_FONT_JIS 481          /* the font dialog while the JIS encoding is on */
#define IDD_HIGHLIGHT_RULE 530    /* the editor of one highlight rule */
#define IDD_MEMBER_LIST_OPTIONS 650 /* side and width of a channel's member list */
