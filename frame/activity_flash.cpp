// Activity flashing (see activity_flash.h): which windows blink, and frame
// timer 140 that toggles the blink phase while any of them is left.
#include "frame/activity_flash.h"

#include <windows.h>

#include "chrome/chrome_standins.h"
#include "foundation/option_vectors.h"
#include "frame/timer_ids.h"
#include "frame/window_list.h"

// Picks the windows whose switchbar buttons blink and drives the blinking from one timer on the
// main window. WindowHasUnseenActivity is the test both other functions share: StartFlashTimer
// sets the timer at the first window in WindowList that passes it, and FlashWindowsTick flips
// FlashPhase, redraws the windows that pass and kills the timer once none does.
int FlashPhase = 0;
int FlashTimerRunning = 0;

int WindowHasUnseenActivity(const WindowRecord *record)
{
    if (!record || !OptionSetting(OPT_MARK_ACTIVITY)) return 0;
    if (record->type != WT_CHANNEL && !(record->type == WT_PRIVATE && !record->backgroundFlag)) return 0;
    if (record->activityLevel == 1 || record->activityLevel == 2) return 1;
    return record->window && FindWindowAlert(record->window) ? 1 : 0;
}

void StartFlashTimer()
{
    for (const WindowRecord *r = WindowList; r; r = r->next) {
        if (!WindowHasUnseenActivity(r)) continue;
        if (MainWindow && SetTimer(MainWindow, TIMER_ACTIVITY_BLINK, kFlashInterval, nullptr)) {
            FlashTimerRunning = 1;
            FlashPhase = 0;
        }
        return;
    }
}

void FlashWindowsTick()
{
    FlashPhase ^= 1;
    bool any = false;
    for (WindowRecord *r = WindowList; r; r = r->next) {
        if (!WindowHasUnseenActivity(r)) continue;
        RedrawSwitchbarButton(r);
        any = true;
    }
    if (any) return;
    if (MainWindow) KillTimer(MainWindow, TIMER_ACTIVITY_BLINK);
    FlashTimerRunning = 0;
    FlashPhase = 0;
    // FlashPhase is already back at 0 here, so no button stays drawn in its blinked state.
    RedrawSwitchbarButton(nullptr);
}
