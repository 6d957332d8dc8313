// Start-up and shut-down (see startup.h): the steps of WinMain in their
// order, process initialisation, the window classes, the frame window, the
// finishing steps, the close sequence and the save-all step in which every
// module saves its settings and frees what it owns. Modules that are not
// built yet are reached through their stand-ins.
#include "frame/startup.h"

#include <commctrl.h>
#include <mmsystem.h>
#include <objbase.h>
#include <ole2.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <float.h>

#include "chrome/chrome_standins.h"
#include "dcc/dcc_standins.h"
#include "dialogs/dialogs_standins.h"
#include "extensions/extensions_standins.h"
#include "foundation/bounded_text.h"
#include "foundation/error_sound.h"
#include "foundation/general_settings.h"
#include "foundation/local_time.h"
#include "foundation/option_vectors.h"
#include "foundation/program_paths.h"
#include "foundation/random.h"
#include "foundation/resource_ids.h"
#include "foundation/resource_strings.h"
#include "foundation/settings_loader.h"
#include "foundation/settings_schema.h"
#include "foundation/settings_store.h"
#include "foundation/string_list.h"
#include "foundation/window_helpers.h"
#include "frame/child_window.h"
#include "frame/colours.h"
#include "frame/command_ids.h"
#include "frame/command_line.h"
#include "frame/command_line_apply.h"
#include "frame/frame_messages.h"
#include "frame/frame_standins.h"
#include "frame/input_line.h"
#include "frame/frame_window.h"
#include "frame/message_loop.h"
#include "frame/one_second_tick.h"
#include "frame/timer_ids.h"
#include "frame/window_create.h"
#include "frame/window_list.h"
#include "frame/window_placement.h"
#include "irc/irc_standins.h"
#include "irc/server_connection.h"
#include "media/media_standins.h"
#include "script/event_ids.h"
#include "script/script_standins.h"

HINSTANCE AppInstance;
// InitProcess works this out from the Windows version. It decides whether the 3-D controls
// library, the shell library and the rich edit library are tried, and whether the frame may start
// in the tray.
int NewShell = 1;
int Version5Shell;
DWORD StartTick;
long StartTime;
// Set once closing can no longer be cancelled. FinishStartUp reads it after loading the scripts,
// to leave out the rest of the start-up when one of them closed the program.
int ExitInProgress;
// 1 while RunCloseSequence is at work. Each way out of that function after raising it must lower
// it again, or the program could not be closed any more.
int CloseGuard;
// Set only when CoInitialize succeeded, so that CleanUpAfterMessageLoop makes just the one
// matching CoUninitialize call.
int ComInitialised;
int TrayAvailable;
HMODULE LanguageModule;
HMODULE RichEditLibrary;
HMODULE ShellLibraryModule;
HMODULE Ctl3dLibrary;
HMODULE OptionalFunctionLibrary;
HACCEL FrameAccelerators;
HACCEL DialogAccelerators;
HHOOK KeyboardHook;
UINT WheelMessage;
// The MDI client's own window procedure, to which MdiClientSubclassProc passes its messages.
// RunCloseSequence puts it back before the frame is destroyed.
WNDPROC MdiClientOldProc;
// Null, or a pointer into the environment as getenv returned it. It is not owned here and must not
// be freed.
const char *StrictFileNames;
HMENU MenuBar;
// The first five popups of the menu bar. The handles belong to the menu, so they must be fetched
// again whenever the bar is replaced, and an entry is null when the bar has no such popup.
HMENU MenuBarPopups[5];
int SetupOpenedByStartUp;

// Set once COM and OLE are initialised: the clean-up after the loop has
// something to undo.
static int ProcessStarted;

// The 3-D controls library's unregister function, when it was registered.
typedef BOOL(WINAPI *Ctl3dFunction)(HINSTANCE);
// Set only when all three exports were found. It points into Ctl3dLibrary, so it must not be
// called once that library is freed.
static Ctl3dFunction Ctl3dUnregister;

// Falls back to the executable's own module handle while AppInstance is not set.
static HINSTANCE OwnInstance() { return AppInstance ? AppInstance : GetModuleHandleA(nullptr); }

// ---- WinMain's steps ----

