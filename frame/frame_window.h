// The frame window: its procedure with the table of system messages, the
// private frame messages (each handed to the module that owns it) and the
// frame timers; the layout of the toolbar, switchbar and MDI client; the
// tracking of whether the program is the active application; the mouse
// wheel of input boxes; and the window alert step of timer 127. The close
// sequence is startup.cpp's; the interface for other programs is
// external_interface.cpp.
#pragma once
#include <windows.h>

extern HWND AppActiveWindow;     // the frame while the program is the active application, else 0
extern HWND LastAppActiveWindow; // AppActiveWindow when the activation event last fired
// 1 when the speaking-character server answered with a version.
extern int SpeakingCharactersAvailable;
// The tray animation: bit 0 sending, bit 1 receiving; the connecting frame 1..9.
extern int TrayStateBits;
extern int TrayAnimationFrame;
// The file name of the queued sound whose end was reported last.
extern char FinishedSoundName[MAX_PATH];

// The three multimedia aliases (wave, MIDI, MP3) and their end events.
inline constexpr const char *kMultimediaAliases[3] = {"ircwave", "ircmidi", "ircmp3"};
inline constexpr const char *kMultimediaEventTexts[3] = {"wavefinished", "midifinished", "mp3finished"};
inline constexpr char kAppFocusEventText[] = "appfocus";
inline constexpr char kSocketDrainedEventText[] = "socketdrained";
// The character server's answer when it has no version.
inline constexpr char kNoAgentVersionText[] = "0";
// The list box class of right-click routing (7 characters).
inline constexpr char kListBoxClassName[] = "ListBox";
// The task bar's class, looked for by the tray recovery of the tick.
inline constexpr char kTaskbarClassName[] = "Shell_TrayWnd";

LRESULT CALLBACK FrameWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The toolbar's commands 200-237: 1 handled (a main-menu command may have
// been posted), 0 not a toolbar id.
int MapToolbarCommand(int commandId);
// Places the toolbar, switchbar and MDI client in the frame.
void LayoutFrame();
// Keeps AppActiveWindow; with queryMode 1 the state is asked of the system
// and a change fires the activation event.
void TrackActivation(int active, int queryMode);
// WM_VSCROLL with the code to the window, naming its record's scroll bar.
void ScrollWindowBuffer(HWND window, int scrollCode);
// The subclass procedure of every input box: turns wheel turns into posted
// scroll messages of its window.
LRESULT CALLBACK WheelSubclassProc(HWND inputBox, UINT message, WPARAM wParam, LPARAM lParam);
// How many lines (or pages) a wheel delta scrolls: whole notches of 120
// times the lines per notch (below 1: 3; above 100: one page per notch).
// Deltas beyond +-1000 count as one notch. Positive: towards the user.
void WheelScrollSteps(int delta, int linesPerNotch, int *steps, int *pages);
// One step of timer 127 over every window alert.
void WindowAlertStep();
// The frame's handling of a timer (WM_TIMER wParam).
void OnFrameTimer(UINT_PTR id);
