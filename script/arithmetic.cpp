// Arithmetic expressions (see arithmetic.h). Every step of the calculation
// checks its value: x87 faults are masked on this platform, so an overflow
// or a domain error shows up as an infinity or a NaN, never as a signal,
// and is turned into "no result" here rather than printed as "inf".
#include "script/arithmetic.h"

#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "foundation/bounded_text.h"
#include "foundation/number_text.h"
#include "foundation/string_list.h"
#include "foundation/text_limits.h"

// The variables module's reader (the value after the name, empty when the
// variable does not exist); declared here so this file needs no window
// system headers.
StringListNode *GetVariable(const char *name, char *out, StringListNode *locals);

volatile int ArithmeticErrorFlag = 0;

void SetArithmeticError() { ArithmeticErrorFlag = 1; }

static bool IsDigitOrPoint(char c) { return (c >= '0' && c <= '9') || c == '.'; }

int ScanExpressionToken(const char **cursor, char *out, size_t size)
{
    const char *p = *cursor;
    while (*p == ' ') p++;
    const char *start = p;
    int kind;
    if (*p == 0) {
        kind = EXPRESSION_END;
    } else if (*p == '$') {
        int depth = 0;
        p++;
        while (*p && !(*p == ' ' && depth == 0)) {
            if (*p == '(') depth++;
            else if (*p == ')') {
                if (depth == 0) break; // belongs to an outer parenthesis
                if (--depth == 0 && p[1] != '.') {
                    p++;
                    break;
                }
            }
            p++;
        }
        kind = EXPRESSION_IDENTIFIER;
    } else if (*p == '%' && p[1] != 0 && p[1] != ' ') {
        p++;
        while (*p && *p != ' ' && *p != ')') p++;
        kind = EXPRESSION_VARIABLE;
    } else if (IsDigitOrPoint(*p)) {
        while (IsDigitOrPoint(*p)) p++;
        kind = EXPRESSION_NUMBER;
    } else {
        p++;
        kind = EXPRESSION_OPERATOR;
    }
    if (size > 0) {
        size_t length = (size_t)(p - start);
        if (length >= size) length = size - 1;
        memcpy(out, start, length);
        out[length] = 0;
    }
    *cursor = p;
    return kind;
}

StringListNode *MakeExpressionTokens(const char *text, int *count, bool *failed)
{
    StringListNode *head = nullptr;
    char word[kLineBuffer];
    *count = 0;
    *failed = false;
    const char *cursor = text ? text : "";
    while (ScanExpressionToken(&cursor, word, sizeof word) != EXPRESSION_END) {
        if (!ListAddNode(head, word, 0, 0)) {
            ListFree(head);
            *count = 0;
            *failed = true;
            return nullptr;
        }
        ++*count;
    }
    return head;
}

namespace {

// The calculator: one word of look-ahead over the text; `failed` ends every
// level's loop, as the shared error flag does.
struct Calculator {
    const char *cursor;
    StringListNode *locals;
    int kind;
    char word[kLineBuffer];
    bool failed;

    void Next() { kind = ScanExpressionToken(&cursor, word, sizeof word); }
    bool IsOperator(char c) const { return kind == EXPRESSION_OPERATOR && word[0] == c; }
    bool Failed() { return failed || ArithmeticErrorFlag; }

    // A value that is no finite number fails the calculation.
    long double Check(long double v)
    {
        if (!std::isfinite(v)) failed = true;
        return v;
    }

    long double Sum()
    {
        long double v = Product();
        while (!Failed()) {
            if (IsOperator('+')) {
                Next();
                v = Check(v + Product());
            } else if (IsOperator('-')) {
                Next();
                v = Check(v - Product());
            } else
                break;
        }
        return v;
    }

    long double Product()
    {
        long double v = Power();
        while (!Failed()) {
            char op = kind == EXPRESSION_OPERATOR ? word[0] : 0;
            if (op != '*' && op != '/' && op != '%') break;
            Next();
            long double r = Power();
            if (Failed()) break;
            if (op == '*') v = Check(v * r);
            else if (r == 0) failed = true; // division or remainder by zero
            else if (op == '/') v = Check(v / r);
            else v = Check(fmodl(v, r));
        }
        return v;
    }

    long double Power()
    {
        long double v = Unary();
        while (!Failed() && IsOperator('^')) {
            Next();
            long double r = Unary();
            if (Failed()) break;
            v = Check(powl(v, r));
        }
        return v;
    }

    long double Unary()
    {
        if (IsOperator('+')) {
            Next();
            return Primary();
        }
        if (IsOperator('-')) {
            Next();
            return -Primary();
        }
        return Primary();
    }

    long double Primary()
    {
        if (IsOperator('(')) {
            Next();
            if (IsOperator(')')) { // "()"
                failed = true;
                return 0;
            }
            long double v = Sum();
            if (!IsOperator(')')) failed = true;
            else Next();
            return v;
        }
        if (kind == EXPRESSION_NUMBER) {
            long double v = Check(strtold(word, nullptr));
            Next();
            return v;
        }
        if (kind == EXPRESSION_VARIABLE) {
            char value[kLineBuffer];
            value[0] = 0;
            if (!GetVariable(word, value, locals)) value[0] = 0;
            long double v = Check(strtold(value, nullptr));
            Next();
            return v;
        }
        if (kind == EXPRESSION_IDENTIFIER) { // a word the evaluator left alone
            Next();
            return 0;
        }
        return 0; // any other word is not consumed
    }
};

} // namespace

int EvaluateExpression(const char *text, long double *value, StringListNode *locals)
{
    *value = 0;
    ArithmeticErrorFlag = 0;
    feclearexcept(FE_ALL_EXCEPT);
    Calculator calc;
    calc.cursor = text ? text : "";
    calc.locals = locals;
    calc.failed = false;
    calc.Next();
    if (calc.kind == EXPRESSION_END) return 1;
    long double v = calc.Sum();
    bool ok = !calc.Failed() && std::isfinite(v);
    ArithmeticErrorFlag = 0;
    feclearexcept(FE_ALL_EXCEPT);
    if (!ok) return 0;
    *value = v;
    return 1;
}

int FormatCalculationResult(long double value, char *out, size_t size)
{
    if (size == 0) return -1;
    out[0] = 0;
    if (!std::isfinite(value)) return -1;
    int decimals = 0;
    if (value != 0) {
        long double magnitude = floorl(log10l(fabsl(value)));
        if (magnitude >= kMaxNodeText) return -1; // more integer digits than any result holds
        decimals = 17 - (int)magnitude;
        if (decimals < 0) decimals = 0;
        if (decimals > 60) decimals = 60;
    }
    // Room for the largest value that passes the test above, its decimals,
    // sign and point.
    char text[kMaxNodeText + 80];
    FormatText(text, sizeof text, "%.*Lf", decimals, value);
    TrimTrailingZeros(text, -1);
    if (strcmp(text, "-0") == 0) CopyText(text, "0");
    size_t length = strlen(text);
    if (length >= size) return -1;
    memcpy(out, text, length + 1);
    return (int)length;
}

int CalculateExpressionText(const char *text, char *result, StringListNode *locals)
{
    result[0] = 0;
    if (!text) return 0;
    while (*text == ' ') text++;
    if (!text[0]) return 0; // nothing to compute: no result
    long double value;
    if (!EvaluateExpression(text, &value, locals)) return 0;
    if (FormatCalculationResult(value, result, kLineBuffer) < 0) {
        result[0] = 0;
        return std::isfinite(value) ? -1 : 0;
    }
    return 1;
}
