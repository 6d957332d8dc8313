// The arithmetic of dialog placement (see dialog_placement.h). No window
// system here; PositionDialog (dialog_position.cpp) feeds it.
#include "foundation/dialog_placement.h"

// Turns a placement mode, a reference rectangle and a dialog size into a top-left corner. The
// caller gets the frame offsets first, places the dialog by mode or at the taskbar corner, and
// calls KeepInsideWorkArea last, because the earlier steps may give a corner outside the area. No
// state is kept between calls, and x and y must point to valid integers.
PlacementOffsets DialogFrameOffsets(int frameWidth, int captionButtonWidth, int frameHeight,
                                    int captionHeight, int menuHeight)
{
    PlacementOffsets o;
    o.x = 2 * frameWidth + captionButtonWidth + frameWidth / 2 + 1;
    o.y = frameHeight + captionHeight + menuHeight + frameHeight + frameHeight / 2 + 1;
    return o;
}

int IsCentringMode(int mode) { return mode == 0 || mode == 4 || mode == 5 || mode == 30; }

void PlaceDialogByMode(int mode, const PlacementRect &reference, int width, int height,
                       PlacementOffsets offsets, int raise10, int cursorX, int *x, int *y)
{
    if (IsCentringMode(mode)) {
        *x = reference.left + (reference.right - reference.left - width) / 2;
        *y = reference.top + (reference.bottom - reference.top - height) / 2 - (raise10 ? 10 : 0);
        return;
    }
    *x = reference.left + offsets.x;
    *y = reference.top + offsets.y;
    // Halving truncates, so an offset of 31 loses 15 and leaves 16.
    if (mode == 7) {
        *x -= offsets.x / 2;
        *y -= offsets.y / 2;
    } else if (mode >= 18 && mode <= 24) {
        // At this point x holds the reference's left plus the offset, which serves as the lower
        // limit for the centred value.
        int centred = cursorX - width / 2;
        if (centred > *x) *x = centred;
    }
}

void PlaceAtTaskbarCorner(const PlacementRect &area, TaskbarEdge edge, int width, int height,
                          int *x, int *y)
{
    switch (edge) {
    case TASKBAR_TOP:
        *x = area.right - width;
        *y = area.top;
        break;
    case TASKBAR_LEFT:
        *x = area.left;
        *y = area.bottom - height;
        break;
    default:
        *x = area.right - width;
        *y = area.bottom - height;
        break;
    }
}

void KeepInsideWorkArea(const PlacementRect &area, int width, int height, int *x, int *y)
{
    // The left and top checks come last so that they win: in an area from 0 to 100, a width of 120
    // gives -22 here and then 2.
    if (*x + width > area.right - 2) *x = area.right - 2 - width;
    if (*y + height > area.bottom - 2) *y = area.bottom - 2 - height;
    if (*y < area.top + 2) *y = area.top + 2;
    if (*x < area.left + 2) *x = area.left + 2;
}
