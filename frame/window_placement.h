// The window placement store: where each child window was (position, size,
// state, MDI child or desktop window, on top), kept in the settings file as
// seven comma-separated integers per key, plus the defaults of all channels
// and all queries. Also the work area of the monitor a point or window is on
// and the fitting of a rectangle into an area, which window creation, dialog
// placement and popup menus share.
//
// Keys: the fixed keys of settings_schema.h for the windows of one kind, and
// for channels, queries, chats and custom windows the window name made into
// a key by EncodeWindowKey (the text after its first blank, when it has one).
#pragma once
#include <windows.h>

#include <cstddef>

struct WindowRecord;

// The seven stored fields, in stored order.
enum PlacementField { PF_X, PF_WIDTH, PF_Y, PF_HEIGHT, PF_STATE, PF_MDI, PF_ON_TOP, PLACEMENT_FIELDS };

// Parses a stored value: a decimal number from the start, then for each
// further field one character skipped and the next number, while text
// remains; missing fields are 0. Returns the number of fields read.
int ParsePlacementValue(const char *text, int fields[PLACEMENT_FIELDS]);

// The INI key of a window's placement into out (name, when given, in place
// of the window's own name): fixed keys by kind, encoded names for channels,
// private windows and custom windows. Null when the window has none.
char *PlacementKeyOf(const WindowRecord *record, const char *name, char *out, size_t size);

// Reads a stored placement. With a window the key is its PlacementKeyOf
// (key, when given, as the name); without one, key is a fixed key or a
// window name. x and y of -1 read as CW_USEDEFAULT (size only); a coordinate
// off the bounds (more than 10 pixels before the left or top, or within 10
// of the right or bottom) becomes 0. 1 found, 0 nothing stored (all outputs
// 0). Any output may be null.
int ReadWindowPlacement(HWND window, const char *key, int *x, int *width, int *y, int *height, int *state,
                        int *mdi, int *onTop);
// Stores a window's placement. Mode 0 under its own key (or key), 1 as the
// default of its kind (channels and queries only), 2 size only. mdi -1: as
// the window is. Returns the result of the INI write (0 when nothing is
// written).
int SaveWindowPlacement(HWND window, const char *key, int mdi, int mode);
// Moves a window to its stored placement (a channel or query without one to
// the default of its kind); transfer windows keep their size.
void RestoreWindowPlacement(HWND window);
// Mode 1 deletes the default of the window's kind, any other mode the
// window's own value.
void DeleteWindowPlacement(HWND window, int mode);
// Fits x, y, width, height (in/out) into left, top, right, bottom; widths
// and heights below 10 become 10.
void ClampRectToArea(int *x, int *y, int *width, int *height, int left, int top, int right, int bottom);
// The work area (whole with wholeMonitor) of the monitor nearest the point,
// else the window; the single work area (or the desktop) without the
// multi-monitor option or with one monitor. Returns 1.
int GetMonitorWorkArea(HWND window, const POINT *point, RECT *area, int wholeMonitor);
// Frees the multi-monitor library loaded by GetMonitorWorkArea (after the
// message loop).
void FreeMonitorLibrary();