int StartProcess(HINSTANCE instance, const char *commandLine, int showMode)
{
    AppInstance = instance;
    LanguageModule = RichEditLibrary = ShellLibraryModule = Ctl3dLibrary = OptionalFunctionLibrary = nullptr;

    // Only whole arguments count: a link that merely contains the text (from
    // the protocol or file association) must never uninstall the program.
    if (HasWholeArgument(commandLine, kSwitchUninstall)) {
        // This path ends before ProcessStarted is set, so CleanUpAfterMessageLoop will do nothing
        // for it; OLE therefore has to be closed right here.
        OleInitialize(nullptr);
        RunUninstall();
        OleUninitialize();
        return 0;
    }
    if (HasWholeArgument(commandLine, kSwitchOptionalFunction)) CallOptionalSystemFunction(1);

    HRESULT hr = CoInitialize(nullptr);
    if (SUCCEEDED(hr)) ComInitialised = 1;
    else CoUninitialize();
    OleInitialize(nullptr);
    // Raised before the first step that can fail. Each return 0 below relies on
    // CleanUpAfterMessageLoop to undo COM, OLE and the loaded libraries.
    ProcessStarted = 1;
    HCURSOR previousCursor = SetCursor(LoadCursor(nullptr, IDC_WAIT));

    InitProcess(commandLine);
    if (!LoadLockSettings()) return 0;
    if (!RegisterAllWindowClasses()) return 0;
    LoadSettings(); // takes a nick given on the command line over the stored one
    // Asked before the frame is made, because CreateMainWindow only starts in the tray when an
    // icon is available.
    TrayAvailable = TrayIconCommand(0);
    // CreateMainWindow can fail after the frame exists, when the MDI client or the status window
    // cannot be made. The half-built frame is then still in MainWindow and is destroyed here.
    if (!CreateMainWindow(showMode)) {
        if (MainWindow) DestroyWindow(MainWindow);
        return 0;
    }
    if (NewShell) InitCommonControls();

    // The connect item stays greyed until Winsock has started.
    if (MenuBarPopups[0]) EnableMenuItem(MenuBarPopups[0], 0, MF_BYPOSITION | MF_GRAYED);
    if (InitWinsock()) {
        if (MenuBarPopups[0]) EnableMenuItem(MenuBarPopups[0], 0, MF_BYPOSITION | MF_ENABLED);
        FinishStartUp();
    } else {
        // The posted WM_CLOSE waits in the queue until the message loop runs. That is why 1 is
        // returned on this path too: the frame exists and still has to be closed.
        PostMessageA(MainWindow, WM_CLOSE, 0, 0);
    }
    (void)previousCursor;
    return 1;
}

void RunMessageLoop()
{
    MSG message;
    for (;;) {
        // GetMessage has three outcomes: 0 for WM_QUIT, -1 for an error and anything else for a
        // message. After an error the structure holds nothing to dispatch, so a plain test for
        // nonzero would not do.
        BOOL got = GetMessageA(&message, nullptr, 0, 0);
        if (got == -1) continue;
        if (got == 0) break;
        PreTranslateAndDispatch(&message);
    }
}

// Undoes what StartProcess and the steps it calls set up. ProcessStarted is cleared first, so a
// second call does nothing, and each handle is zeroed after it is released.
void CleanUpAfterMessageLoop()
{
    if (!ProcessStarted) return;
    ProcessStarted = 0;
    if (WinsockStarted) WSACleanup();
    WinsockStarted = 0;
    if (RichEditLibrary) FreeLibrary(RichEditLibrary);
    RichEditLibrary = nullptr;
    if (KeyboardHook) UnhookWindowsHookEx(KeyboardHook);
    KeyboardHook = nullptr;
    StopDdeServer();
    if (LanguageModule) FreeLibrary(LanguageModule);
    LanguageModule = nullptr;
    if (ShellLibraryModule) FreeLibrary(ShellLibraryModule);
    ShellLibraryModule = nullptr;
    FreeMonitorLibrary();
    if (Ctl3dLibrary) {
        // The unregister function lives inside the library, so it has to run before FreeLibrary
        // unmaps its code.
        if (Ctl3dUnregister) Ctl3dUnregister(OwnInstance());
        FreeLibrary(Ctl3dLibrary);
        Ctl3dLibrary = nullptr;
    }
    if (ComInitialised) CoUninitialize();
    ComInitialised = 0;
    OleUninitialize();
    CallOptionalSystemFunction(0);
    if (OptionalFunctionLibrary) FreeLibrary(OptionalFunctionLibrary);
    OptionalFunctionLibrary = nullptr;
    FreeSwitchbarLibrary();
}

// ---- process initialisation ----

// A floating-point exception must not end the program: reset the unit and
// stay installed.
static void FloatingPointSignal(int)
{
    _fpreset();
    // The C runtime puts the default action back before it calls a handler. Without this line a
    // second floating-point exception would end the program.
    signal(SIGFPE, FloatingPointSignal);
}

static void LoadCtl3dLibrary()
{
    // Keeps Windows from showing its own error box when the library is missing. The load then
    // simply fails and the program goes on without it.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    Ctl3dLibrary = LoadLibraryA(kCtl3dLibraryName);
    SetErrorMode(0);
    if (!Ctl3dLibrary) return;
    Ctl3dFunction reg = (Ctl3dFunction)(void *)GetProcAddress(Ctl3dLibrary, "Ctl3dRegister");
    Ctl3dFunction unreg = (Ctl3dFunction)(void *)GetProcAddress(Ctl3dLibrary, "Ctl3dUnregister");
    Ctl3dFunction autoSubclass = (Ctl3dFunction)(void *)GetProcAddress(Ctl3dLibrary, "Ctl3dAutoSubclass");
    // All three functions or none: a library that lacks one of them is unloaded again and
    // Ctl3dUnregister stays null.
    if (reg && unreg && autoSubclass) {
        reg(OwnInstance());
        autoSubclass(OwnInstance());
        Ctl3dUnregister = unreg;
    } else {
        FreeLibrary(Ctl3dLibrary);
        Ctl3dLibrary = nullptr;
    }
}

