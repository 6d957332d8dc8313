// Activity flashing: which windows blink (channels and foreground private
// windows with a message, a highlight or an alert), and timer 140 stopping
// once the last marked window has been viewed.
#include "frame/activity_flash.h"

#include <gtest/gtest.h>

#include "chrome/chrome_standins.h"
#include "foundation/option_vectors.h"
#include "tests/frame/mdi_test_frame.h"

namespace {

TEST(WindowHasUnseenActivity, ByTypeLevelAndBackground)
{
    ResetOptionsToDefaults();
    struct Case {
        const char *name;
        int type, level, background;
        int expected;
    } cases[] = {
        {"status never blinks", WT_STATUS, 1, 0, 0},
        {"channel message", WT_CHANNEL, 1, 0, 1},
        {"channel highlight", WT_CHANNEL, 2, 0, 1},
        {"channel other text", WT_CHANNEL, 3, 0, 0},
        {"query message", WT_PRIVATE, 1, 0, 1},
        {"background query", WT_PRIVATE, 2, 1, 0},
        {"custom window", WT_CUSTOM, 2, 0, 0},
    };
    // Each case runs with the option on and then off. It is switched on again at the end because
    // the next case expects it so.
    for (const Case &c : cases) {
        WindowRecord *r = NewWindowRecord(0);
        r->type = (unsigned char)c.type;
        r->activityLevel = (unsigned char)c.level;
        r->backgroundFlag = (unsigned char)c.background;
        EXPECT_EQ(c.expected, WindowHasUnseenActivity(r)) << c.name;
        OptionSetting(OPT_MARK_ACTIVITY) = 0;
        EXPECT_EQ(0, WindowHasUnseenActivity(r)) << c.name << ", flashing off";
        OptionSetting(OPT_MARK_ACTIVITY) = 1;
        FreeWindowRecord(r);
    }
    // A running alert blinks a channel without a level.
    WindowRecord *r = NewWindowRecord(0);
    r->type = WT_CHANNEL;
    // A made-up handle is enough here, as the alert is tied to the record by an equal window
    // value.
    r->window = (HWND)0x1234;
    WindowAlert alert = {};
    alert.window = r->window;
    // The alert is a local variable, so the global list must be emptied again before the test
    // returns.
    WindowAlertList = &alert;
    EXPECT_EQ(1, WindowHasUnseenActivity(r));
    WindowAlertList = nullptr;
    EXPECT_EQ(0, WindowHasUnseenActivity(r));
    FreeWindowRecord(r);
}

TEST(FlashWindowsTick, StopsWhenTheLastMarkedWindowWasViewed)
{
    MdiTestFrame frame;
    HWND channel = CreateTypedWindow("#blink", WT_CHANNEL, 0, 0);
    ASSERT_NE(nullptr, channel);
    WindowRecord *r = FindWindowRecord(channel);
    r->activityLevel = 0;
    StartFlashTimer();
    EXPECT_EQ(0, FlashTimerRunning); // nothing to blink

    r->activityLevel = 1;
    // The timer starts only when some window has unseen activity; the call with level 0 left it
    // stopped.
    StartFlashTimer();
    EXPECT_EQ(1, FlashTimerRunning);
    EXPECT_EQ(0, FlashPhase);
    // The tick is called directly, so the test need not wait for the timer. Each call flips the
    // phase.
    FlashWindowsTick();
    EXPECT_EQ(1, FlashPhase);
    FlashWindowsTick();
    EXPECT_EQ(0, FlashPhase);
    // This third tick leaves the phase at 1, so the 0 expected after stopping must come from a
    // reset.
    FlashWindowsTick();
    EXPECT_EQ(1, FlashTimerRunning);

    r->activityLevel = 0; // viewed
    // The tick itself notices that nothing is marked any more and stops the timer.
    FlashWindowsTick();
    EXPECT_EQ(0, FlashTimerRunning);
    EXPECT_EQ(0, FlashPhase);
}

} // namespace
