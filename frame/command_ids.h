/* Menu and toolbar command ids (WM_COMMAND), shared by the code and the .rc
 * menus. Plain defines, because the resource compiler reads this file too. */
#pragma once
