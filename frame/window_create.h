// Window creation and layout: CreateTypedWindow is the only way to make a
// child window. It allocates the record, calls the creator of the window
// type (which takes the stored placement, creates the window as an MDI child
// or a desktop window with a cascading default position, adds the input
// box, side list and scroll bar) and shows it in the foreground or the
// background. LayoutWindowControls places the controls on every size change.
#pragma once
#include <windows.h>

struct WindowRecord;

// The continuation mark put after a window name cut at 250 characters.
inline constexpr char kNameContinuationMark[] = "...";
constexpr int kWindowNameKept = 250;

// Fixed titles and names of windows that have one.
inline constexpr char kStatusWindowTitle[] = "Status";
inline constexpr char kMessageWindowTitle[] = "Messages";
inline constexpr char kFingerWindowTitle[] = "Finger";

// What a custom-window command asks of the next custom window (type 9). The
// command fills it just before CreateTypedWindow; the creator reads it and
// LoadWindowFont takes fontText once. Coordinates of -1 are not given.
struct CustomWindowRequestData {
    int x, y, width, height;   // -1: not given
    int desktop;               // a desktop window instead of an MDI child
    int onTop;                 // a desktop window that stays on top
    int listOptions;           // bit 1 sorted list-only window, bit 2 sorted side list
    int minimised, maximised;
    int tabStops[50];          // 0 ends the list; all 0: no tab stops
    int sideListChars;         // 0: 10
    int listKind;              // 0 none, 1 list only (subtype 1), 2 side list (subtype 2)
    int picture;               // a picture window
    int hidden;                // created without showing (visible flag 0)
    int customTitle;           // the title is the name without its first character
    int markerFromSetting;     // marker mode from the marker setting instead of 2
    int inputLines;            // 0 no input box, 1 one line, 2 two lines
    int scrollBar;
    int clientWidth, clientHeight; // 0: no client-size request
    int centre;
    int styleBits;             // 1 caption, 2 dialog frame, 4 minimise box, 8 maximise box,
                               // 16 sizing frame, 32 border, 64 tool window in the task bar,
                               // 128 tool window, 256 sunken edge, 512 no caption
    char fontText[100];        // "face,weight+size[,charset]", used once
    char menuFile[260];        // the window's popup definition source
};
extern CustomWindowRequestData CustomWindowRequest;
// Sets the request to "nothing asked": every coordinate -1, all else 0.
void ResetCustomWindowRequest();

// The re-creation of a window that moves between the MDI client and the
// desktop (per-window options): while active, the creators use its position,
// size, style and MDI flag, and showing stops after the text area.
struct WindowRecreationData {
    int active;
    int x, y, width, height;
    DWORD style;
    int mdi;
};
extern WindowRecreationData WindowRecreation;

// A pending minimised-transfer mark: the next transfer window opens
// minimised (the mark is cleared when used).
extern int PendingMinimisedTransfer;
// The channel of a join that should open minimised (cleared when used).
extern char PendingMinimisedJoin[260];
// The global cascade counter of default positions.
extern int CascadeCounter;
// The record whose window CreateChildWindow is making: the child window
// procedure gives it its handle at the first message, so that messages sent
// during the creation find the record.
extern WindowRecord *WindowBeingCreated;

// Makes a window of the type (0-9) and subtype; flag becomes the record's
// background flag. Returns the window, or 0 (message 6131 in the status
// window; no record left behind). A request made while another creation
// runs fails.
HWND CreateTypedWindow(const char *name, int type, int subtype, int flag);

// The creators, each (record) -> window or null.
HWND CreateStatusWindow(WindowRecord *record);
HWND CreateChannelWindow(WindowRecord *record);
HWND CreatePrivateWindow(WindowRecord *record);
HWND CreateTransferWindow(WindowRecord *record);
HWND CreateChannelListWindow(WindowRecord *record);
HWND CreateFingerWindow(WindowRecord *record);
HWND CreateUrlListWindow(WindowRecord *record);
HWND CreateNotifyListWindow(WindowRecord *record);
HWND CreateLinksWindow(WindowRecord *record);
HWND CreateCustomWindow(WindowRecord *record);

// The common creation step: area, default size and cascade position, style,
// CreateWindowEx, font, side-list width and system menu.
HWND CreateChildWindow(WindowRecord *record, int mdi);
// The common showing step: foreground, background or switchbar hand-over.
void ShowNewWindow(WindowRecord *record);
// Makes the record's input box (control 1063) when it has none; returns it.
HWND CreateInputBox(WindowRecord *record);
// Places the controls for a WM_SIZE code, or with 99 only places them.
void LayoutWindowControls(HWND window, int sizeCode);

// The default cascade position for a window of width x height in the area
// (left, top, right, bottom), with the cascade step; the collision test asks
// whether a shown window already has its corner at the point. Exposed for
// tests.
void CascadePosition(const RECT &area, int width, int height, int step, int *x, int *y,
                     int (*occupied)(int x, int y));
