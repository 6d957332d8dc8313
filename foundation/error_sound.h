// The error and attention sounds: the system beep, the program's own error
// sound (binary resource IDR_ERROR_SOUND, played from memory) and the
// repeated beep driven by timer 121 of the main window.
#pragma once
#include <cstddef>

// What PlayErrorSound plays.
enum ErrorSoundChoice {
    ERROR_SOUND_BEEP_OK,     // MessageBeep(MB_OK)
    ERROR_SOUND_BEEP_SIMPLE, // MessageBeep(0xFFFFFFFF), the system beep
    ERROR_SOUND_OWN,         // the own sound resource
};

// The choice for a flag and the two sound options: the own sound only with
// the flag set, the own-sound option on and the system-beep option off.
ErrorSoundChoice ChooseErrorSound(int flag, int ownSoundOption, int systemBeepOption);

// Plays the error sound: flag 0 is always a plain beep; flag 1 the own sound
// when the options ask for it. A missing sound resource plays nothing.
void PlayErrorSound(int flag);

// The own sound's WAV image (loaded and locked once, kept for the process)
// and its size; null when the resource cannot be found, loaded or locked.
const void *OwnErrorSound(size_t *size = nullptr);

// The repeated beep: timer 121 of the main window is running, and the
// number of beeps still to play.
extern int RepeatedBeepRunning;
extern int RepeatedBeepCount;

// Starts the repeated beep of count beeps at the configured interval.
// Returns the timer handle, or 0 when a repeated beep is already running
// (nothing changes then) or the timer could not be started.
unsigned StartRepeatedBeep(int count);

// One tick of timer 121 (called by the frame): plays one beep while beeps
// remain and counts down; when none remain, kills the timer and clears the
// running flag.
void RepeatedBeepTick();
