// The interface for other programs on a mapped block: the line types of
// wParam, a text without a terminator inside its block, a result longer
// than the block, and a failed evaluation that leaves the block alone.
#include "frame/external_interface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frame/frame_messages.h"
#include "frame/frame_standins.h"
#include "script/script_standins.h"

namespace {

TEST(ExternalLineType, BitsOfWParam)
{
    const int expected[8] = {0, 0, 3, 0, 0, 5, 7, 5};
    for (int w = 0; w < 8; w++) EXPECT_EQ(expected[w], ExternalLineType(w)) << w;
}

class Block : public ::testing::Test {
protected:
    void SetUp() override
    {
        window_ = CreateWindowA("STATIC", "context", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        memset(buffer_, '#', sizeof buffer_);
    }
    void TearDown() override
    {
        DestroyWindow(window_);
        StandinEvaluateScriptText = nullptr;
        StandinRunScriptLineHook = nullptr;
    }
    HWND window_ = nullptr;
    char buffer_[64];
};

// The command line the interface ran last, and in which window.
std::string gRunText;
HWND gRunWindow = nullptr;
int RecordRun(HWND window, const char *text, int)
{
    gRunText = text;
    gRunWindow = window;
    return 1;
}

TEST_F(Block, RunReadsNoFurtherThanTheBlock)
{
    StandinRunScriptLineHook = RecordRun;
    memset(buffer_, 'x', 16); // no terminator inside the 16-byte block
    EXPECT_EQ(1, HandleExternalBlock(window_, FrameMessage(FM_EXTERNAL_RUN), 1, buffer_, 16));
    EXPECT_EQ(std::string(16, 'x'), gRunText);
    EXPECT_EQ(window_, gRunWindow);
    buffer_[0] = 0;
    EXPECT_EQ(0, HandleExternalBlock(window_, FrameMessage(FM_EXTERNAL_RUN), 1, buffer_, 16)); // empty
    EXPECT_EQ(0, HandleExternalBlock(window_, FrameMessage(FM_EXTERNAL_RUN), 1, nullptr, 0));
    EXPECT_EQ(0, HandleExternalBlock(window_, FrameMessage(FM_EXTERNAL_RUN) + 5, 1, buffer_, 16));
}

int Grow(HWND, char *text, const char *, const char *, int, ScriptFileRecord *)
{
    memset(text, 'r', 500);
    text[500] = 0;
    return 1;
}
int Fail(HWND, char *text, const char *, const char *, int, ScriptFileRecord *)
{
    text[0] = 'Z';
    return 0;
}

TEST_F(Block, EvaluationResultIsCutToTheBlock)
{
    StandinEvaluateScriptText = Grow;
    strcpy(buffer_, "$x");
    EXPECT_EQ(1, HandleExternalBlock(window_, FrameMessage(FM_EXTERNAL_EVAL), 0, buffer_, 8));
    EXPECT_STREQ("rrrrrrr", buffer_);
    EXPECT_EQ('#', buffer_[8]); // nothing written past the block
}

TEST_F(Block, FailedEvaluationAnswersZeroAndLeavesTheBlock)
{
    StandinEvaluateScriptText = Fail;
    strcpy(buffer_, "$bad(");
    EXPECT_EQ(0, HandleExternalBlock(window_, FrameMessage(FM_EXTERNAL_EVAL), 0, buffer_, 32));
    EXPECT_STREQ("$bad(", buffer_);
}

TEST_F(Block, EvaluationInPlace)
{
    strcpy(buffer_, "$empty x $+ y stays");
    EXPECT_EQ(1, HandleExternalBlock(window_, FrameMessage(FM_EXTERNAL_EVAL), 0, buffer_, 32));
    EXPECT_STREQ("xy stays", buffer_);
}

} // namespace
