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

// ---- used by the member list ----
// The member-list options dialog (template 650) of a channel window: ends
// with the option bits 1 right, 2 left, 4 none, 8 clear all, 16 make
// default, 32 reset width; 0 cancelled. The stand-in cancels at once.
INT_PTR CALLBACK MemberListOptionsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// ---- used by buffer saving and the control codes of the input line ----
// The file dialog (mode 0-6: 1 open, 3 save, 6 picture; title, default
// extension or null, a value for its hooks): 1 when a file was chosen, 0
// cancelled. The caller puts the start folder and name into the two shared
// buffers; the chosen folder and name come back in them. The stand-in shows
// nothing: it counts the calls, keeps the mode and answers
// StandinFileDialogResult, with the buffers as the test left them (or, with
// StandinFileDialogName set, that name).
int ShowFileDialog(HWND owner, int mode, const char *title, const char *defaultExtension, int hookValue);
extern char FileDialogFolder[260];
extern char FileDialogName[260];
extern int StandinFileDialogResult, StandinFileDialogCalls, StandinFileDialogMode;
extern const char *StandinFileDialogName;
// The script editor's find-and-replace dialog and the message dialog, 0
// while closed.
extern HWND FindReplaceWindow;
extern HWND MessageDialogWindow;

// ---- used by the server connection ----
// The user name for the ident server: the text, else the e-mail address up
// to '@', else the nick, else the full name, with characters other than
// letters, digits, '-', '.' and '_' made '_'; 1 when one results (the
// stand-in: 1 when the text is not empty).
int DefaultUserName(char *text);
// Shows the one-time notice of a kind 1-5 unless its do-not-show-again bit
// is set (the stand-in records the kind in StandinWarnOnceKind).
void ShowWarnOnceNotice(int kind);
extern int StandinWarnOnceKind;

// ---- used by the numeric replies ----
// 1 when the access lock allows joining every channel of the comma-separated
// names (the stand-in allows them unless a test clears StandinLockAllows).
int LockAllowsChannel(const char *channels);
extern int StandinLockAllows;

// ---- used by the handlers of server commands ----
// The access lock's flags (0x20: private messages, private actions and chat
// offers are dropped). The stand-in: 0.
extern int AccessLockFlags;
// The address book's dialog while open, the nick whose replies it waits for
// and the control that shows what arrives.
extern HWND AddressBookWindow;
extern char AddressBookWaitNick[100];
constexpr int kAddressBookProgressControl = 164;