// Runs before any window exists. The order counts: the start-up values are cleared before the
// command line is parsed, and the settings path is put in its final form before the rich edit
// setting is read through it.
void InitProcess(const char *commandLine)
{
    ExitInProgress = 0;
    SeedRandom();
    srand((unsigned)time(nullptr));
    SetRuntimeTimeZone();
    signal(SIGFPE, FloatingPointSignal);

    // The low byte of the low word is the major version and the next byte the minor one. Version
    // 3.51 gives NewShell 0, 3.95 gives 1 through its minor number, and 5.1 (low word 0x0105) sets
    // both NewShell and Version5Shell.
    DWORD version = GetVersion();
    int major = LOBYTE(LOWORD(version));
    int minor = HIBYTE(LOWORD(version));
    NewShell = (major >= 4 || minor >= 95) ? 1 : 0;
    Version5Shell = major >= 5 ? 1 : 0;
    StartTick = GetTickCount();
    ResetSecondTick();

    ClearStartupValues();
    InitProgramPaths();
    ParseCommandLine(commandLine);

    ResetConnectionState();
    ResetPrefixTables();

    if (!NewShell) LoadCtl3dLibrary();
    NormaliseIniPath();

    ClearEventHandlerTable(0);
    FreeAliasIndex(0);
    ClearVariableIndex(0);
    ClearRegexResults(0);
    InitAddressList();

    StartTime = (long)time(nullptr);
    IdleSeconds = 0;

    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    if (NewShell) ShellLibraryModule = LoadLibraryA(kShellLibraryName);
    LoadResourceLibrary();
    // The rich edit library is loaded only when the setting asks for it, and not on a system
    // enabled for Middle Eastern languages. In all other cases RichEditLibrary stays null.
    if (NewShell && !GetSystemMetrics(SM_MIDEASTENABLED)) {
        char value[kValueBuffer];
        IniReadString(kSectionFrame, kKeyRichEdit, "", value, sizeof value, SettingsPath);
        if (!lstrcmpiA(value, kRichEditOn)) RichEditLibrary = LoadLibraryA(kRichEditLibraryName);
    }
    SetErrorMode(0);
}

// Loads the language module from the program folder and keeps it only when its version text equals
// ProgramVersion exactly. It is also kept when it has no version information or the buffer cannot
// be allocated. Once the buffer exists, a failed read or query counts as a mismatch, because keep
// starts as false.
void LoadResourceLibrary()
{
    char path[kPathBuffer];
    FormatText(path, sizeof path, "%s%s", ProgramFolder, kLanguageModuleName);
    // As a data file: the module only lends its resources, its code never runs.
    LanguageModule = LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!LanguageModule) return;
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeA(path, &handle);
    if (!size) return; // no version information: kept
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (!block) return;
    bool keep = false;
    void *data = GlobalLock(block);
    if (data) {
        if (GetFileVersionInfoA(path, 0, size, data)) {
            char *text = nullptr;
            UINT length = 0;
            // The text returned points into the version block, so it has to be compared before the
            // block is unlocked and freed.
            if (VerQueryValueA(data, kVersionQueryPath, (void **)&text, &length) && text && length && text[0] &&
                !strcmp(text, ProgramVersion))
                keep = true;
        }
        GlobalUnlock(block);
    }
    GlobalFree(block);
    if (!keep) {
        // With LanguageModule null, the menu and the accelerator tables come from the program's
        // own resources.
        FreeLibrary(LanguageModule);
        LanguageModule = nullptr;
    }
}

// ---- window classes ----

int RegisterWindowClasses(int classNumber)
{
    if (classNumber == 1) {
        WNDCLASSA wc = {};
        wc.style = CS_OWNDC | CS_BYTEALIGNCLIENT | CS_BYTEALIGNWINDOW;
        wc.lpfnWndProc = FrameWindowProc;
        wc.hInstance = OwnInstance();
        wc.hIcon = LoadIconA(OwnInstance(), MAKEINTRESOURCEA(IDI_FRAME));
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        // A system colour given as a class brush must be its index plus one, since index 0 could
        // not be told from a null brush.
        wc.hbrBackground = (HBRUSH)(COLOR_APPWORKSPACE + 1);
        wc.lpszMenuName = MAKEINTRESOURCEA(IDM_FRAME_MENU);
        wc.lpszClassName = kFrameClassName;
        return RegisterClassA(&wc) ? 1 : 0;
    }
    if (classNumber >= 2 && classNumber <= 14) return RegisterChildWindowClass(classNumber);
    // 2 is not a failure: it tells RegisterAllWindowClasses that the class numbers are used up. 0
    // means a registration failed.
    return 2;
}

