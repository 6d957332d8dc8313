// Timer ids of the frame window. Script timers take ids from
// kFirstScriptTimer upward.
#pragma once

enum FrameTimerId : unsigned {
    TIMER_ONE_SECOND = 120, // the one-second tick
    TIMER_REPEATED_BEEP = 121,
    TIMER_PLAYBACK = 122,          // text playback
    TIMER_DDE_QUEUE = 123,         // DDE client request queue
    TIMER_SERVER_RESTART = 124,    // a fresh connection attempt after a delay
    TIMER_SERVER_RETRY = 125,      // the next attempt of a counted retry series
    TIMER_POPUP_CLEANUP = 126,     // destroy the popup menu after the menu loop
    TIMER_WINDOW_ALERTS = 127,     // window alerts (flashing), 500 ms
    TIMER_DCC_SEND_THROTTLE = 128, // paused sends
    TIMER_MOUSE_LEAVE = 129,       // mouse-leave tracking
    TIMER_TRAY_SENDING = 130,      // tray icon animation
    TIMER_TRAY_RECEIVING = 131,
    TIMER_TRAY_CONNECTING = 132,
    TIMER_DCC_SEND_OFFER = 133,    // sends waiting to be offered
    TIMER_AGENT_A = 134,           // speaking characters
    TIMER_UNUSED_135 = 135,
    TIMER_UNUSED_136 = 136,
    TIMER_AGENT_B = 137,
    TIMER_TRAY_DEFERRED = 138,     // posts tray operation 2
    TIMER_ACTIVATION = 139,        // activation check, 50 ms after a change
    TIMER_ACTIVITY_BLINK = 140,    // switchbar activity blinking
};

constexpr unsigned kFirstScriptTimer = 150;

// Timers of child controls (an id is per control window).
// A member list box: its redraw is switched on again once the program waits
// for messages after a burst of member changes (frame/member_list).
constexpr unsigned kTimerMemberListRedraw = 1;
