// Where PositionDialog puts a dialog, as plain arithmetic on rectangles (no
// window system): the frame offsets, the position by placement mode, the
// corner next to the taskbar and the 2-pixel margin of the work area.
//
// Placement modes: 0, 4, 5 and 30 centre the dialog on the reference; every
// other mode puts it at the reference's left + xo and top + yo; mode 7 half
// of those offsets; modes 18-24 horizontally centred on the mouse cursor,
// but not left of the reference's left + xo.
#pragma once

struct PlacementRect {
    int left, top, right, bottom;
};

struct PlacementOffsets {
    int x, y;
};

// xo = 2 * frame width + caption button width + frame width / 2 + 1;
// yo = 3 * frame height + caption height + menu height + frame height / 2 + 1
// (halves truncated toward zero).
PlacementOffsets DialogFrameOffsets(int frameWidth, int captionButtonWidth, int frameHeight,
                                    int captionHeight, int menuHeight);

// 1 for the modes that centre the dialog on its reference.
int IsCentringMode(int mode);

// The top-left corner of a width x height dialog placed by mode against the
// reference rectangle; raise10 lifts a centred dialog 10 pixels (dialogs of
// the setup dialog); cursorX is the mouse cursor's x for modes 18-24.
void PlaceDialogByMode(int mode, const PlacementRect &reference, int width, int height,
                       PlacementOffsets offsets, int raise10, int cursorX, int *x, int *y);

// The taskbar's edge of the screen.
enum TaskbarEdge { TASKBAR_LEFT, TASKBAR_TOP, TASKBAR_RIGHT, TASKBAR_BOTTOM };

// The corner of the work area next to the taskbar: top right for a taskbar
// on top, bottom left for one on the left, else bottom right.
void PlaceAtTaskbarCorner(const PlacementRect &area, TaskbarEdge edge, int width, int height,
                          int *x, int *y);

// Keeps the dialog 2 pixels inside the area on every side: right and bottom
// first, then top and left, so a dialog larger than the area ends at its
// left and top edges plus 2.
void KeepInsideWorkArea(const PlacementRect &area, int width, int height, int *x, int *y);
