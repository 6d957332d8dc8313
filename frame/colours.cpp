// The colour palette and colour scheme (see colours.h). The palette is kept
// in the settings file as one key per entry that differs from its default
// (kPaletteKeyPrefix + number, the colour as a decimal 0x00BBGGRR); the
// scheme as one value of the slots' palette numbers, e.g. "0,6,4,5,2,...".
#include "frame/colours.h"

#include <cstdlib>
#include <cstring>

#include "foundation/bounded_text.h"
#include "foundation/program_paths.h"
#include "foundation/settings_schema.h"
#include "foundation/settings_store.h"
#include "foundation/text_limits.h"
#include "frame/window_list.h"

// Keeps the palette, the scheme and the cached values drawing code reads from them. InitColours
// fills the palette with defaults adapted to the frame's display, lays stored entries over them
// and builds the brushes. ApplyColourSchemeValue does the same for the scheme and ends by
// refreshing the cached palette numbers. Scheme slots hold palette numbers, so a palette edit
// changes every item that uses that entry. Brushes are snapshots: after a palette or scheme change
// they keep the old colour until RecreateColourBrushes runs.
COLORREF Palette[kPaletteEntries];
int PaletteSize = kPaletteColours;
SchemeItem ColourScheme[kSchemeSlots];

// Copies of the scheme, 0 until CacheSchemeColours first runs; writing to ColourScheme alone does
// not change them.
int BackgroundColour, ActionColour, CtcpColour, NormalColour, NoticeColour, InfoColour, Info2Colour, OtherColour,
    OwnColour, ListTextColour, ListBackColour, ReplyColour, NickColour, ListText2Colour, EditTextColour,
    EditBackColour;

COLORREF SystemColours[SYSTEM_COLOUR_COUNT];
HBRUSH EditBackBrush, ListBackBrush, FaceBrush;

// Bits per pixel of the frame's display, taken by InitColours; it chooses
// the default of entry 7.
static int DisplayBitsPerPixel = 32;

struct SchemeDefault {
    const char *name;
    int colour;
};
// The row order is the slot order, and stored scheme values identify slots by position only, so
// moving a row would give existing settings a different meaning.
static const SchemeDefault kSchemeDefaults[] = {
    {kSchemeBackground, 0}, {kSchemeAction, 6},    {kSchemeCtcp, 4},      {kSchemeKick, 5},
    {kSchemeInfo, 2},       {kSchemeJoin, 3},      {kSchemePart, 3},      {kSchemeQuit, 3},
    {kSchemeMode, 3},       {kSchemeTopic, 3},     {kSchemeInvite, 3},    {kSchemeNormal, 1},
    {kSchemeNotice, 5},     {kSchemeOther, 7},     {kSchemeInfo2, 6},     {kSchemeOwn, 1},
    {kSchemeNick, 3},       {kSchemeNotify, 2},    {kSchemeReply, 3},     {kSchemeWallops, 5},
    {kSchemePrivate, 1},    {kSchemeEditBack, 0},  {kSchemeEditText, 1},  {kSchemeListBack, 0},
    {kSchemeListText, 1},   {kSchemeListText2, 15},
};
constexpr int kNamedSlots = sizeof kSchemeDefaults / sizeof kSchemeDefaults[0];
static_assert(kNamedSlots == 26, "26 named scheme slots");

