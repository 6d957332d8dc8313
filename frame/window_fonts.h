// Window fonts: every window has one font for its text, input box and side
// list, chosen per kind of window (with an optional font per channel),
// stored in the settings file as "face,weight+size[,charset]" and measured
// into the character unit and line height that wrapping and painting use.
//
// The default face is "Fixedsys", the eight-character fixed-pitch system font
// of Windows. Fonts of the default face are asked for with a fixed pitch
// (FIXED_PITCH | FF_MODERN), so a system without it gets its own fixed-pitch
// face instead of a proportional one. Under Wine, whose Fixedsys is a bitmap
// font it does not offer, that face is Liberation Mono (from
// fonts-liberation, metric-compatible with Courier New): the tests pin it.
#pragma once
#include <windows.h>

struct WindowRecord;

inline constexpr char kDefaultFontFace[] = "Fixedsys";
constexpr int kDefaultFontSize = 12;     // character height in pixels
constexpr int kDefaultFontWeight = 400;
constexpr int kDefaultFontCharSet = 0;   // a new record's character set
constexpr int kStoredFontDefault = 412;  // weight 400 + size 12
constexpr int kStoredFontDefaultCharSet = 1;
constexpr int kFontFaceKept = 90;        // longest face name kept

// Decodes a stored font value: the face up to the first comma (at most 90
// characters), then weight + size (412 is weight 400, size 12; below 1 gives
// 412), then an optional character set (missing: 1). A value without a comma
// gives the default face with 412 and character set 1.
void DecodeFontValue(const char *value, char *face, int faceSize, int *size, int *weight, int *charSet);
// The stored form of a font: "face,weight+size,charset". Returns out.
char *FormatFontValue(const char *face, int size, int weight, int charSet, char *out, int outSize);

// Reads the stored font of the window's kind (for a channel its own value
// first; for a custom window a font text handed over by the window command,
// once) into the record's face, size, weight and character set.
void LoadWindowFont(WindowRecord *record);
// Creates the font, measures it on the main window (character unit = mean of
// average and maximum width, line height = height + external leading + 1),
// deletes the record's previous font and keeps the new one. 0 when it cannot
// be created (the record keeps its font).
int CreateWindowFont(WindowRecord *record, const char *face, int size, int weight, int charSet);
// Creates and applies a font to a window, keeps face, size, weight and
// character set in its record and stores the value for its kind (see
// FontApplyToAll). 0 for an unknown window or a font that cannot be made.
int SetWindowFont(HWND window, const char *face, int size, int weight, int charSet);
// Gives the record's font to its input box (re-created) and side list, sets
// the side-list width and item height, lays the window out and updates it.
void ApplyWindowFont(WindowRecord *record);
// The member-list item height the font and line spacing give (see the
// line-spacing modes of WindowRecord).
int SideListItemHeight(const WindowRecord *record);
// The cell height in pixels of a font on the window; a negative size is in
// points. The size itself when no device context can be had.
int PointSizeToPixelHeight(HWND window, const char *face, int size, int weight, int charSet);

// The font dialog for a window's current font (owned by the main window when
// the window is minimised or hidden); the error sound for an unknown window.
void ChooseFontForWindow(HWND window);
// The font dialog itself (template 480, or 481 with the JIS encoding on),
// sizes 5-30, starting from the given font. choice 1 (channel) or 2 (query)
// shows the apply-to-all check box; a negative choice only returns the font.
// Otherwise the font chosen is applied to the window the dialog was opened
// for (see ChooseFontForWindow; else the owner). 1 chosen, 0 cancelled or
// refused while a font dialog is open.
int ChooseWindowFont(HWND owner, char *face, int *size, int *weight, int *charSet, int choice);

// The apply-to-all choice of the font dialog: 0 none, 1 store as the default
// of every channel, 2 store as the query font. SetWindowFont reads it.
extern int FontApplyToAll;
