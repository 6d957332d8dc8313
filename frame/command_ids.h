/* Menu and toolbar command ids (WM_COMMAND), shared by the code and the .rc
 * menus. Plain defines, because the resource compiler reads this file too. */
#pragma once

/* Main-menu commands (OnMainMenuCommand); the menu bar (menu 60), the
 * toolbar, the tray menu and start-up post them to the frame. */
#define IDM_CONNECT 101            /* connect or disconnect */
#define IDM_SETUP 102              /* setup at its first page */
#define IDM_SETUP_LAST_PAGE 103    /* setup at the page shown last */
#define IDM_EXIT 104
#define IDM_FAVOURITES 105
#define IDM_CHANNEL_LIST 106
#define IDM_EDIT_ALIASES 107       /* script editor, tab 0 */
#define IDM_EDIT_POPUPS 108        /* tab 1 */
#define IDM_EDIT_SCRIPTS 109       /* tab 2 */
#define IDM_FINGER 112
#define IDM_DIALOG_780 113
#define IDM_FONT 114
#define IDM_COLOURS 115
#define IDM_ADDRESS_BOOK 116
#define IDM_DCC_SEND 117
#define IDM_DCC_CHAT 118
#define IDM_SETUP_PAGE_5 119
#define IDM_URL_WINDOW 120
#define IDM_NOTIFY_WINDOW 121
#define IDM_CASCADE 122
#define IDM_TILE 123
#define IDM_ARRANGE_ICONS 124
#define IDM_CLOSE_ACTIVE 125
#define IDM_AUTO_CASCADE 126
#define IDM_AUTO_ARRANGE 127
#define IDM_AUTO_TILE 128
#define IDM_HELP_CONTENTS 130
#define IDM_HELP_INDEX 131
#define IDM_ABOUT 133

/* The placement and on-top items of the frame's system menu (the child
 * windows' system menus use the same numbers for the same actions). */
#define IDM_SYS_FREE_PLACEMENT 150
#define IDM_SYS_RESTORE_PLACEMENT 156
#define IDM_SYS_FIX_PLACEMENT 157
#define IDM_SYS_ON_TOP 161

/* The other items of a child window's system menu (BuildWindowSystemMenu,
 * DoWindowCommand); 150, 156, 157 and 161 are above. 152 is no command. */
#define IDM_WIN_CLEAR_BUFFER 151
#define IDM_WIN_SAVE_BUFFER 153
#define IDM_WIN_LOG_WITH_BUFFER 154
#define IDM_WIN_LOG 155             /* logging on or off */
#define IDM_WIN_FONT 158
#define IDM_WIN_BEEP 159
#define IDM_WIN_ALERT 160
#define IDM_WIN_TIMESTAMP_GLOBAL 162
#define IDM_WIN_TIMESTAMP_ON 163
#define IDM_WIN_TIMESTAMP_OFF 164
#define IDM_WIN_DESKTOP 165         /* switch between MDI child and desktop window */
#define IDM_WIN_BACKGROUND 166      /* choose a background picture */
#define IDM_WIN_BACKGROUND_NONE 167
#define IDM_WIN_BACKGROUND_MODE0 168 /* 168-173: background modes 0-5 */
#define IDM_WIN_BACKGROUND_MODE5 173
#define IDM_WIN_MEMBER_LIST 174
#define IDM_WIN_SAVE_PICTURE 175
#define IDM_WIN_BACKGROUND_DEFAULT 176
#define IDM_WIN_URL_CATCH 177
#define IDM_WIN_SPACING_NORMAL 178
#define IDM_WIN_SPACING_DOUBLE 179
#define IDM_WIN_SPACING_GLOBAL 180
#define IDM_WIN_SPACING_GAP 181
#define IDM_WIN_CHANNEL_DIALOG 182
#define IDM_WIN_EVENT_DISPLAY 183
#define IDM_WIN_SPEAK_DEFAULT 184
#define IDM_WIN_SPEAK_ON 185
#define IDM_WIN_SPEAK_OFF 186
#define IDM_WIN_RESTORE_ALL 187
#define IDM_WIN_SAVE_ALL 188
#define IDM_WIN_FORGET_ALL 189
#define IDM_WIN_SAVE_KIND_DEFAULT 190
#define IDM_WIN_FORGET_KIND_DEFAULT 191

/* Toolbar buttons are 200-237 (MapToolbarCommand). */
#define IDM_TOOLBAR_FIRST 200
#define IDM_TOOLBAR_LAST 237

/* The MDI client numbers its window-menu entries from here. */
#define IDM_FIRST_MDI_CHILD 800
