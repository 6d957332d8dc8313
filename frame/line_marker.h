// The last-read marker: when text arrives in a window the user is not
// looking at, a marker goes before the first unseen line, either as a
// dedicated marker line (a window line flagged LINE_MARKER, drawn as a thin
// band in a colour or a tiled picture) or as a plain pointer to that line.
// The marker key scrolls to it and back. The marker and the jump-back
// position are line pointers: whatever frees window lines must clear them
// (see ForgetMarkerLine).
#pragma once
#include <windows.h>

struct WindowRecord;
struct StringListNode;

// Settings.
extern int LineMarkerOn;        // new windows get a dedicated marker line
extern int LineMarkerWidth;     // band width in pixels, 1-20 (3)
extern int LineMarkerColour;    // palette index 0-15 (4)
extern int LineMarkerStyle;     // 1: the marker key jumps to the marker and back
extern char LineMarkerPicture[260]; // picture file, relative to the program folder, or empty
extern HBITMAP LineMarkerBitmap;    // the loaded picture, or 0

constexpr int kDefaultMarkerWidth = 3;
constexpr int kMaxMarkerWidth = 20;
constexpr int kDefaultMarkerColour = 4;
// The text of the dedicated marker line, and how far its serial lies above
// the serial of the line after it (so it never joins a logical line).
inline constexpr char kMarkerLineText[] = "-";
constexpr int kMarkerSerialOffset = 100;

// Reads and writes the marker settings; ApplyLineMarkerStyle loads the
// picture again (its palette is discarded).
void LoadLineMarkerSettings();
void SaveLineMarkerSettings();
void ApplyLineMarkerStyle();

// Moves the marker: mode 0 after printing (only when the marker has been
// seen and the user is not looking at the window), mode 1 from the marker
// key (re-places it where it was, as a dedicated line or a pointer).
void PlaceLineMarker(WindowRecord *record, int mode);
// The marker key: scrolls to the marker (centred), or back; 1 when it
// scrolled or toggled, 0 with the error sound.
int JumpToLineMarker(HWND window);
// Draws the dedicated marker line into its line rectangle: the band centred
// in the line, the rest filled with the background unless paintMode is
// TRANSPARENT (1).
void DrawLineMarker(WindowRecord *record, HDC dc, const RECT *line, int xOrigin, int paintMode);
// The band's height in a line of lineHeight pixels.
int LineMarkerBandHeight(int lineHeight);

// Clears the marker and the jump-back position when they point at line
// (called before a window line is freed). Null line: clears both.
void ForgetMarkerLine(WindowRecord *record, StringListNode *line);
// The index (0 = oldest) of line in the window's buffer, -1 when absent.
int WindowLineIndex(const WindowRecord *record, const StringListNode *line);
