// Dates and times as the user and scripts write them: the program's own
// format letters (line time stamps, script identifiers) expanded over the
// local time, and a reader of free-form date texts. Local time comes from
// ToLocalTime (local_time.h) after SetRuntimeTimeZone has set the zone.
#pragma once

// The format buffer of FormatDateTime: it holds the format on entry and the
// result (at most kDateTimeText - 1 characters) afterwards.
constexpr int kDateTimeText = 260;
// The out buffer of ParseDateText holds at least this many bytes.
constexpr int kDateValueText = 24;

// Expands the format letters over the local time of t and writes the result
// in place of the format. t is raised to ZoneBias when below it and kept at
// 2147483646 at most. Letter groups, the longest first:
//   dddd ddd dd d   weekday name, short weekday name, day 01-31, day 1-31
//   mmmm mmm mm m   month name, short month name, month 01-12, month 1-12
//   yyyy yy y       year 2007, 07, 7 (the year of the century, no leading zero)
//   HH H / hh h     hour 00-23, 0-23 / hour 01-12, 1-12 (00:05 shows 12)
//   nn n / ss s     minute 00-59, 0-59 / second 00-59, 0-59
//   tt t / TT T     am pm, a p / AM PM, A P
//   zzz zz z        "+0530 UTC", "+0530", "+5" (the zone's offset); Z as z
// Every other character, '%' included, stands for itself. An "oo" after a
// digit becomes that number's ordinal suffix ("doo" -> "1st", "12th").
// Returns 1 when the result is not empty; else the buffer is emptied.
int FormatDateTime(long long t, char *format);

// Reads a free-form date text such as "5/6/07", "2007/6/5", "june 5th 2007"
// or "12:30pm" (day/month/year when the first number can be a day). The
// text is lower-cased in place. out receives the time value as decimal text,
// or is empty when the text was not understood. A missing date is the 1st of
// January 1970; missing time parts are 0. Returns 1.
int ParseDateText(char *text, char *out);