int RegisterAllWindowClasses()
{
    // 19 is only an upper bound. Number 15 belongs to no class and ends the loop with result 2 at
    // the latest, so a new class needs its number admitted in RegisterWindowClasses as well.
    for (int n = 1; n <= 19; n++) {
        int result = RegisterWindowClasses(n);
        if (result == 0) return 0;
        if (result == 2) break;
    }
    return 1;
}

// ---- the frame window ----

void DefaultFramePlacement(int W, int H, int *x, int *y, int *width, int *height)
{
    *width = W >= 750 ? W * 3 / 4 : W * 6 / 7;
    *height = H >= 550 ? H * 6 / 7 : H * 18 / 19;
    *x = (W - *width) / 2;
    *y = (H - *height) / 2;
}

static void BuildFrameSystemMenu(HWND frame)
{
    // With FALSE, Windows gives the frame its own copy of the system menu, so the changes below do
    // not touch other windows.
    HMENU system = GetSystemMenu(frame, FALSE);
    if (!system) return;
    char text[kValueBuffer];
    HMENU placement = CreatePopupMenu();
    AppendMenuA(placement, MF_STRING, IDM_SYS_RESTORE_PLACEMENT, LoadResString(MSG_SYSMENU_RESTORE_PLACEMENT, text));
    AppendMenuA(placement, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(placement, MF_STRING, IDM_SYS_FIX_PLACEMENT, LoadResString(MSG_SYSMENU_FIX_PLACEMENT, text));
    AppendMenuA(placement, MF_STRING, IDM_SYS_FREE_PLACEMENT, LoadResString(MSG_SYSMENU_FREE_PLACEMENT, text));
    // Goes in at position 0, so the on-top item inserted at position 1 lands just below it. One
    // text buffer serves all the items because Windows copies each string. From here on the
    // submenu belongs to the system menu and is destroyed with it.
    InsertMenuA(system, 0, MF_BYPOSITION | MF_POPUP | MF_STRING, (UINT_PTR)placement,
                LoadResString(MSG_SYSMENU_PLACEMENT, text));
    UINT onTop = MF_BYPOSITION | MF_STRING | (OptionSetting(OPT_ALWAYS_ON_TOP) ? MF_CHECKED : MF_UNCHECKED);
    InsertMenuA(system, 1, onTop, IDM_SYS_ON_TOP, LoadResString(MSG_SYSMENU_ON_TOP, text));
}

// Builds the frame, the MDI client, the bars, the menu and the status window, in that order. It
// returns 0 when one of the three windows cannot be made and leaves what exists to the caller.
int CreateMainWindow(int showMode)
{
    InitColours();

    int x = 0, width = 0, y = 0, height = 0, state = 0;
    ReadWindowPlacement(nullptr, kPlacementKeyMain, &x, &width, &y, &height, &state, nullptr, nullptr);
    // Four zeros mean that no placement is stored. The no-save option is cleared as well, so that
    // SaveAllAndShutdown stores the placement at exit.
    if (!x && !width && !y && !height) {
        OptionSetting(OPT_NO_SAVE_MAIN_PLACEMENT) = 0;
        RECT area;
        if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0)) GetWindowRect(GetDesktopWindow(), &area);
        // For an area of 1024 by 768 this gives a width of 768 and a height of 658, placed at 128,
        // 55. For 640 by 480 the larger shares apply: 548 by 454, placed at 46, 13.
        DefaultFramePlacement(area.right, area.bottom, &x, &y, &width, &height);
    }
    // State 3 is start in the tray and overrides the stored state; below, 2 shows the frame
    // maximised and 1 minimised.
    if (NewShell && TrayAvailable && OptionSetting(OPT_START_IN_TRAY)) state = 3;

    HWND frame = CreateWindowExA(0, kFrameClassName, kFrameClassName,
                                 WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, x, y, width, height,
                                 nullptr, nullptr, OwnInstance(), nullptr);
    if (!frame) return 0;
    // Published at once, so that StartProcess can find and destroy the frame if a later step
    // fails.
    MainWindow = frame;

    CLIENTCREATESTRUCT ccs = {};
    // Without a window menu the MDI client does not append its own list of child windows to a
    // popup.
    ccs.hWindowMenu = nullptr;
    ccs.idFirstChild = IDM_FIRST_MDI_CHILD;
    MdiClient = CreateWindowExA(0, "MDICLIENT", nullptr,
                                WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_VSCROLL |
                                    WS_HSCROLL | MDIS_ALLCHILDSTYLES,
                                0, 0, 0, 0, frame, nullptr, OwnInstance(), &ccs);
    if (!MdiClient) return 0;
    MdiClientOldProc = (WNDPROC)SetWindowLongPtrA(MdiClient, GWLP_WNDPROC, (LONG_PTR)MdiClientSubclassProc);

    CreateToolbar();
    CreateSwitchbar();

    if (LanguageModule && FindResourceA(LanguageModule, MAKEINTRESOURCEA(IDM_FRAME_MENU), (LPCSTR)RT_MENU)) {
        HMENU translated = LoadMenuA(LanguageModule, MAKEINTRESOURCEA(IDM_FRAME_MENU));
        if (translated) {
            HMENU old = GetMenu(frame);
            SetMenu(frame, translated);
            // SetMenu only detaches the former menu; nothing else would free it while the program
            // runs.
            if (old) DestroyMenu(old);
        }
    }
    // Taken only after a possible swap, because the popups of the replaced menu are gone with it.
    MenuBar = GetMenu(frame);
    for (int i = 0; i < 5; i++) MenuBarPopups[i] = MenuBar ? GetSubMenu(MenuBar, i) : nullptr;

    BuildFrameSystemMenu(frame);

    SetToolbarConnectGlyph(0);
    RebuildMenuBarPopup(0, 0);
    if (MenuBarPopups[3]) {
        // Cascade and tile exclude each other and cascade wins when both are set. Arrange is
        // checked independently of them.
        if (OptionSetting(OPT_CASCADE_MODE)) CheckMenuItem(MenuBarPopups[3], IDM_AUTO_CASCADE, MF_CHECKED);
        else if (OptionSetting(OPT_TILE_MODE)) CheckMenuItem(MenuBarPopups[3], IDM_AUTO_TILE, MF_CHECKED);
        if (OptionSetting(OPT_ARRANGE_MODE)) CheckMenuItem(MenuBarPopups[3], IDM_AUTO_ARRANGE, MF_CHECKED);
    }

    int show = showMode;
    if (state == 2) {
        show = SW_MAXIMIZE;
    } else if (state == 1 || state == 3) {
        // The frame is hidden only when the tray icon was really put up. If that fails it is shown
        // minimised instead, so the user still has something to click.
        if ((OptionSetting(OPT_MINIMISE_TO_TRAY) || state == 3) && TrayIconCommand(1)) show = SW_HIDE;
        else show = SW_SHOWMINNOACTIVE;
    }
    ShowWindow(frame, show);
    if (AlwaysShowTrayIcon) TrayIconCommand(1);
    // Paints at once. The message loop is not running yet, so paint messages would otherwise wait
    // until start-up is over.
    UpdateWindow(MdiClient);
    UpdateWindow(frame);

    LoadMainBackground();

    HWND status = CreateTypedWindow(kStatusWindowTitle, 0, 0, 0);
    if (!status) return 0;
    UpdateWindow(status);
    if (OptionSetting(OPT_SWITCHBAR_SHOWN)) {
        LayoutSwitchbar();
        RedrawSwitchbarButton(nullptr);
    }

    // On top without showing: a frame started in the tray stays hidden.
    if (OptionSetting(OPT_ALWAYS_ON_TOP))
        SetWindowPos(frame, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    UpdateWindow(frame);
    return 1;
}

