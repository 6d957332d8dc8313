// The one-second tick (frame timer 120): the clock of every time-out,
// countdown and periodic duty without a timer of its own. Each duty belongs
// to its module; OnSecondTick fixes their order and the conditions under
// which each runs. Duties from the socket re-selection on need the
// connection.
#pragma once
#include <ctime>

// Seconds since the user last entered a line (the input line sets it to 0).
extern int IdleSeconds;
// The date for which the logs are open (day 0: not known yet).
struct LogDate {
    int year, day, month;
};
extern LogDate CurrentLogDate;
// The online timer: on while it counts; the time of its last step (the
// hours, minutes and seconds are the stored online-timer options).
extern int OnlineTimerOn;
extern long OnlineTimerLastStep;
extern void *OnlineTimerDialog; // the dialog that shows it (HWND), or null
constexpr int kOnlineTimerTextItem = 225;
// The online timer's text format (hours, minutes, seconds).
inline constexpr char kOnlineTimerFormat[] = "%02d:%02d:%02d";

// Clears the tick's counters (process start).
void ResetSecondTick();
// One tick. A tick that arrives while one runs does nothing.
void OnSecondTick();

// The online timer's step for the time now: the seconds since the last step,
// taken as 1 when below 1 or above 10, added to hours, minutes and seconds
// (carried at 60; a negative part resets all three). Returns 1 when a minute
// was carried.
int StepOnlineTimer(long now, long *lastStep, int *hours, int *minutes, int *seconds);
// The daily log switch for today's date: 1 when the logs must be reopened
// (the day of the month changed); the log date is kept.
int LogDateChanged(LogDate *logDate, const struct tm &today);
