// The run-time library's time zone and the local-time helpers built on it.
// SetRuntimeTimeZone hands the system's zone to the C run time once at
// start-up (and again when Windows reports a time change); ZoneBias and
// ZoneDaylight keep what it found for the date formatting and the clamps.
#pragma once
#include <cstddef>
#include <ctime>

// Seconds that UTC is ahead of local standard time (the system bias in
// minutes times 60); 0 until SetRuntimeTimeZone has run.
extern long ZoneBias;
// 1 while daylight time was in force when the zone was last read.
extern int ZoneDaylight;

// The largest time value the run time accepts (time values are 32-bit).
constexpr long kLargestTimeValue = 2147483647L;

// Reads the system's time-zone information into ZoneBias and ZoneDaylight
// and sets the run-time zone from it (TZ and _tzset); when the system
// cannot tell its zone, everything stays as it is.
void SetRuntimeTimeZone();

// The zone text for the run time: a fixed name, the bias in hours (with
// minutes when the bias is not whole hours) and a daylight suffix.
char *FormatZoneText(long biasSeconds, int daylight, char *out, size_t size);

// The local time of t, with t raised to ZoneBias when below it and
// 2147483647 taken as 2147483646; null when the run time cannot convert it.
// The result is the run time's static record, valid until the next call.
struct tm *ToLocalTime(time_t t);

// The run time's standard date text of ToLocalTime(t) ("Wed Jan 02 02:03:55
// 1980\n"), in the run time's static buffer; null when that fails.
const char *ToLocalTimeText(time_t t);

// Writes the current time-stamp text: the custom time-stamp format through
// FormatDateTime when one is set and yields a text, else "[HH:MM]".
void FormatTimeStamp(char *out, size_t size);
// The same for a given format (null or empty: none) and time.
void FormatTimeStampAt(const char *format, time_t now, char *out, size_t size);
template <size_t N> inline void FormatTimeStamp(char (&out)[N]) { FormatTimeStamp(out, N); }