// Draws the background bitmap unscaled from the top left corner. EndPaint validates the area, so
// the original procedure, which receives each message afterwards, has nothing left to repaint.
LRESULT CALLBACK MdiClientSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT && MainBackground && MainBackground->backgroundBitmap) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(memory, MainBackground->backgroundBitmap);
        RECT client;
        GetClientRect(window, &client);
        BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
        // The bitmap belongs to MainBackground. It must be out of the memory context before that
        // is deleted, and free to be selected again at the next paint.
        SelectObject(memory, old);
        DeleteDC(memory);
        EndPaint(window, &ps);
    }
    // A message can arrive between the installation of this procedure and the storing of the old
    // one in MdiClientOldProc.
    WNDPROC old = MdiClientOldProc ? MdiClientOldProc : DefWindowProcA;
    return CallWindowProcA(old, window, message, wParam, lParam);
}

// ---- after the frame exists ----

void FinishStartUp()
{
    SetTimer(MainWindow, TIMER_ONE_SECOND, 1000, nullptr);

    if (LocalAddressText[0] && LocalAddressNumber == 0) {
        unsigned long address = inet_addr(LocalAddressText);
        if (address == INADDR_NONE) {
            LocalAddressText[0] = 0;
            LocalAddressNumber = 0;
        } else {
            LocalAddressNumber = ntohl(address);
        }
    }

    const char *strict = getenv(kStrictFileNamesVariable);
    StrictFileNames = (strict && !lstrcmpiA(strict, kStrictFileNamesValue)) ? strict : nullptr;

    UpdateMainTitle();

    // The layout mode marks the first run after an upgrade (1 ask, 2 move).
    if (OptionSetting(OPT_FILE_LAYOUT_MODE)) {
        MoveLogsToSubfolder();
        MoveFilesToSubfolders();
        // Cleared after both moves and saved at once, not left to the save at exit, so the next
        // start does not repeat them even if this run ends abruptly.
        OptionSetting(OPT_FILE_LAYOUT_MODE) = 0;
        SaveOptionVectors();
    }

    BuildDefaultFileTypeRules();
    StartDdeServer();
    RegisterAssociations();

    // Each table is looked for in the language module first and then in the program. The two are
    // tried separately, so one may be translated while the other is not.
    FrameAccelerators = LanguageModule ? LoadAcceleratorsA(LanguageModule, MAKEINTRESOURCEA(IDA_FRAME)) : nullptr;
    if (!FrameAccelerators) FrameAccelerators = LoadAcceleratorsA(OwnInstance(), MAKEINTRESOURCEA(IDA_FRAME));
    DialogAccelerators = LanguageModule ? LoadAcceleratorsA(LanguageModule, MAKEINTRESOURCEA(IDA_DIALOG)) : nullptr;
    if (!DialogAccelerators) DialogAccelerators = LoadAcceleratorsA(OwnInstance(), MAKEINTRESOURCEA(IDA_DIALOG));

    // The hook watches only the thread that owns the frame, and its procedure is in this program,
    // which is why no module handle is needed.
    KeyboardHook = SetWindowsHookExA(WH_KEYBOARD, KeyboardHookProc, nullptr,
                                     GetWindowThreadProcessId(MainWindow, nullptr));
    WheelMessage = RegisterWindowMessageA(kWheelMessageName);

    LoadScriptFileList();
    if (ExitInProgress) return; // a start script closed the program

    SpeakingCharactersAvailable = 0;
    // These requests are posted, not sent: each server starts only when the message loop takes its
    // message, after start-up has finished.
    PostMessageA(MainWindow, FrameMessage(FM_SPEAKING_CHARACTERS), 0, 0);
    if (OptionSetting(OPT_IDENT_SERVER_ON)) PostMessageA(MainWindow, FrameMessage(FM_IDENT_START), 0, 0);
    if (OptionSetting(OPT_FINGER_SERVER_AT_START))
        PostMessageA(MainWindow, FrameMessage(FM_FINGER_SERVER_START), 0, 0);
    if (ListenServerEnabled) PostMessageA(MainWindow, FrameMessage(FM_LISTEN_START), 0, 0);

    StartupAboutOrConnect();
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
}

