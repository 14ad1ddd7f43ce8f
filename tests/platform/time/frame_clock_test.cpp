// A stall is clamped; a sleep the loop took on purpose is not, so due times are reached in one step.
#include <gtest/gtest.h>

#include "platform/time/Time.h"

namespace {

TEST(FrameClock, ClampsTheAwakePartOfAStepOnly) {
    struct Case {
        float real, slept, expected;
    } const cases[] = {
        {0.1f, 0.0f, 0.1f},                // an ordinary step
        {2.0f, 0.0f, 1.0f / 3.0f},         // a stall
        {1.1f, 1.0f, 1.1f},                // an idle sleep and a short frame
        {3.0f, 1.0f, 1.0f + 1.0f / 3.0f},  // an idle sleep, then a stall
    };
    for (const Case& c : cases) {
        Engine::FrameClock clock;
        clock.timeScale = 2.0f;
        clock.Advance(c.real, c.slept);
        EXPECT_FLOAT_EQ(clock.unscaledDeltaTime(), c.expected) << c.real << " s, " << c.slept << " slept";
        EXPECT_FLOAT_EQ(clock.deltaTime(), 2.0f * c.expected);
        EXPECT_FLOAT_EQ(clock.realtimeSinceStartup(), c.real);
    }
}

}  // namespace
