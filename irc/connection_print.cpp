// Status-window printing of the connection modules (see connection_print.h).
#include "irc/connection_print.h"

#include "frame/colours.h"
#include "frame/line_printer.h"
#include "frame/window_list.h"

// The one-shot print options of the flags.
static void SetOptions(int flags)
{
    // Start from the reset values, so that an option set for an earlier print cannot carry over
    // into this line.
    ResetPrintOptions();
    if (flags & CONNECTION_PRINT_WRAP) PrintOptions.wrapWidth = 0;
    if (flags & CONNECTION_PRINT_TIME_STAMP) PrintOptions.timeStamp = 1;
}

void StatusPrint(const char *text, int colour, int flags)
{
    if (!StatusWindow || !text) return;
    SetOptions(flags);
    PrintLine(StatusWindow, text, colour);
}

void StatusAdd(const char *text, int colour, int flags) { WindowAdd(StatusWindow, text, colour, flags); }

void WindowAdd(HWND window, const char *text, int colour, int flags)
{
    // Checked before the options are set: a skipped print leaves the shared PrintOptions untouched
    // for whichever print comes next.
    if (!window || !text) return;
    SetOptions(flags);
    AddWindowLine(window, text, colour);
}

void StatusSeparator(int always)
{
    if (!StatusWindow) return;
    WindowRecord *record = FindWindowRecord(StatusWindow);
    // A status window without a record counts as empty, so it gets a separator only when always is
    // nonzero.
    if (!always && (!record || !record->lineCount)) return;
    PrintSeparatorLine(StatusWindow, InfoColour);
}