COLORREF DefaultPaletteColour(HDC dc, int index)
{
    static const COLORREF table[kPaletteColours] = {
        RGB(255, 255, 255), RGB(0, 0, 0),     RGB(0, 0, 127),     RGB(0, 147, 0),
        RGB(255, 0, 0),     RGB(127, 0, 0),   RGB(156, 0, 156),   RGB(252, 127, 0),
        RGB(255, 255, 0),   RGB(0, 252, 0),   RGB(0, 147, 147),   RGB(0, 255, 255),
        RGB(0, 0, 252),     RGB(255, 0, 255), RGB(127, 127, 127), RGB(210, 210, 210),
    };
    if (index < 0 || index >= kPaletteColours) return RGB(0, 0, 0);
    COLORREF c = table[index];
    // Depends on InitColours having measured the display first. At 4 bits per pixel, entry 7
    // becomes RGB(127, 127, 0) instead of RGB(252, 127, 0).
    if (index == 7 && DisplayBitsPerPixel < 8) c = RGB(127, 127, 0);
    if (dc) {
        COLORREF nearest = GetNearestColor(dc, c);
        if (nearest != CLR_INVALID) c = nearest;
    }
    return c;
}

// Entries without a stored value are left untouched, so the defaults must already be in Palette.
void LoadPalette(HDC dc)
{
    for (int i = 0; i < kPaletteColours; i++) {
        char key[20], value[kValueBuffer];
        FormatText(key, sizeof key, "%s%d", kPaletteKeyPrefix, i);
        IniReadString(kSectionPalette, key, "", value, sizeof value, SettingsPath);
        if (!value[0]) continue;
        // Red is in the low byte: a stored 255 is RGB(255, 0, 0). Text without leading digits
        // reads as 0, black.
        COLORREF c = (COLORREF)strtoul(value, nullptr, 10);
        if (dc) {
            COLORREF nearest = GetNearestColor(dc, c);
            if (nearest != CLR_INVALID) c = nearest;
        }
        Palette[i] = c;
    }
}

void SavePalette()
{
    // The section is cleared first because the loop writes only differing entries; otherwise an
    // entry set back to its default would keep its old key.
    IniWriteString(kSectionPalette, nullptr, nullptr, SettingsPath);
    HDC dc = GetDC(MainWindow);
    for (int i = 0; i < kPaletteColours; i++) {
        // The default is mapped through the frame's DC, as InitColours does, so a default that the
        // display rounded still compares equal and is not stored.
        if (Palette[i] == DefaultPaletteColour(dc, i)) continue;
        char key[20], value[20];
        FormatText(key, sizeof key, "%s%d", kPaletteKeyPrefix, i);
        FormatText(value, sizeof value, "%lu", (unsigned long)Palette[i]);
        IniWriteString(kSectionPalette, key, value, SettingsPath);
    }
    if (dc) ReleaseDC(MainWindow, dc);
}

int CanBitBlt()
{
    HDC dc = GetDC(MainWindow);
    if (!dc) return 0;
    int caps = GetDeviceCaps(dc, RASTERCAPS);
    ReleaseDC(MainWindow, dc);
    return (caps & RC_BITBLT) ? 1 : 0;
}

COLORREF PaletteColour(int index)
{
    if (index < 0) index = 1;
    // The modulus is the 20 entries, not the 16 colours: 16 reads entry 16, 20 reads entry 0 and
    // 23 reads entry 3.
    return Palette[index % kPaletteEntries];
}

// The old handle is invalid afterwards, so code must read the global again rather than keep a
// copy. If creation fails the brush is null, and the next call simply skips the delete.
static void ReplaceBrush(HBRUSH &brush, COLORREF colour)
{
    if (brush) DeleteObject(brush);
    brush = CreateSolidBrush(colour);
}

void RecreateColourBrushes()
{
    // Looked up in the scheme by name, whereas the list brush below uses the cached
    // ListBackColour, so the cache must be current before this runs.
    int edit = GetSchemeColourIndex(kSchemeEditBack);
    if (edit < 0 || edit >= kPaletteColours) edit = 1;
    ReplaceBrush(EditBackBrush, Palette[edit]);
    ReplaceBrush(ListBackBrush, PaletteColour(ListBackColour));
    ReplaceBrush(FaceBrush, SystemColours[SYS_BUTTON_FACE]);
}