// Server and port fall back separately: with only port 7000 given at start, the current server is
// used on port 7000. If a connection is wanted but the name, address, nick, server or port is
// missing, the setup dialog is opened instead. The setup-at-start option counts only when no
// connection was asked for.
void AutoConnectAtStart()
{
    if (OptionSetting(OPT_CONNECT_ON_START) || StartupConnect) {
        const char *server = StartupServer[0] ? StartupServer : CurrentServerHost;
        unsigned short port = StartupPort ? StartupPort : OptionPort(OPT_SERVER_PORT);
        if (FullName[0] && EmailAddress[0] && Nick[0] && server[0] && port > 0) {
            PostMessageA(MainWindow, WM_COMMAND, IDM_CONNECT, 0);
        } else {
            PlayErrorSound(0);
            // Set before the command is posted, so it is already up when the command is handled.
            SetupOpenedByStartUp = 1;
            PostMessageA(MainWindow, WM_COMMAND, IDM_SETUP_LAST_PAGE, 0);
        }
        return;
    }
    if (!StartupConnect && OptionSetting(OPT_SETUP_AT_START)) {
        SetupOpenedByStartUp = 1;
        PostMessageA(MainWindow, WM_COMMAND, IDM_SETUP_LAST_PAGE, 0);
    }
}

// No system library or export is named for the optional start-up function,
// so there is nothing to load: the switch is accepted and the call pattern
// (start call once with on = 1, the matching stop call with on = 0 after the
// message loop) is kept for a function that may be named later.
typedef DWORD(WINAPI *OptionalSystemFunction)(DWORD, DWORD);
static OptionalSystemFunction OptionalFunction;
static DWORD OptionalFunctionStartResult;
static int OptionalFunctionStarted;

void CallOptionalSystemFunction(int on)
{
    if (!OptionalFunction) return; // none named: a no-op
    if (on == 1 && !OptionalFunctionStarted) {
        OptionalFunctionStartResult = OptionalFunction(0, 1);
        OptionalFunctionStarted = 1;
    } else if (OptionalFunctionStartResult) {
        // Reached only when the start call returned nonzero. The result is cleared afterwards, so
        // a repeated stop is not passed on.
        OptionalFunction(0, 0);
        OptionalFunctionStartResult = 0;
    }
}

// ---- the close sequence ----

static int ExitWithoutAsking()
{
    // Read from the settings file at each close, so a change made while the program runs takes
    // effect.
    char value[kValueBuffer];
    IniReadString(kSectionFrame, kKeyExitWithoutAsking, "", value, sizeof value, SettingsPath);
    return !lstrcmpiA(value, kWordOn);
}

