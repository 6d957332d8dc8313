/* Control ids of dialogs and child windows, shared by the code and the .rc
 * dialog templates. Plain defines, because the resource compiler reads this
 * file too. */
#pragma once

#define IDC_SETUP_PAGE_AREA 105 /* the page area of the setup dialog */
