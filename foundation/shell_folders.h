// Shell and network helpers for paths: the long canonical form of a path,
// the shell's folder chooser with its callback, and the network (UNC) name
// of a path on a mapped network drive.
#pragma once
#include <windows.h>

#include "foundation/text_limits.h"

// The folder chooser's shared folder buffer: BrowseForFolder leaves the
// chosen folder here, with a trailing '\', or an empty text when the choice
// was cancelled. Without a start folder, the folder held here is preselected.
extern char FolderChooserPath[kPathBuffer];
// The start folder of the running folder chooser, copied from the caller;
// it is preselected.
extern char FolderChooserStart[kPathBuffer];
// The PositionDialog placement mode the chooser is placed with.
extern int FolderChooserPlacement;
// The owner of the running folder chooser until it has been placed, else 0;
// PositionDialog takes it as the reference after the dialog's parent.
extern HWND FolderChooserOwner;

// Writes the canonical long form of `path` into `out` (kPathBuffer bytes)
// through the shell's desktop folder; 0 when that folder is not available,
// else 1 (with an empty `out` when the path cannot be parsed).
int GetCanonicalPath(const char *path, char *out);

// Runs the shell's folder chooser owned by `owner`. `text` (kPathBuffer
// bytes) holds the start folder on entry and receives the prompt shown in
// the dialog. 0 on systems without the new shell, else 1 with the result in
// FolderChooserPath.
int BrowseForFolder(HWND owner, char *text);

// The folder chooser's callback: preselects the folder and places the
// dialog, shows the selected path as status text, and keeps the dialog open
// on an invalid typed name.
int CALLBACK BrowseFolderCallback(HWND dialog, UINT message, LPARAM param, LPARAM data);

// When the drive of `path` ('x:...') is a connected network drive, writes
// its remote name followed by the rest of the path, lower-cased, into `out`
// (kPathBuffer bytes) and returns 1; else 0.
int MapDriveToUnc(char *out, const char *path);
