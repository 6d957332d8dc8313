// Number texts shared by the formatters of the foundation and the script
// engine: whether a text is a plain integer or decimal number, rounding half
// away from zero to a number of decimals, and trimming the zeros that a fixed
// decimal format leaves after the point. No state, no window system.
#pragma once

// 1 when the text is an optional '+' or '-' followed by one or more digits
// and nothing else; null, empty and a lone sign give 0.
int IsInteger(const char *text);

// 1 when the text is an optional sign followed by digits with at most one
// '.', holding at least one digit ("-.5" and "5." are numbers, "." is not).
int IsNumber(const char *text);

// The value rounded half away from zero to that many decimals:
// RoundToDecimals(1.125, 2) is 1.13, of -1.125 is -1.13.
long double RoundToDecimals(long double value, int decimals);

// Removes the trailing '0's after a decimal point, then the point itself when
// nothing follows it ("1.500" -> "1.5", "2.000" -> "2"). Texts without a
// point and exponent forms ("1e+10", "1.5e-10") are left alone. length is the
// text's length; a negative length makes the function measure it.
void TrimTrailingZeros(char *text, int length);
