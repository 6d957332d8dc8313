// Stand-ins for services of this folder's modules that are not built yet
// (see dialogs_standins.h).
#include "dialogs/dialogs_standins.h"

// ---- used by the settings loader ----
void MigrateAddressBookSection() {}
void LoadEntryHistory() {}

HWND SetupDialogWindow = nullptr;
HWND CurrentModalParent = nullptr;

// ---- used by window creation, the child windows and the placement store ----
HWND ScriptEditorWindow = nullptr;
int StandinModalDialogCalls = 0;
INT_PTR RunModalDialog(HWND owner, int templateId, DLGPROC procedure)
{
    ++StandinModalDialogCalls;
    return 0;
}

// ---- used by the frame start-up, close sequence and frame window ----
#include "frame/startup.h"
int LoadLockSettings() { return 1; }
void StartupAboutOrConnect() { AutoConnectAtStart(); }
void HandleOpenAddressRequest() {}
int ShowLockPasswordDialog() { return 1; }
int MainWindowLocked;
void SaveIdentitySettings(int) {}
int OfferPromptCountdown;
HWND OfferPromptDialog;
int LockState, RememberedLockValue, LockDialogValue;
INT_PTR CALLBACK LockDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// ---- used by the member list ----
INT_PTR CALLBACK MemberListOptionsDialogProc(HWND dialog, UINT message, WPARAM, LPARAM)
{
    if (message == WM_INITDIALOG) {
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

// ---- used by buffer saving and the control codes of the input line ----
#include "foundation/bounded_text.h"
char FileDialogFolder[260];
char FileDialogName[260];
int StandinFileDialogResult, StandinFileDialogCalls, StandinFileDialogMode = -1;
const char *StandinFileDialogName;
int ShowFileDialog(HWND, int mode, const char *, const char *, int)
{
    ++StandinFileDialogCalls;
    StandinFileDialogMode = mode;
    if (StandinFileDialogResult && StandinFileDialogName) CopyText(FileDialogName, StandinFileDialogName);
    return StandinFileDialogResult;
}
HWND FindReplaceWindow;
HWND MessageDialogWindow;

// ---- used by the server connection ----
int StandinWarnOnceKind;
int DefaultUserName(char *text) { return text && text[0] ? 1 : 0; }
void ShowWarnOnceNotice(int kind) { StandinWarnOnceKind = kind; }

// ---- used by the numeric replies ----
int StandinLockAllows = 1;
int LockAllowsChannel(const char *) { return StandinLockAllows; }

// ---- used by the handlers of server commands ----
int AccessLockFlags = 0;
HWND AddressBookWindow = nullptr;
char AddressBookWaitNick[100];
