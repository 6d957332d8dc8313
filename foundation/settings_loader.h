// The start-up settings loader and the savers of the general settings: it
// reads the settings file in a fixed order, fills the general settings
// (general_settings.h) and the option vectors and calls every module's own
// loader. Also the current-server entry (stored without its password in the
// clear), the main window's placement value and the first-run moves of log
// and sound files into sub-folders.
#pragma once

// Reads every setting at start-up (after the command line is parsed).
void LoadSettings();

// Normalises the six folder settings and writes them relative to the
// program folder.
void SaveDirectorySettings();
// Writes the general texts, the two mask lists and the helper files.
void SaveGeneralTextSettings();
// Writes the stored local host, or deletes it when the address is unknown.
void SaveLocalHostSetting();
// Writes the main window's placement: left, width, top, height, state and
// the two numbers stored after them before.
void SaveMainWindowPlacement();

// The state stored for the main window: with Shift held 3 when the tray
// option is on, else 1; otherwise 3 when the tray option is on and the
// window is hidden, 1 minimised, 2 maximised, else 0.
int MainWindowPlacementState(int trayOption, int hidden, int minimised, int maximised, int shiftHeld);

// The current server entry line ("description SERVER:host:ports:password
// GROUP:group"). The writer stores the entry without its password and the
// password scrambled on its own; the reader puts them together again, and
// converts an entry stored in the clear by an older version.
void WriteCurrentServerEntry(const char *entry);
int ReadCurrentServerEntry(char *out, int size);

// First-run file layout, steered by the layout mode option (1 ask first,
// 2 move without asking, 0 nothing): the log files, and the wave, MIDI and
// MP3 files, of the program folder move into sub-folders.
void MoveLogsToSubfolder();
void MoveFilesToSubfolders();
