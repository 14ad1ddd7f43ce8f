// [World][Scheduler] how long a driver may sleep: the soonest work that can change what is seen.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/objects/Component.h"
#include "platform/objects/Task.h"
#include "support/WorldFixture.h"

namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();

class Waiter : public Engine::Component {
  public:
    Engine::Task WaitGame(float s) { co_await Engine::Seconds{s}; }
    Engine::Task WaitReal(float s) { co_await Engine::RealSeconds{s}; }
    Engine::Task WaitFrame() { co_await Engine::NextFrame{}; }
};

class NextWorkTest : public Testing::WorldFixture {
  protected:
    NextWorkTest() {
        waiter = &world.CreateObject("waiter").AddComponent<Waiter>();
        Frame();  // Start has run
    }
    Waiter* waiter = nullptr;
};

TEST_F(NextWorkTest, NothingWaitingMeansNoWork) { EXPECT_EQ(world.SecondsUntilNextWork(), kNever); }

TEST_F(NextWorkTest, TimedWaitsGiveTheirDueTimeInRealSeconds) {
    world.clock().timeScale = 0.5f;
    waiter->StartTask(waiter->WaitGame(2.0f));  // 2 s of game time at half speed
    waiter->StartTask(waiter->WaitReal(3.0f));
    EXPECT_NEAR(world.SecondsUntilNextWork(), 3.0, 1e-6);
    world.clock().timeScale = 1.0f;
    EXPECT_NEAR(world.SecondsUntilNextWork(), 2.0, 1e-6);
    world.clock().timeScale = 0.0f;  // paused game time: only the real-time wait is due
    EXPECT_NEAR(world.SecondsUntilNextWork(), 3.0, 1e-6);
}

TEST_F(NextWorkTest, PerFrameWorkTweensAndAHeldPointerNeedTheNextFrame) {
    waiter->StartTask(waiter->WaitFrame());
    EXPECT_EQ(world.SecondsUntilNextWork(), 0);
    Frame();
    Frame();
    EXPECT_EQ(world.SecondsUntilNextWork(), kNever);

    world.tweens().Scale(waiter->object(), {2, 2, 1}, 1.0f);
    EXPECT_EQ(world.SecondsUntilNextWork(), 0);
    Run(1.1f);
    EXPECT_EQ(world.SecondsUntilNextWork(), kNever);

    TouchDown({1, 1});
    Frame();
    EXPECT_EQ(world.SecondsUntilNextWork(), 0);
}

}  // namespace
