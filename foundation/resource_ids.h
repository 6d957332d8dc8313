/* Resource numbers shared by the code and the .rc files: icons, menus,
 * accelerator tables, binary resources, bitmaps and dialog templates.
 * Plain defines, because the resource compiler reads this file too. */
#pragma once

/* binary resources (RT_RCDATA) */
#define IDR_ERROR_SOUND 41 /* the own error sound, a WAV image */
