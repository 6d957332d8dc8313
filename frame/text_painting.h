// Painting of a window's text buffer: the visible display lines laid out
// from the bottom of the text area up (by the scroll position, with normal,
// double or gap line spacing), stale lines re-wrapped as they come into
// view, each line drawn as runs of equal attributes (colour and background,
// bold, underline, reverse, tab gaps), the last-read marker line and the
// text selection drawn over it. Windows with a background picture or a
// selection are composed in a memory bitmap and copied in one step.
#pragma once
#include <windows.h>

struct WindowRecord;

// Paints the window's text area (left, right, bottom; lines are laid out
// from the bottom, top is not used) on dc, a device context of the window.
// Windows without text hand on to their own painters; a paint request while
// painting runs is ignored.
void PaintTextWindow(WindowRecord *record, HDC dc, int left, int top, int right, int bottom);

// The vertical metrics of a window's lines: the line height L, the step S
// from one display line to the next (2L - 1 with double spacing), the text
// row of a step (L - 1 fewer with double spacing) and the gap added between
// two logical lines (L / 3 with the gap mode, else 0).
struct LineMetrics {
    int lineHeight;
    int step;
    int row;
    int gap;
};
LineMetrics TextLineMetrics(const WindowRecord *record);

// 1 while PaintTextWindow runs (its re-entry guard).
extern int PaintingFlag;
