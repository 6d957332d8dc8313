/*
 * Checks which sound an error makes, the built-in wave image, and the repeated beep that a timer
 * drives. The beep keeps its state in the globals RepeatedBeepRunning and RepeatedBeepCount, which
 * the test reads between direct calls of the tick.
 */
#include "foundation/error_sound.h"

#include <gtest/gtest.h>

#include <cstring>

#include "foundation/option_vectors.h"

TEST(ChooseErrorSound, OwnSoundOnlyWithFlagAndOptionAndNoSystemBeep)
{
    struct { int flag, own, systemBeep; ErrorSoundChoice choice; } cases[] = {
        {1, 1, 0, ERROR_SOUND_OWN},
        {0, 1, 0, ERROR_SOUND_BEEP_OK},     // flag 0 is always a plain beep
        {1, 0, 0, ERROR_SOUND_BEEP_OK},
        {1, 1, 1, ERROR_SOUND_BEEP_SIMPLE}, // the system-beep option wins
        {0, 0, 1, ERROR_SOUND_BEEP_SIMPLE},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ChooseErrorSound(c.flag, c.own, c.systemBeep), c.choice)
            << c.flag << c.own << c.systemBeep;
}

TEST(OwnErrorSound, IsAWaveImageKeptForTheProcess)
{
    size_t size = 0;
    const void *sound = OwnErrorSound(&size);
    ASSERT_NE(sound, nullptr);
    // 44 bytes is the size of the usual wave header, so a larger image has room for samples.
    ASSERT_GT(size, 44u);
    EXPECT_EQ(std::memcmp(sound, "RIFF", 4), 0);
    EXPECT_EQ(std::memcmp(static_cast<const char *>(sound) + 8, "WAVE", 4), 0);
    EXPECT_EQ(OwnErrorSound(), sound);
    // playing it (no audio device here) must not fail
    OptionSetting(OPT_OWN_ERROR_SOUND) = 1;
    PlayErrorSound(1);
    OptionSetting(OPT_OWN_ERROR_SOUND) = 0;
    PlayErrorSound(1);
    PlayErrorSound(0);
}

TEST(StartRepeatedBeep, RunsCountBeepsThenStopsAndRefusesWhileRunning)
{
    // Starts from known options, since the test above changes one.
    ResetOptionsToDefaults();
    ASSERT_EQ(RepeatedBeepRunning, 0);
    EXPECT_NE(StartRepeatedBeep(2), 0u);
    EXPECT_EQ(RepeatedBeepRunning, 1);
    EXPECT_EQ(StartRepeatedBeep(5), 0u); // already running: nothing changes
    EXPECT_EQ(RepeatedBeepCount, 2);
    // Two ticks use up the count, 2 to 0; the running flag falls on the third, which finds nothing
    // left.
    RepeatedBeepTick();
    RepeatedBeepTick();
    EXPECT_EQ(RepeatedBeepCount, 0);
    EXPECT_EQ(RepeatedBeepRunning, 1);
    RepeatedBeepTick(); // no beeps left: the timer stops
    EXPECT_EQ(RepeatedBeepRunning, 0);
    EXPECT_NE(StartRepeatedBeep(1), 0u);
    // One beep therefore takes two ticks to finish, and a stopped beep can be started again.
    RepeatedBeepTick();
    RepeatedBeepTick();
    EXPECT_EQ(RepeatedBeepRunning, 0);
}
