// A real MDI frame for the window tests: a plain frame window with an MDI
// client of 900 x 600 (all child styles), the child classes registered, the
// colours initialised and the settings file in a fresh temporary folder.
// Closing it frees every window record that is left.
#pragma once
#include <windows.h>

#include "foundation/bounded_text.h"
#include "foundation/option_vectors.h"
#include "foundation/program_paths.h"
#include "frame/child_window.h"
#include "frame/colours.h"
#include "frame/frame_window.h"
#include "frame/startup.h"
#include "frame/window_create.h"
#include "frame/window_list.h"
#include "tests/support/temp_folder.h"

inline LRESULT CALLBACK MdiTestFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SIZE) return 0; // the MDI client keeps its test size
    return DefFrameProcA(window, MdiClient, message, wParam, lParam);
}

// Dispatches whatever the windows posted to themselves.
inline void PumpMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

class MdiTestFrame {
public:
    static constexpr int kClientWidth = 900, kClientHeight = 600;

    MdiTestFrame()
    {
        CopyText(SettingsPath, folder.file("settings.ini").c_str());
        ResetOptionsToDefaults();
        HINSTANCE instance = GetModuleHandleA(nullptr);
        static bool registered = false;
        if (!registered) {
            WNDCLASSA wc = {};
            wc.lpfnWndProc = MdiTestFrameProc;
            wc.hInstance = instance;
            wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
            wc.hbrBackground = (HBRUSH)(COLOR_APPWORKSPACE + 1);
            wc.lpszClassName = "MdiTestFrame";
            RegisterClassA(&wc);
            RegisterChildWindowClasses();
            registered = true;
        }
        MainWindow = CreateWindowA("MdiTestFrame", "test", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 1100, 800,
                                   nullptr, nullptr, instance, nullptr);
        CLIENTCREATESTRUCT ccs = {nullptr, 800};
        MdiClient = CreateWindowExA(0, "MDICLIENT", nullptr,
                                    WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_VSCROLL |
                                        WS_HSCROLL | MDIS_ALLCHILDSTYLES,
                                    0, 0, kClientWidth, kClientHeight, MainWindow, nullptr, instance, &ccs);
        ShowWindow(MainWindow, SW_SHOWNORMAL);
        SetDefaultColourScheme();
        CacheSchemeColours();
        InitColours();
        AppActiveWindow = MainWindow;
        PumpMessages();
    }

    ~MdiTestFrame()
    {
        PumpMessages();
        ExitInProgress = 1;
        while (WindowList) {
            WindowRecord *r = WindowList;
            HWND w = r->window;
            if (w && IsWindow(w)) SendMessageA(w, WM_CLOSE, 0, 0);
            if (WindowList == r) {
                if (w && IsWindow(w)) DestroyWindow(w);
                FreeWindowRecord(r);
            }
        }
        ExitInProgress = 0;
        DestroyWindow(MainWindow);
        PumpMessages();
        MainWindow = MdiClient = nullptr;
        StatusWindow = ActiveChild = nullptr;
        AppActiveWindow = nullptr;
    }

    TempFolder folder;
};
