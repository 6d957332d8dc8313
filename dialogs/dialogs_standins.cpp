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