// Three steps can still call the close off: the question, a script editor that stays open, and
// ConfirmExit. After them the connection is ended, everything is saved and freed, and the frame is
// destroyed. The result is 0 in each case.
LRESULT RunCloseSequence(HWND frame)
{
    // The message box and the sent messages below let other messages through, so a second close
    // request can arrive while the first is still running.
    if (CloseGuard) return 0;
    CloseGuard = 1;

    if (!ExitWithoutAsking()) {
        char text[kValueBuffer], caption[kValueBuffer];
        LoadResString(MSG_CLOSE_QUESTION, text);
        LoadResString(MSG_CLOSE_TITLE, caption);
        if (MessageBoxA(frame, text, caption, MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
            CloseGuard = 0;
            return 0;
        }
    }

    if (ScriptEditorWindow && IsWindow(ScriptEditorWindow)) {
        SendMessageA(ScriptEditorWindow, WM_COMMAND, IDCANCEL, 0);
        MSG message;
        // Commands the editor has posted to itself must be dispatched here, since the main loop
        // does not run until this function returns. The loop ends when the editor is gone or no
        // command is waiting.
        while (ScriptEditorWindow && IsWindow(ScriptEditorWindow) &&
               PeekMessageA(&message, ScriptEditorWindow, WM_COMMAND, WM_COMMAND, PM_REMOVE))
            PreTranslateAndDispatch(&message);
        if (ScriptEditorWindow && IsWindow(ScriptEditorWindow)) {
            CloseGuard = 0; // the user kept the editor open
            return 0;
        }
    }

    if (!ConfirmExit(frame)) {
        CloseGuard = 0;
        return 0;
    }

    // From here on there is no way back. It is set before the quit message and the exit event, so
    // that code run by them can see that the program is ending.
    ExitInProgress = 1;

    // The quit message needs the open socket, so it must go out before DisconnectServer, and only
    // on a connection that has been registered.
    if (ServerSocket != INVALID_SOCKET && ServerRegistered) {
        char line[kLineBuffer], work[kLineBuffer];
        SendQuit(line, work);
    }

    // Timers are stopped by ranges of numbers. A new timer whose id lies outside both ranges would
    // go on running during the shut-down.
    for (UINT id = TIMER_ONE_SECOND; id <= TIMER_WINDOW_ALERTS; id++) KillTimer(frame, id);
    for (UINT id = TIMER_MOUSE_LEAVE; id <= TIMER_ACTIVATION; id++) KillTimer(frame, id);

    ServerRetryPending = 0;
    ServerReconnectPending = 0;
    DisconnectServer(kDisconnectReason);

    // Must come before SaveAllAndShutdown, which frees the scripts, aliases and variables that a
    // handler of this event may use.
    if (EventScriptsSwitch) FireScriptEvent(nullptr, kExitEventText, EVENT_EXIT, 0);

    SaveAllAndShutdown();

    // The messages of the destruction should no longer pass through MdiClientSubclassProc, whose
    // background has been freed by now.
    if (MdiClient && MdiClientOldProc) SetWindowLongPtrA(MdiClient, GWLP_WNDPROC, (LONG_PTR)MdiClientOldProc);
    DestroyWindow(frame);
    // Lowered only after DestroyWindow, so that a close request raised by the destruction is still
    // turned away.
    CloseGuard = 0;
    return 0;
}

// Destroys every script dialog; a destruction may remove other dialogs from
// the list, so the walk starts again from the head when the current one is
// gone. At most 500 steps.
static void DestroyScriptDialogs()
{
    ScriptDialog *dialog = StandinScriptDialogs;
    for (int steps = 0; dialog && steps < 500; steps++) {
        ScriptDialog *next = dialog->next;
        DestroyWindow(dialog->window);
        // With dialogs A, B and C, destroying A normally takes it off the list and the walk
        // resumes at the new head, B. If A is still listed, the walk moves on to B as well, so a
        // dialog that stays cannot hold up the rest.
        dialog = IsScriptDialog(dialog) ? next : StandinScriptDialogs;
    }
}

// Sends WM_CLOSE to every child window, the status window last; a window
// that does not go is left for FreeWindowRecord.
static void CloseAllChildWindows()
{
    // Works on the second record each time, so the head, which is the status window, stays until
    // all the others are gone. The guard ends the loop if a record can be removed by none of the
    // three means.
    for (int guard = 0; WindowList && WindowList->next && guard < 10000; guard++) {
        WindowRecord *second = WindowList->next;
        SendMessageA(second->window, WM_CLOSE, 0, 0);
        // A closing window may have freed its own record, so the list and the record are checked
        // again before each stronger step: first WM_CLOSE, then DestroyWindow, then
        // FreeWindowRecord.
        if (WindowList && WindowList->next == second && IsWindowRecordAlive(second)) {
            if (second->window && IsWindow(second->window)) DestroyWindow(second->window);
            if (WindowList && WindowList->next == second && IsWindowRecordAlive(second)) FreeWindowRecord(second);
        }
    }
    if (WindowList && WindowList->window) SendMessageA(WindowList->window, WM_CLOSE, 0, 0);
}

// The order matters. Windows close first, while the data they use still exists; then the settings
// are written, and only then are the lists and tables behind them freed. A new module has to save
// in step 10 and free in step 13 or later.
void SaveAllAndShutdown()
{
    HCURSOR previousCursor = SetCursor(LoadCursor(nullptr, IDC_WAIT));

    // 1. The script editor saves and closes.
    if (ScriptEditorWindow && IsWindow(ScriptEditorWindow)) SendMessageA(ScriptEditorWindow, WM_COMMAND, IDOK, 0);
    // 2. Speaking characters, voice commands and COM objects.
    AgentUnload(nullptr, 1);
    if (SpeakingCharactersAvailable) SaveAgentSettings();
    ReleaseVoiceCommands();
    ReleaseAllComObjects();
    // 3. The current popup menu.
    DestroyPopupMenu();
    // 4. The frame's placement, unless it is fixed.
    if (!OptionSetting(OPT_NO_SAVE_MAIN_PLACEMENT)) SaveMainWindowPlacement();
    // 5. The tray icon's state.
    TrayIconCommand(6);
    // 6. Script dialogs.
    DestroyScriptDialogs();
    // 7. Every child window, the status window last.
    if (MainWindow) ShowWindow(MainWindow, SW_HIDE);
    CloseAllChildWindows();
    // 8. Shared GDI objects.
    FreeColourBrushes();
    // 9. The script-file watcher.
    StopScriptFileWatcher();
    // 10. Settings, in this order.
    SaveOptionVectors();
    SaveGeneralTextSettings();
    SaveIdentitySettings(0);
    SaveDirectorySettings();
    SaveDdeSettings();
    SaveNotifyList();
    SaveColourScheme();
    SaveUrlList(0);
    // Comes before SaveIgnoreLists, so that whatever this tick changes in the lists is what gets
    // written.
    IgnoreTimersTick(1);
    SaveIgnoreLists();
    SaveNickColourRules();
    SaveAliasFileList(2);
    SaveMenuFileList(2);
    TickTimedVariables(1);
    SaveScriptFileList(2);
    TickPluginDlls(1);
    // 11. Generated menus and the playback queue.
    DestroyGeneratedMenus();
    if (PlaybackQueue) {
        char scratch[kLineBuffer];
        EndPlaybackRequest(5, scratch);
    }
    // 12. Window records, tail first, then the head.
    while (WindowList) {
        // Step 7 has normally freed most of the records already. The loop ends only because
        // FreeWindowRecord takes the record off WindowList.
        WindowRecord *tail = WindowList;
        while (tail->next) tail = tail->next;
        FreeWindowRecord(tail);
    }
    // 13. What the modules own.
    FreeLastEnteredLine();
    FreeAliasFiles();
    FreeMenuFiles();
    FreeScriptFiles();
    RemoveScriptTimers(1);
    FreeNotifyList();
    FreeHighlightRules();
    FreeAllNickColourRules();
    ClearHostLookups();
    FreeAddressActions();
    ListFree(IgnoreList);
    // The frame is destroyed after this function and still receives messages, so each list pointer
    // is nulled and not left pointing at freed nodes.
    IgnoreList = nullptr;
    ListFree(AutoOpList);
    AutoOpList = nullptr;
    ListFree(AutoVoiceList);
    AutoVoiceList = nullptr;
    ListFree(ProtectList);
    ProtectList = nullptr;
    ListFree(FingerHistory);
    FingerHistory = nullptr;
    ListFree(UrlList);
    UrlList = nullptr;
    FreeGeneralSettings();
    FreeAllWindowAlerts();
    FreeAllScriptTables();
    FreeMainBackground();
    // InitProcess calls the same four functions with 0 at start-up; here they get 1.
    ClearEventHandlerTable(1);
    FreeAliasIndex(1);
    ClearVariableIndex(1);
    ClearRegexResults(1);
    ClearAddressList(1);
    FreeAllScriptSockets();
    FreePictureCache(1);
    FreeAllDccSessions();
    FreeAllProxyRequests();
    // 14. Remaining sockets and the sound queue.
    CloseFingerClient(nullptr);
    CloseIdentServer(0);
    CloseFingerServer(0);
    CloseListenServerSockets(0);
    CloseServerListFile();
    FreeSoundQueue();
    // 15. The three multimedia aliases.
    for (const char *command : kMultimediaCloseCommands) mciSendStringA(command, nullptr, 0, nullptr);
    // 16. Flush the INI file cache.
    IniWriteString(nullptr, nullptr, nullptr, SettingsPath);

    SetCursor(previousCursor);
}
