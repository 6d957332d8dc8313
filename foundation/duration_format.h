// Durations in words and back: a number of seconds becomes "1 hour 1 minute
// 1 second", and a text such as "1h 30m" (or the words themselves) is read
// back as the number of seconds. No state, no window system.
#pragma once

// The out buffer of FormatDuration holds at least this many bytes; the text
// of an absurdly long duration is cut to fit.
constexpr int kDurationText = 128;

// A number of seconds (IsNumber) is written as weeks, days, hours, minutes
// and seconds, leaving out parts of 0 ("0 seconds" only when nothing else
// shows). Any other text is read word by word: a word that begins with digits
// adds that number times the unit of the first letter after the digits and
// blanks (w, d, h, m, s; any other letter adds nothing), and out receives the
// total seconds, so "1h 30m" gives "5400".
void FormatDuration(const char *text, char *out);
