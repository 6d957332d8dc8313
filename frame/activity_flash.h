// Activity flashing: the switchbar buttons of channel and private windows
// with unseen messages, highlights or a running alert blink while the
// flashing option is on. The one-second tick starts frame timer 140; every
// tick of it toggles the blink phase the switchbar draws with.
#pragma once

struct WindowRecord;

extern int FlashPhase;          // 0 or 1, read by the switchbar
extern int FlashTimerRunning;   // timer 140 runs
constexpr int kFlashInterval = 500; // milliseconds

// 1 when the window's button should blink.
int WindowHasUnseenActivity(const WindowRecord *record);
// Starts timer 140 (phase 0) when some window has unseen activity.
void StartFlashTimer();
// Timer 140: toggles the phase and redraws the blinking buttons; with none
// left it stops the timer and redraws the whole switchbar unblinking.
void FlashWindowsTick();
