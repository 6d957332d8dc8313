// The command vector: words cut in place with null entries after the last,
// the command word's prefixes taken off and lower-cased, the variable-set
// command keeping the blanks inside its value, and the repetition of a
// command over the positional parameters, whose rebuilt line may hold more
// words than the first.
#include "script/command_dispatch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "script/script_run.h"

namespace {

struct Vector {
    ScriptRun run = {};
    char line[1019], result[1019], work[1019];
    explicit Vector(const char *text)
    {
        strcpy(line, text);
        run.lineBuffer = line;
        run.resultBuffer = result;
        run.workBuffer = work;
        run.show = 1;
        EXPECT_EQ(1, SplitCommandLine(run));
    }
    ~Vector()
    {
        free(run.commandVector);
        FreeScriptParameters(run);
        free(run.repeatCopy);
    }
    std::vector<std::string> words() const
    {
        std::vector<std::string> out;
        for (int i = 0; run.commandVector[i]; i++) out.push_back(run.commandVector[i]);
        return out;
    }
};

using Words = std::vector<std::string>;

TEST(CommandVector, WordsAndTheCommandWord)
{
    Vector v("  //!.JoIn   #a  key ");
    EXPECT_EQ(v.words(), (Words{"join", "#a", "key"}));
    EXPECT_EQ(1, v.run.noAlias);
    EXPECT_EQ(0, v.run.show);
    EXPECT_GE(v.run.commandVectorSize, 3 + 5);
    EXPECT_EQ(nullptr, v.run.commandVector[3]);
    EXPECT_EQ(nullptr, v.run.commandVector[4]);
    Vector empty("/");
    EXPECT_EQ(empty.words(), (Words{""}));
}

TEST(CommandVector, SetKeepsTheBlanksBeforeItsWords)
{
    Vector set("set %x  two  blanks ");
    EXPECT_EQ(set.words(), (Words{"set", "%x", " two", " blanks"}));
    Vector other("sets %x  two");
    EXPECT_EQ(other.words(), (Words{"sets", "%x", "two"}));
}

TEST(CommandVector, RepetitionReplacesEveryMarkerWordByTheParameter)
{
    std::string line = std::string("echo ") + kRepeatItemMarker + " and " + kRepeatItemMarker + "x";
    Vector v(line.c_str());
    char *params[] = {(char *)"", (char *)"one", (char *)"two words here and more", (char *)"", (char *)"five",
                      nullptr};
    v.run.parameters = params;
    v.run.parameterCount = 5;
    v.run.repeatRequest = 1;
    v.run.repeatIndex = 1;
    v.run.repeatCopy = (char *)malloc(1019);
    strcpy(v.run.repeatCopy, line.c_str());
    std::vector<Words> seen;
    while (ExpandCommandForNextItem(v.run)) seen.push_back(v.words());
    // The rebuilt line of the second parameter has more words than the
    // vector was made for; an empty parameter ends the repetition.
    EXPECT_EQ(seen, (std::vector<Words>{
                        {"echo", "one", "and", "one"},
                        {"echo", "two", "words", "here", "and", "more", "and", "two", "words", "here", "and", "more"},
                    }));
    EXPECT_EQ(0, v.run.repeatRequest);
    v.run.parameters = nullptr;
    v.run.parameterCount = 0;
}

} // namespace
