// The $calculate identifier: its expression is cut into words that the
// evaluator evaluates one by one (identifiers and variables become their
// values), then the joined values are computed by the calculator of
// arithmetic.h and the result written as a decimal number.
#pragma once

#include "script/identifier_dispatch.h"

// The identifier handler of $calculate (expression); keyword "calculate(".
// First call: splits off the one argument and replaces its token with the
// words of the expression, spliced after the identifier as its arguments
// (numbers and operators are marked evaluated at once, and so is every word
// of an argument that is already a value; identifiers and variables written
// in the script wait for the evaluator); IDENT_NOT_READY. Later calls:
// IDENT_NOT_READY while a word is not evaluated; then the words are joined
// with single blanks, removed, and the value written into call.result
// (empty for an empty or bad expression, a division by zero, an overflow or
// a joined text over 949 characters); IDENT_DONE. IDENT_ABORT after an
// argument error, when memory ran out, or when the value's text would pass
// 949 characters (identifier error 9). Variables that are still written in
// the joined text are read with the context's local list.
int IdentCalculate(IdentifierCall &call);
