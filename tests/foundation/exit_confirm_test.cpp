/*
 * Checks the decision whether leaving the program needs a question. ExitReasons turns options and
 * current conditions into a set of bits, FormatExitQuestion turns the bits into text, and
 * ConfirmExit is tried for the case in which no bit is set.
 */
#include "foundation/exit_confirm.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/option_vectors.h"
#include "foundation/text_limits.h"
#include "foundation/window_helpers.h"

TEST(ExitReasons, EachOptionAndItsCondition)
{
    ExitState none = {};
    EXPECT_EQ(ExitReasons(none), 0);

    // The seven values before the mark are options, the six after it are conditions. Channels and
    // queries count while connected; chats, transfers and media count offline too. Queries and
    // chats share one bit, so seven options give six bits, 63 in all.
    struct { const char *what; ExitState state; int reasons; } cases[] = {
        {"always", {1, 0, 0, 0, 0, 0, 0, /**/ 0, 0, 0, 0, 0, 0}, EXIT_REASON_ALWAYS},
        {"connected", {0, 1, 0, 0, 0, 0, 0, /**/ 1, 0, 0, 0, 0, 0}, EXIT_REASON_CONNECTED},
        {"not connected", {0, 1, 1, 1, 0, 0, 0, /**/ 0, 1, 1, 0, 0, 0}, 0},
        {"channels", {0, 0, 1, 0, 0, 0, 0, /**/ 1, 1, 0, 0, 0, 0}, EXIT_REASON_CHANNELS},
        {"channel option off", {0, 0, 0, 0, 0, 0, 0, /**/ 1, 1, 0, 0, 0, 0}, 0},
        {"queries", {0, 0, 0, 1, 0, 0, 0, /**/ 1, 0, 1, 0, 0, 0}, EXIT_REASON_PRIVATE},
        {"chat, offline", {0, 0, 0, 0, 1, 0, 0, /**/ 0, 0, 0, 1, 0, 0}, EXIT_REASON_PRIVATE},
        {"transfers, offline", {0, 0, 0, 0, 0, 1, 0, /**/ 0, 0, 0, 0, 1, 0}, EXIT_REASON_TRANSFERS},
        {"media", {0, 0, 0, 0, 0, 0, 1, /**/ 0, 0, 0, 0, 0, 1}, EXIT_REASON_MEDIA},
        {"all", {1, 1, 1, 1, 1, 1, 1, /**/ 1, 1, 1, 1, 1, 1}, 63},
    };
    for (const auto &c : cases) EXPECT_EQ(ExitReasons(c.state), c.reasons) << c.what;
}

TEST(FormatExitQuestion, AlwaysAskAloneShowsTheQuestionAlone)
{
    char text[kValueBuffer * 2];
    EXPECT_STREQ(FormatExitQuestion(EXIT_REASON_ALWAYS, text, sizeof text), "Do you really want to exit?");
}

TEST(FormatExitQuestion, OneLinePerReasonAfterABlankLine)
{
    char text[kValueBuffer * 2];
    // The always bit adds no line of its own; the other two do.
    FormatExitQuestion(EXIT_REASON_ALWAYS | EXIT_REASON_CHANNELS | EXIT_REASON_MEDIA, text, sizeof text);
    EXPECT_EQ(std::string(text), "Do you really want to exit?\r\n\r\n"
                                 "Channel windows are open.\r\n"
                                 "Media are playing.");
    FormatExitQuestion(EXIT_REASON_CONNECTED, text, sizeof text);
    EXPECT_EQ(std::string(text), "Do you really want to exit?\r\n\r\nYou are connected to a server.");
}

TEST(ConfirmExit, GoesOnWithoutAskingWhenNoReasonApplies)
{
    // Sets known options first: if a reason applied, the call would have to ask and the test could
    // not run unattended.
    ResetOptionsToDefaults(); // asks for channels, chats and transfers, but nothing of that is going on
    EXPECT_EQ(ConfirmExit(nullptr), 1);
}
