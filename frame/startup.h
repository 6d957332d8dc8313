// The life of the process: process initialisation, the optional libraries
// and the language module, the window classes, the frame window with its MDI
// client, menus and status window, the steps that need the frame and
// Winsock, the close sequence with its save-all step, and the clean-up after
// the message loop. WinMain (win_main.cpp) calls these in order; tests call
// the same functions. The frame window procedure is frame_window.cpp.
#pragma once
#include <windows.h>

#include "foundation/program_version.h"

// Process-wide values set here and read by other modules.
extern HINSTANCE AppInstance;     // the program's module instance, stored first
extern int NewShell;              // 1 on Windows 95, NT 4 and later
extern int Version5Shell;         // 1 on Windows 2000 and later
extern DWORD StartTick;           // GetTickCount at start-up
extern long StartTime;            // seconds since 1970 at start-up; the online timer's last step
extern int ExitInProgress;        // set once the exit is decided; never cleared
extern int CloseGuard;            // 1 while the close sequence runs
extern int ComInitialised;
extern int TrayAvailable;         // the tray initialisation succeeded
extern HMODULE LanguageModule;    // the language resource module, or null
extern HMODULE RichEditLibrary;   // non-null when rich-edit controls are available
extern HMODULE ShellLibraryModule; // the shell library (ShellLibrary is a COM class name in the system headers)
extern HMODULE Ctl3dLibrary;      // only on systems without the new shell
extern HMODULE OptionalFunctionLibrary;
extern HACCEL FrameAccelerators;  // resource 70
extern HACCEL DialogAccelerators; // resource 71, for the script editor
extern HHOOK KeyboardHook;
extern UINT WheelMessage;         // the mouse-wheel message of older wheel drivers
extern WNDPROC MdiClientOldProc;  // the MDI client's own procedure
extern const char *StrictFileNames; // non-null: file names made from texts keep only letters and digits
// The menu bar and its first five popups (0 connect, 3 window arrangement,
// 4 help), kept for the menu modules.
extern HMENU MenuBar;
extern HMENU MenuBarPopups[5];

// The program's own version text, which a language module must carry too.
inline constexpr char ProgramVersion[] = PROGRAM_VERSION;

// Fixed names.
inline constexpr char kFrameClassName[] = "IrcClientFrame"; // also the frame's title
inline constexpr char kLanguageModuleName[] = "ircclang.dll";
inline constexpr char kVersionQueryPath[] = "\\StringFileInfo\\040904E4\\FileVersion";
inline constexpr char kCtl3dLibraryName[] = "ctl3d32.dll";
inline constexpr char kShellLibraryName[] = "shell32.dll";
inline constexpr char kRichEditLibraryName[] = "riched32.dll";
inline constexpr char kStrictFileNamesVariable[] = "IRCSAFE";      // 7 characters
inline constexpr char kStrictFileNamesValue[] = "ALPHANUM";        // 8 characters
inline constexpr char kWheelMessageName[] = "MSWHEEL_ROLLMSG";     // 15 characters
inline constexpr char kDisconnectReason[] = "exit";
inline constexpr char kExitEventText[] = "exit";
// The three multimedia aliases' close commands (wave, MIDI, MP3).
inline constexpr const char *kMultimediaCloseCommands[3] = {"close ircwave", "close ircmidi", "close ircmp3"};

// The steps of WinMain, in order (see win_main.cpp).
// Returns 1 when the process should go on, 0 when it ends with exit code 0.
int StartProcess(HINSTANCE instance, const char *commandLine, int showMode);
// The message loop until WM_QUIT.
void RunMessageLoop();
// The clean-up after the loop.
void CleanUpAfterMessageLoop();

// Process initialisation: random seeds, time zone, version flags, paths, the
// command line, prefix tables, optional libraries and the language module.
void InitProcess(const char *commandLine);
// Loads the language module from the program folder as data (its code
// never runs); one whose version text differs from ProgramVersion is freed,
// one without version information is kept.
void LoadResourceLibrary();
// Registers class 1 (the frame) or one of the child classes 2-14: 1
// registered, 0 failed, 2 no such class number.
int RegisterWindowClasses(int classNumber);
// Registers classes 1, 2, 3 ... until one fails or is unknown; 1 when none
// failed.
int RegisterAllWindowClasses();
// The frame's default rectangle inside a work area of width W and height H.
void DefaultFramePlacement(int workWidth, int workHeight, int *x, int *y, int *width, int *height);
// Creates the frame, its MDI client, bars, menus and the status window;
// 1 done, 0 failed.
int CreateMainWindow(int showMode);
LRESULT CALLBACK MdiClientSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Winsock is started by InitWinsock (irc/server_connection.h).
// Everything that needs the frame and Winsock, run once after they exist.
void FinishStartUp();
// Connects, or opens setup, at start-up as the options and the command line ask.
void AutoConnectAtStart();
// The optional start-up function: a documented no-op here (no system library
// or export is named for it); the call pattern is kept.
void CallOptionalSystemFunction(int on);
// The frame's WM_CLOSE: the close sequence with its re-entry guard. Returns 0.
LRESULT RunCloseSequence(HWND frame);
// The save-all and free-all step, called once by the close sequence.
void SaveAllAndShutdown();
