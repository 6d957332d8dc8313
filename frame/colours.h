// The colour palette and the colour scheme. The palette holds the 16 colours
// that colour codes, PrintLine's colour index and the nick-colour rules
// name by number; the scheme names, for each kind of text or control
// background, one palette number. Also the built-in defaults, the INI form of
// both tables, the cached palette numbers of the much-used items, eight
// cached system colours and three background brushes. The dialog that edits
// the tables and the script command that sets them live elsewhere.
//
// Scheme slots (name, default palette number): 0 Background 0, 1 Action 6,
// 2 CTCP 4, 3 Kick 5, 4 Info 2, 5 Join 3, 6 Part 3, 7 Quit 3, 8 Mode 3,
// 9 Topic 3, 10 Invite 3, 11 Normal 1, 12 Notice 5, 13 Other 7, 14 Info2 6,
// 15 Own 1, 16 Nick 3, 17 Notify 2, 18 Reply 3, 19 Wallops 5, 20 Private 1,
// 21 Editbox 0, 22 Editbox text 1, 23 Listbox 0, 24 Listbox text 1,
// 25 Listbox text 2 15; 26-29 empty. Roles without a slot of their own share
// one: invitations use Invite, the notify list's messages Notify, the server
// notice about a refused join Info, one kind of private message Private.
#pragma once
#include <windows.h>

constexpr int kPaletteColours = 16; // palette numbers 0-15
constexpr int kPaletteEntries = 20; // 16-19 copy entry 0
constexpr int kSchemeSlots = 30;
constexpr int kSchemeNameSize = 20;

// The palette: entries 0-15, and 16-19 as copies of entry 0, so a stored
// colour 16 draws in entry 0's colour.
extern COLORREF Palette[kPaletteEntries];
// Always 16 once InitColours has run; colour numbers from texts are reduced
// modulo PaletteSize.
extern int PaletteSize;

struct SchemeItem {
    char name[kSchemeNameSize]; // empty ends the used part of the table
    int colour;                 // palette number 0-15 (16 tolerated)
    int editColour;             // working copy of the colours dialog
};
extern SchemeItem ColourScheme[kSchemeSlots];

// Item names of the scheme (slot order as above).
inline constexpr char kSchemeBackground[] = "Background";
inline constexpr char kSchemeAction[] = "Action";
inline constexpr char kSchemeCtcp[] = "CTCP";
inline constexpr char kSchemeKick[] = "Kick";
inline constexpr char kSchemeInfo[] = "Info";
inline constexpr char kSchemeJoin[] = "Join";
inline constexpr char kSchemePart[] = "Part";
inline constexpr char kSchemeQuit[] = "Quit";
inline constexpr char kSchemeMode[] = "Mode";
inline constexpr char kSchemeTopic[] = "Topic";
inline constexpr char kSchemeInvite[] = "Invite";
inline constexpr char kSchemeNormal[] = "Normal";
inline constexpr char kSchemeNotice[] = "Notice";
inline constexpr char kSchemeOther[] = "Other";
inline constexpr char kSchemeInfo2[] = "Info2";
inline constexpr char kSchemeOwn[] = "Own";
inline constexpr char kSchemeNick[] = "Nick";
inline constexpr char kSchemeNotify[] = "Notify";
inline constexpr char kSchemeReply[] = "Reply";
inline constexpr char kSchemeWallops[] = "Wallops";
inline constexpr char kSchemePrivate[] = "Private";
inline constexpr char kSchemeEditBack[] = "Editbox";
inline constexpr char kSchemeEditText[] = "Editbox text";
inline constexpr char kSchemeListBack[] = "Listbox";
inline constexpr char kSchemeListText[] = "Listbox text";
inline constexpr char kSchemeListText2[] = "Listbox text 2";

// The cached palette numbers of sixteen items (CacheSchemeColours).
extern int BackgroundColour, ActionColour, CtcpColour, NormalColour, NoticeColour, InfoColour, Info2Colour,
    OtherColour, OwnColour, ListTextColour, ListBackColour, ReplyColour, NickColour, ListText2Colour,
    EditTextColour, EditBackColour;

// The cached system colours, refreshed by InitColours.
enum SystemColourIndex {
    SYS_BUTTON_TEXT,
    SYS_BUTTON_FACE, // 0xC0C0C0 when the display cannot BitBlt
    SYS_BUTTON_SHADOW,
    SYS_BUTTON_HIGHLIGHT,
    SYS_WINDOW_FRAME,
    SYS_ACTIVE_BORDER,
    SYS_3D_LIGHT,
    SYS_3D_DARK_SHADOW,
    SYSTEM_COLOUR_COUNT
};
extern COLORREF SystemColours[SYSTEM_COLOUR_COUNT];

// Solid brushes owned here: the input-line background, the list background
// and the button face.
extern HBRUSH EditBackBrush, ListBackBrush, FaceBrush;

// Reads the system colours, sets the palette to its defaults for the frame's
// display, reads the stored palette over it and makes the brushes.
void InitColours();
// The built-in colour of a palette number (0-15; anything else is black),
// through GetNearestColor of dc when one is given.
COLORREF DefaultPaletteColour(HDC dc, int index);
// Reads the stored palette entries (one key per number) over the palette.
void LoadPalette(HDC dc);
// Rewrites the palette section: one key per entry that differs from its
// default, so a palette of defaults leaves no section.
void SavePalette();
// 1 when the frame's display reports the BitBlt raster capability.
int CanBitBlt();
// Replaces the three brushes (each old one deleted first).
void RecreateColourBrushes();
// Deletes the three brushes (shut-down).
void FreeColourBrushes();
// The palette colour of a palette number, any number taken modulo the
// palette (negative numbers give entry 1).
COLORREF PaletteColour(int index);

// The colour of the first slot whose name matches (first character equal
// exactly, the whole name equal ignoring case); 1 when none matches.
int GetSchemeColourIndex(const char *name);
// The slot number of the matching item, same matching; 1 when none matches.
int GetSchemeItemPosition(const char *name);
// Slots 0-25 with their names and defaults; 26-29 empty.
void SetDefaultColourScheme();
// Refreshes the sixteen cached palette numbers.
void CacheSchemeColours();
// Sets the scheme from a stored value (see colours.cpp) over the defaults,
// then refreshes the cache. Null or empty keeps the defaults.
void ApplyColourSchemeValue(const char *value);
// The stored value of the scheme: the named slots' colours joined by ','.
char *FormatColourSchemeValue(char *out, size_t size);
// Reads and writes the scheme value in the settings file.
void LoadColourScheme();
void SaveColourScheme();
