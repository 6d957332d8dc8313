// Times and durations as the server replies carry them: seconds since 1970
// or a number of seconds, both as decimal texts from the server. The reply
// handlers show them as a local date ("Wed Jan 02 02:03:55"), as a duration
// ("1hr 2mins 3secs", "01:02:03") or use them as a checked time value. No
// window system; local time through the run time's zone (local_time.h).
#pragma once

// Styles of FormatDurationHms.
enum DurationStyle {
    DURATION_WORDS = 0,         // "1hr 2mins 3secs"
    DURATION_CLOCK = 1,         // "01:02:03" (every style not listed here)
    DURATION_HOURS_MINUTES = 2, // "01:02"
    DURATION_SPACED_WORDS = 3,  // "1 hr 2 mins 3 secs"
};

// The duration of seconds (used when non-zero, negative counts as 0) or else
// of text read as an unsigned decimal number (null, empty or no digits: 0),
// in a style of DurationStyle. The result is a static text that the next
// call overwrites.
const char *FormatDurationHms(const char *text, long seconds, int style);

// The local date of a time given as decimal seconds, in the run time's
// 24-character form without its line break; without keepYear the year is
// left out too. An empty text when the time cannot be converted. The result
// is a static text that the next call overwrites.
const char *FormatServerTime(const char *text, int keepYear);

// A server time as a checked value: 0 for a null or empty text or a value not
// above 0; otherwise the value kept inside the run time's range and passed
// through local time and back (0 when that fails). Mode 1 returns that value;
// any other mode the seconds from it to now, never below 0.
long ServerTimeValue(const char *text, int mode);