void FreeColourBrushes()
{
    HBRUSH *brushes[] = {&EditBackBrush, &ListBackBrush, &FaceBrush};
    for (HBRUSH *b : brushes) {
        // Nulling each handle makes a second call harmless and lets RecreateColourBrushes start
        // afresh.
        if (*b) DeleteObject(*b);
        *b = nullptr;
    }
}

void InitColours()
{
    // Must stay in the order of SystemColourIndex, since the position here is the index into
    // SystemColours.
    static const int sys[SYSTEM_COLOUR_COUNT] = {COLOR_BTNTEXT,     COLOR_BTNFACE,     COLOR_BTNSHADOW,
                                                 COLOR_BTNHIGHLIGHT, COLOR_WINDOWFRAME, COLOR_ACTIVEBORDER,
                                                 COLOR_3DLIGHT,     COLOR_3DDKSHADOW};
    for (int i = 0; i < SYSTEM_COLOUR_COUNT; i++) SystemColours[i] = GetSysColor(sys[i]);
    if (!CanBitBlt()) SystemColours[SYS_BUTTON_FACE] = RGB(192, 192, 192);

    HDC dc = GetDC(MainWindow);
    // Has to precede the loop below, because DefaultPaletteColour chooses entry 7 by this depth.
    if (dc) DisplayBitsPerPixel = GetDeviceCaps(dc, BITSPIXEL);
    for (int i = 0; i < kPaletteColours; i++) Palette[i] = DefaultPaletteColour(dc, i);
    for (int i = kPaletteColours; i < kPaletteEntries; i++) Palette[i] = Palette[0];
    PaletteSize = kPaletteColours;
    LoadPalette(dc);
    if (dc) ReleaseDC(MainWindow, dc);
    RecreateColourBrushes();
}

// Folds ASCII letters only, independent of the locale; other characters match just themselves.
static int Fold(char c) { return (c >= 'a' && c <= 'z') ? c - 32 : (unsigned char)c; }

static bool SchemeNameMatches(const char *slot, const char *name)
{
    if (slot[0] != name[0]) return false;
    while (*slot && *name && Fold(*slot) == Fold(*name)) slot++, name++;
    // Both texts must end together, so "Info" does not match "Info2". "INFO" matches "Info", but
    // "info" fails the first-character test.
    return *slot == 0 && *name == 0;
}

// The fallback 1 is also the position of Action, so a caller cannot tell an unknown name from that
// item.
int GetSchemeItemPosition(const char *name)
{
    if (!name || !name[0]) return 1;
    for (int i = 0; i < kSchemeSlots && ColourScheme[i].name[0]; i++)
        if (SchemeNameMatches(ColourScheme[i].name, name)) return i;
    return 1;
}

int GetSchemeColourIndex(const char *name)
{
    if (!name || !name[0]) return 1;
    // The search ends at the first empty name, so named slots must stay contiguous from slot 0.
    // Before the scheme is set up, every lookup gives 1.
    for (int i = 0; i < kSchemeSlots && ColourScheme[i].name[0]; i++)
        if (SchemeNameMatches(ColourScheme[i].name, name)) return ColourScheme[i].colour;
    return 1;
}

// Leaves the cached numbers as they were; CacheSchemeColours has to follow, as in
// ApplyColourSchemeValue.
void SetDefaultColourScheme()
{
    for (int i = 0; i < kSchemeSlots; i++) {
        SchemeItem &s = ColourScheme[i];
        if (i < kNamedSlots) {
            CopyText(s.name, kSchemeDefaults[i].name);
            s.colour = kSchemeDefaults[i].colour;
        } else {
            s.name[0] = 0;
            s.colour = 0;
        }
        s.editColour = s.colour;
    }
}

