// PositionDialog: finds the owner and the reference window of a dialog,
// takes the placement from dialog_placement.cpp and moves the dialog there
// without changing its size, its z-order or the activation.
#include <windows.h>
#include <shellapi.h>

#include "dialogs/dialogs_standins.h"
#include "extensions/extensions_standins.h"
#include "foundation/control_ids.h"
#include "foundation/dialog_placement.h"
#include "foundation/shell_folders.h"
#include "foundation/window_helpers.h"
#include "frame/frame_standins.h"
#include "frame/startup.h"
#include "frame/window_list.h"
#include "frame/window_placement.h"
#include "frame/window_placement.h"

namespace {
// Moves a dialog to a place chosen from its mode, its owner and the current windows.
// PositionDialog settles on an owner, then a reference window, and each later rule may replace the
// reference and reset the mode to 0. The resulting rectangle goes through the placement
// arithmetic, and the work area limits the corner before the window is moved. The tray request in
// DialogOpenRequest is shared state that is used up here.
PlacementRect ToPlacement(const RECT &r) { return PlacementRect{r.left, r.top, r.right, r.bottom}; }

// A minimized window is refused because its window rectangle does not show where the user sees it.
bool Usable(HWND window) { return window && IsWindow(window) && !IsIconic(window) && IsWindowVisible(window); }

TaskbarEdge TaskbarPosition()
{
    APPBARDATA bar = {};
    bar.cbSize = sizeof bar;
    if (!SHAppBarMessage(ABM_GETTASKBARPOS, &bar)) return TASKBAR_BOTTOM;
    switch (bar.uEdge) {
    case ABE_LEFT: return TASKBAR_LEFT;
    case ABE_TOP: return TASKBAR_TOP;
    case ABE_RIGHT: return TASKBAR_RIGHT;
    default: return TASKBAR_BOTTOM;
    }
}
}

void PositionDialog(HWND dialog, int mode)
{
    if (!dialog) return;
    PlacementOffsets offsets = DialogFrameOffsets(GetSystemMetrics(SM_CXFRAME), GetSystemMetrics(SM_CXSIZE),
                                                  GetSystemMetrics(SM_CYFRAME), GetSystemMetrics(SM_CYCAPTION),
                                                  GetSystemMetrics(SM_CYMENU));
    HWND owner = GetParent(dialog);
    // These fallbacks run only while no owner is found. GetParent reports an owner just for popup
    // windows, so GW_OWNER is still asked at the end.
    if (!owner) owner = FolderChooserOwner;
    if (!owner) owner = CurrentModalParent;
    if (!owner) owner = GetWindow(dialog, GW_OWNER);

    HWND reference;
    if (mode >= 4 && mode <= 15) {
        if (Usable(ActiveChild)) {
            reference = ActiveChild;
        } else {
            // Without a usable child window the mode must change too, or its offsets would be
            // applied to the owner instead of centring on it.
            mode = 0;
            reference = owner;
        }
    } else if (mode == 16 || mode == 17 || mode == 30) {
        reference = owner;
    } else {
        reference = MainWindow;
    }
    if (ScriptDialog *script = FindScriptDialogByHwnd(dialog)) {
        if (script->reference) {
            reference = script->reference;
            mode = 0;
        }
    }
    // This test comes after the script dialog's, so the setup dialog's page area wins when both
    // apply.
    bool ownedBySetup = SetupDialogWindow && owner == SetupDialogWindow;
    if (ownedBySetup) {
        HWND pageArea = GetDlgItem(SetupDialogWindow, IDC_SETUP_PAGE_AREA);
        reference = pageArea ? pageArea : SetupDialogWindow;
        mode = 0;
    }
    // This check follows all the choices above, so a hidden or minimized reference of any origin
    // ends up centred in the work area.
    if (!Usable(reference)) {
        reference = nullptr; // the desktop
        mode = 0;
    }

    RECT referenceRect;
    if (reference) GetWindowRect(reference, &referenceRect);
    else GetMonitorWorkArea(MainWindow, nullptr, &referenceRect, 0);

    RECT dialogRect;
    GetWindowRect(dialog, &dialogRect);
    int width = dialogRect.right - dialogRect.left;
    int height = dialogRect.bottom - dialogRect.top;
    POINT cursor = {0, 0};
    GetCursorPos(&cursor);
    int x, y;
    PlaceDialogByMode(mode, ToPlacement(referenceRect), width, height, offsets, ownedBySetup, cursor.x, &x, &y);

    RECT area;
    // The tray request replaces the position worked out by mode and is cleared at once, so that
    // the next dialog is placed normally. The monitor is chosen by the cursor here, not by the
    // reference.
    if (TrayAvailable && DialogOpenRequest == 3) {
        GetMonitorWorkArea(nullptr, &cursor, &area, 0);
        PlaceAtTaskbarCorner(ToPlacement(area), TaskbarPosition(), width, height, &x, &y);
        DialogOpenRequest = 0;
    } else {
        GetMonitorWorkArea(reference ? reference : MainWindow, nullptr, &area, 0);
    }
    KeepInsideWorkArea(ToPlacement(area), width, height, &x, &y);
    // The zero width and height are ignored because of SWP_NOSIZE.
    SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
