// Timer ids of the frame window. Script timers take ids from
// kFirstScriptTimer upward.
#pragma once

enum FrameTimerId : unsigned {
    TIMER_ONE_SECOND = 120, // the one-second tick
    TIMER_REPEATED_BEEP = 121,
};

constexpr unsigned kFirstScriptTimer = 150;
