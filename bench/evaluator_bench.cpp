// Evaluator benchmark: evaluates a few typical script texts many times
// through EvaluateScriptText (plain words, positional parameters, the
// joining token, brackets, nested identifiers) and prints the time per
// evaluation of each, for comparison with other script interpreters.
// Run: build-dir/wine-run build-dir/bench/evaluator_bench.exe [rounds]
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "foundation/bounded_text.h"
#include "irc/server_connection.h"
#include "script/evaluator.h"

int main(int argc, char **argv)
{
    int rounds = argc > 1 ? atoi(argv[1]) : 100000;
    if (rounds < 1) rounds = 1;
    CopyText(CurrentNick, "bench");
    const char *texts[] = {
        "plain words of a line of text",
        "$1 said $2 to $mynick",
        "a $1 $+ $2 b $+ c",
        "[ [ $1 ] ] and [ $mynick ]",
        "$calculate(1 + $calculate(2 * 3)) items",
    };
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    for (const char *text : texts) {
        char buffer[kValueBuffer];
        QueryPerformanceCounter(&start);
        for (int i = 0; i < rounds; i++) {
            CopyText(buffer, text);
            EvaluateScriptText(nullptr, buffer, "$mynick", "two", 0, nullptr);
        }
        QueryPerformanceCounter(&end);
        double us = (double)(end.QuadPart - start.QuadPart) * 1e6 / (double)frequency.QuadPart / rounds;
        printf("%8.3f us  %-45s -> %s\n", us, text, buffer);
    }
    return 0;
}
