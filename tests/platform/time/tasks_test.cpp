// Tasks and delayed calls: timing under time scale 1 and 0, sub-tasks, stopping, errors.
#include <vector>

#include "platform/objects/Task.h"
#include "support/WorldFixture.h"

namespace {

// Steps a world frame by frame and checks when coroutine tasks and delayed calls continue. The
// component appends an event at each point of interest, often with the frame number, so a test can
// compare order and timing exactly. StartTask runs a task to its first wait at once and later
// frames resume it, while Invoke finds its method by name in a table. Game-time waits follow the
// time scale and real-time waits ignore it.
class Timer : public Engine::Component {
  public:
    std::vector<std::string> events;
    void Ping() { events.push_back("ping@" + std::to_string(world().clock().frameCount())); }
    void Pong() { events.push_back("pong"); }
    std::span<const Engine::NamedMethod> InvokableMethods() const override;

    Engine::Task WaitGame(float s) {
        events.push_back("begin");
        co_await Engine::Seconds{s};
        events.push_back("game@" + std::to_string(world().clock().frameCount()));
    }
    Engine::Task WaitReal(float s) {
        co_await Engine::RealSeconds{s};
        events.push_back("real@" + std::to_string(world().clock().frameCount()));
    }
    Engine::Task Child() {
        co_await Engine::NextFrame{};
        events.push_back("child");
    }
    Engine::Task Parent() {
        // Waiting on another task runs it to its end before this one continues, so "child" comes
        // before "parent".
        co_await Child();
        events.push_back("parent");
        co_await Engine::EndOfFrame{};
        events.push_back("end-of-frame");
    }
    Engine::Task Throws() {
        // The wait moves the throw into a later resume by the scheduler, outside the StartTask
        // call.
        co_await Engine::NextFrame{};
        throw std::runtime_error("task failed");
    }
    // Starts a task from inside its own resume; the started one runs to its first wait at once.
    Engine::Task Starter() {
        StartTask(WaitGame(0.45f));
        co_await Engine::Seconds{0.25f};
        events.push_back("starter@" + std::to_string(world().clock().frameCount()));
    }
    Engine::Task Forever() {
        for (;;) {
            co_await Engine::NextFrame{};
            events.push_back("tick");
        }
    }
};

// Defined where Timer is complete, as the method table needs.
std::span<const Engine::NamedMethod> Timer::InvokableMethods() const {
    // Static storage keeps the table alive after the return, since the span only points to it.
    static constexpr Engine::NamedMethod kMethods[] = {Engine::Method<&Timer::Ping>("Ping"),
                                                       Engine::Method<&Timer::Pong>("Pong")};
    return kMethods;
}

class TasksTest : public Testing::WorldFixture {
  protected:
    Engine::Object& host = world.CreateObject("host");
    Timer& timer = host.AddComponent<Timer>();
};

// 0.1 s steps; the clock reads 0.1 * frame after each frame.
TEST_F(TasksTest, GameSecondsWaitFollowsTimeScale) {
    timer.StartTask(timer.WaitGame(0.25f));
    EXPECT_EQ(timer.events, std::vector<std::string>{"begin"});
    Frames(3, 0.1f);
    // The due time is 0.25, and the clock reads 0.2 after frame 2 and 0.3 after frame 3.
    EXPECT_EQ(timer.events.back(), "game@3");

    timer.events.clear();
    world.clock().timeScale = 0;
    timer.StartTask(timer.WaitGame(0.05f));
    timer.StartTask(timer.WaitReal(0.25f));
    Frames(5, 0.1f);
    // Game time stands still at 0.3, so only the real wait ends: started at frame 3, it needs
    // three more steps of 0.1 to pass 0.25.
    EXPECT_EQ(timer.events, (std::vector<std::string>{"begin", "real@6"}));
    world.clock().timeScale = 1;
    Frame(0.1f);
    // Five frozen frames lead to frame 8; the next one moves game time to 0.4, past the due time
    // of 0.35.
    EXPECT_EQ(timer.events.back(), "game@9");
}

TEST_F(TasksTest, DelayedCallFiresInTheFrameThatReachesItsTime) {
    timer.Invoke("Ping", 1.0f);
    Frames(59);
    EXPECT_TRUE(timer.events.empty());
    // Rounding in the summed steps must not push the call one frame further.
    Frame();
    EXPECT_EQ(timer.events, std::vector<std::string>{"ping@60"});
}

TEST_F(TasksTest, InvokeByNameUsesGameTimeAndCanBeCancelled) {
    timer.Invoke("Ping", 0.2f);
    timer.Invoke("Pong", 0.2f);
    EXPECT_TRUE(timer.IsInvoking("Ping"));
    timer.CancelInvoke("Pong");
    Frames(3, 0.1f);
    EXPECT_EQ(timer.events, std::vector<std::string>{"ping@2"});
    world.clock().timeScale = 0;
    timer.Invoke("Ping", 0.1f);
    Frames(5, 0.1f);
    // At time scale 0 the new call stays pending, so the earlier ping remains the only event.
    EXPECT_EQ(timer.events.size(), 1u);
    timer.Invoke("Missing", 0.1f);
    // An unknown name is reported by Invoke itself, with no frame run in between.
    EXPECT_TRUE(log.Contains("Trying to Invoke method: (anonymous namespace)::Timer.Missing couldn't be called."));
}

TEST_F(TasksTest, SubTaskRunsToCompletionThenEndOfFrame) {
    timer.StartTask(timer.Parent());
    EXPECT_TRUE(timer.events.empty());
    Frame();
    EXPECT_EQ(timer.events, (std::vector<std::string>{"child", "parent", "end-of-frame"}));
}

// Each task keeps its own wait and clock reading when one task starts another mid-resume.
TEST_F(TasksTest, TaskStartedInsideAnotherKeepsBothWaitsApart) {
    Frames(2, 0.1f);
    timer.StartTask(timer.Starter());
    EXPECT_EQ(timer.events, std::vector<std::string>{"begin"});
    Frames(5, 0.1f);
    // Both waits start at 0.2. The inner one is due at 0.65, reached in frame 7, and the outer one
    // at 0.45, reached in frame 5.
    EXPECT_EQ(timer.events, (std::vector<std::string>{"begin", "starter@5", "game@7"}));
}

TEST_F(TasksTest, DeactivationStopsTasksAndExceptionsAreLogged) {
    timer.StartTask(timer.Forever());
    timer.StartTask(timer.Throws());
    Frame();
    EXPECT_TRUE(log.ContainsPart("task failed"));
    // The task that threw is removed, which leaves only the endless one.
    EXPECT_EQ(world.scheduler().RunningCount(), 1);
    host.SetActive(false);
    // Reactivating the object does not revive its tasks, so the single tick from the first frame
    // stays the only one.
    host.SetActive(true);
    Frames(2);
    EXPECT_EQ(timer.events, std::vector<std::string>{"tick"});
    EXPECT_EQ(world.scheduler().RunningCount(), 0);
}

TEST_F(TasksTest, UntilResumesWhenConditionHolds) {
    bool ready = false;
    struct Waiter : Engine::Component {
        bool* flag;
        int resumed = 0;
        Engine::Task Run() {
            const std::string owned(64, 'x');
            // The string lives in the coroutine's own frame, so the pointer stays valid while the
            // task is suspended.
            const std::string* kept = &owned;  // owning captures are refused at compile time
            co_await Engine::Until{[this, kept] { return *flag && kept->size() == 64; }};
            ++resumed;
        }
    };
    auto& w = host.AddComponent<Waiter>();
    // Must be set before the task starts, because the condition reads through this pointer.
    w.flag = &ready;
    w.StartTask(w.Run());
    Frames(3);
    EXPECT_EQ(w.resumed, 0);
    ready = true;
    Frame();
    EXPECT_EQ(w.resumed, 1);
}

}  // namespace
