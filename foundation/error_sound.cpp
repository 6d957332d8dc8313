// The error sound, the own sound resource and the repeated beep (see
// error_sound.h). The frame's handler of timer 121 calls RepeatedBeepTick.
#include "foundation/error_sound.h"

#include <windows.h>
#include <mmsystem.h>

#include "foundation/option_vectors.h"
#include "foundation/resource_ids.h"
#include "frame/startup.h"
#include "frame/timer_ids.h"
#include "frame/window_list.h"

// Chooses and plays the error sound, and repeats it from a timer. StartRepeatedBeep sets the count
// and starts the timer; each RepeatedBeepTick then plays one sound through PlayErrorSound until
// the count is used up, and the following tick stops the timer. The sound resource is looked up on
// first use and its result is kept.
int RepeatedBeepRunning = 0;
int RepeatedBeepCount = 0;

namespace {
const void *ownSound = nullptr;
size_t ownSoundSize = 0;
// Set before the lookup, so a failed one is remembered and not repeated at each sound.
bool ownSoundTried = false;
UINT_PTR beepTimer = 0; // the id SetTimer gave (it differs from 121 without a main window)
}

ErrorSoundChoice ChooseErrorSound(int flag, int ownSoundOption, int systemBeepOption)
{
    if (flag && ownSoundOption && !systemBeepOption) return ERROR_SOUND_OWN;
    return systemBeepOption ? ERROR_SOUND_BEEP_SIMPLE : ERROR_SOUND_BEEP_OK;
}

const void *OwnErrorSound(size_t *size)
{
    if (!ownSoundTried) {
        ownSoundTried = true;
        HINSTANCE own = AppInstance ? AppInstance : GetModuleHandleA(nullptr);
        HRSRC found = FindResourceA(own, MAKEINTRESOURCEA(IDR_ERROR_SOUND), RT_RCDATA);
        HGLOBAL loaded = found ? LoadResource(own, found) : nullptr;
        ownSound = loaded ? LockResource(loaded) : nullptr;
        ownSoundSize = ownSound ? SizeofResource(own, found) : 0;
    }
    if (size) *size = ownSoundSize;
    return ownSound;
}

void PlayErrorSound(int flag)
{
    switch (ChooseErrorSound(flag, OptionSetting(OPT_OWN_ERROR_SOUND), OptionSetting(OPT_USE_SYSTEM_BEEP))) {
    case ERROR_SOUND_OWN:
        // Asynchronous playing from memory needs the image to stay valid after this call, which
        // the kept resource pointer ensures.
        if (const void *sound = OwnErrorSound())
            sndPlaySoundA(static_cast<LPCSTR>(sound), SND_ASYNC | SND_NODEFAULT | SND_MEMORY | SND_NOSTOP);
        break;
    case ERROR_SOUND_BEEP_SIMPLE:
        MessageBeep(0xFFFFFFFF);
        break;
    case ERROR_SOUND_BEEP_OK:
        MessageBeep(MB_OK);
        break;
    }
}

unsigned StartRepeatedBeep(int count)
{
    if (RepeatedBeepRunning) return 0;
    int interval = OptionSetting(OPT_BEEP_INTERVAL);
    // A zero or negative setting is no usable interval, so the option's default replaces it.
    if (interval <= 0) interval = OptionDefault(OPT_BEEP_INTERVAL);
    RepeatedBeepCount = count;
    beepTimer = SetTimer(MainWindow, TIMER_REPEATED_BEEP, (UINT)interval, nullptr);
    RepeatedBeepRunning = beepTimer != 0;
    return (unsigned)beepTimer;
}

void RepeatedBeepTick()
{
    // The timer outlives the last beep by one tick: a count of 2 takes three ticks, and until the
    // third a new start is refused. A count of 0 or less plays nothing and stops at the first
    // tick.
    if (RepeatedBeepCount > 0) {
        PlayErrorSound(1);
        --RepeatedBeepCount;
    } else if (RepeatedBeepRunning) {
        // Without a window SetTimer ignores the requested id, so the returned one must be used.
        KillTimer(MainWindow, MainWindow ? TIMER_REPEATED_BEEP : beepTimer);
        RepeatedBeepRunning = 0;
        beepTimer = 0;
    }
}
