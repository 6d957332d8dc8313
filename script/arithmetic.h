// Arithmetic expressions of scripts: the scanner that cuts an expression
// into its words, the recursive-descent calculator over extended precision
// (long double) and the fixed-point formatting of its results. No window
// system here; the $calculate identifier that drives these through the
// evaluator is in calculate_identifier.h.
#pragma once
#include <cstddef>

struct StringListNode;

// Kinds of the words of an expression.
enum ExpressionTokenKind {
    EXPRESSION_END = 0,        // no word left
    EXPRESSION_IDENTIFIER = 1, // "$name(args).property"
    EXPRESSION_VARIABLE = 2,   // "%name"
    EXPRESSION_NUMBER = 3,     // a run of digits and points
    EXPRESSION_OPERATOR = 4,   // one character: ( ) + - * / ^ %, or any other
};

// Reads the word at *cursor (blanks before it skipped) into out (size bytes,
// cut to fit) and moves the cursor past it; returns its kind.
//   "$len(a b).x*2"  -> "$len(a b).x*2" (an identifier runs to a blank
//                       outside parentheses, or ends after the ')' that
//                       closes it unless a '.' follows)
//   "($x)"           -> "(", "$x", ")"
//   "%n*2 % 3"       -> "%n*2", "%", "3" (a lone '%' is the modulo operator)
int ScanExpressionToken(const char **cursor, char *out, size_t size);

// Cuts text into a new list of its words (mode-0 nodes, all fields 0) and
// sets *count to their number; null for an empty text. *failed is set when
// memory ran out (the list is then freed and null returned).
StringListNode *MakeExpressionTokens(const char *text, int *count, bool *failed);

// The error flag shared by the calculator and the floating-point fault
// handlers: a handler that sees a fault during a calculation sets it, and
// the calculation then has no result.
extern volatile int ArithmeticErrorFlag;
void SetArithmeticError();

// Computes text (numbers, operators, parentheses, %variables; any other
// $word counts 0) into *value: sum of products of powers, left to right
// ("2 ^ 3 ^ 2" is 64), '%' the remainder truncated toward zero. Variables
// are read with GetVariable and the local list. An empty text gives 0; text
// after a complete expression is ignored ("3 4" gives 3). 1 computed; 0 for
// a syntax error, a division or remainder by zero, or a result that is not
// a finite number (overflow, a power's domain error, a fault flagged by a
// handler). The error flag is clear afterwards.
int EvaluateExpression(const char *text, long double *value, StringListNode *locals);

// Writes value in fixed-point notation with 18 significant digits (at most
// 60 decimals), trailing zeros after the point and a bare point removed, and
// "-0" written as "0": 10/4 gives "2.5", 2^64 "18446744073709551616". out
// holds size bytes. Returns the length, or -1 (out empty) for a value that
// is not finite or whose text would not fit in size-1 characters.
int FormatCalculationResult(long double value, char *out, size_t size);

// The whole calculation of $calculate on a joined text: result (kLineBuffer
// bytes) receives the formatted value, or stays empty for an empty text and
// for any failure. 1 with a value, 0 empty, -1 when the value's text would
// pass 949 characters (result empty).
int CalculateExpressionText(const char *text, char *result, StringListNode *locals);
