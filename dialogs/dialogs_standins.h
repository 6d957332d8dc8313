// Stand-ins for services of this folder's modules that are not built yet.
// Each keeps the real name and signature, does the least that lets its
// callers run, and goes when the real module lands.
#pragma once

// ---- used by the settings loader ----
// Moves an old in-file address-book section into the address-book file;
// the recent-nicks history loader.
void MigrateAddressBookSection();
void LoadEntryHistory();

#include <windows.h>

// The setup dialog (null while closed; its page area is control 105) and
// the owner of the modal dialog now running (null when none). Stand-ins: null.
extern HWND SetupDialogWindow;
extern HWND CurrentModalParent;

// ---- used by window creation, the child windows and the placement store ----
// The script editor (a modeless dialog), 0 while closed.
extern HWND ScriptEditorWindow;
// Runs a modal dialog from the language module or the program: its end
// value, -1 when it cannot be created. The stand-in runs nothing: it counts
// the calls and answers 0.
INT_PTR RunModalDialog(HWND owner, int templateId, DLGPROC procedure);
extern int StandinModalDialogCalls;

// ---- used by the frame start-up, close sequence and frame window ----
int LoadLockSettings();                 // 1 go on, 0 the access lock refused the start
// The stand-in shows no About box and goes on with AutoConnectAtStart.
void StartupAboutOrConnect();
void HandleOpenAddressRequest();
int ShowLockPasswordDialog();           // 1 when the right password was given
extern int MainWindowLocked;            // the main window is hidden behind the access lock
void SaveIdentitySettings(int flags);
extern int OfferPromptCountdown;        // the offer prompt closes itself at 0
extern HWND OfferPromptDialog;
extern int LockState;                   // the access lock state (0 unlocked)
extern int RememberedLockValue;
extern int LockDialogValue;             // the value the lock dialog returned
INT_PTR CALLBACK LockDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