void CacheSchemeColours()
{
    BackgroundColour = GetSchemeColourIndex(kSchemeBackground);
    ActionColour = GetSchemeColourIndex(kSchemeAction);
    CtcpColour = GetSchemeColourIndex(kSchemeCtcp);
    NormalColour = GetSchemeColourIndex(kSchemeNormal);
    NoticeColour = GetSchemeColourIndex(kSchemeNotice);
    InfoColour = GetSchemeColourIndex(kSchemeInfo);
    Info2Colour = GetSchemeColourIndex(kSchemeInfo2);
    OtherColour = GetSchemeColourIndex(kSchemeOther);
    OwnColour = GetSchemeColourIndex(kSchemeOwn);
    ListTextColour = GetSchemeColourIndex(kSchemeListText);
    ListBackColour = GetSchemeColourIndex(kSchemeListBack);
    ReplyColour = GetSchemeColourIndex(kSchemeReply);
    NickColour = GetSchemeColourIndex(kSchemeNick);
    ListText2Colour = GetSchemeColourIndex(kSchemeListText2);
    EditTextColour = GetSchemeColourIndex(kSchemeEditText);
    EditBackColour = GetSchemeColourIndex(kSchemeEditBack);
}

// The stored value: pieces split at ',' from the left, each read as a
// decimal number (0 when it has no digits; below 0 or above 16 gives 0), the
// n-th into slot n, at most 30. A ',' at the very end ends the reading. A
// value of exactly 24 pieces is the older layout without slot 20: its last
// four move to slots 21-24 and slot 20 becomes 1.
void ApplyColourSchemeValue(const char *value)
{
    // Defaults go in first so that a short value changes only the slots it reaches: "0,6,4" sets
    // slots 0-2 and the rest keep their defaults.
    SetDefaultColourScheme();
    if (value && value[0]) {
        int pieces = 0;
        const char *p = value;
        while (pieces < kSchemeSlots) {
            // strtol stops at the comma by itself, so the text needs no cutting. A number too
            // large for a long is clamped to its limit and then becomes 0 through the range check.
            long n = strtol(p, nullptr, 10);
            if (n < 0 || n > 16) n = 0;
            ColourScheme[pieces].colour = (int)n;
            pieces++;
            const char *comma = strchr(p, ',');
            if (!comma || !comma[1]) break;
            p = comma + 1;
        }
        if (pieces == 24) {
            // Runs from the top down so that each colour is copied before its slot is overwritten:
            // 23 to 24, 22 to 23, 21 to 22, 20 to 21. Slot 25 keeps its default 15.
            for (int slot = 24; slot >= 21; slot--) ColourScheme[slot].colour = ColourScheme[slot - 1].colour;
            ColourScheme[20].colour = 1;
        }
        for (int i = 0; i < kSchemeSlots; i++) ColourScheme[i].editColour = ColourScheme[i].colour;
    }
    // Runs for an empty value too, since the defaults have replaced the slots by then.
    CacheSchemeColours();
}

char *FormatColourSchemeValue(char *out, size_t size)
{
    if (!out || !size) return out;
    out[0] = 0;
    // Stops at the first unnamed slot, so the built-in table gives 26 numbers, a count that
    // ApplyColourSchemeValue does not take for the older 24-piece layout.
    for (int i = 0; i < kSchemeSlots && ColourScheme[i].name[0]; i++) {
        char piece[16];
        FormatText(piece, sizeof piece, i ? ",%d" : "%d", ColourScheme[i].colour);
        AppendText(out, size, piece);
    }
    return out;
}

// Updates the slots and cached numbers but not the brushes; call it before InitColours, or follow
// it with RecreateColourBrushes, for the stored backgrounds to show.
void LoadColourScheme()
{
    char value[kValueBuffer];
    IniReadString(kSectionColours, kKeyColourScheme, "", value, sizeof value, SettingsPath);
    ApplyColourSchemeValue(value);
}

void SaveColourScheme()
{
    char value[kValueBuffer];
    FormatColourSchemeValue(value, sizeof value);
    IniWriteString(kSectionColours, kKeyColourScheme, value, SettingsPath);
}
