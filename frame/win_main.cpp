// The program's entry point: the start-up steps, the message loop until the
// frame closes, and the clean-up after it (all in startup.cpp, so that tests
// can run the same steps). See README.md for the command-line switches.
#include <windows.h>

#include "frame/startup.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showMode)
{
    if (!StartProcess(instance, commandLine, showMode)) {
        CleanUpAfterMessageLoop();
        return 0;
    }
    RunMessageLoop();
    CleanUpAfterMessageLoop();
    return 0;
}
