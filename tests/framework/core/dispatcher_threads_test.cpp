// Dispatcher with worker threads: order, next-frame delivery, no deadlock, failures (run under TSan).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "framework/core/Dispatcher.h"
#include "platform/threads/MainThread.h"
#include "support/WorldFixture.h"

namespace {

// Queues actions from worker threads and steps frames on the test thread, which acts as the main
// thread and drains the queue. Each test adds a dispatcher first. Fire-and-forget actions let the
// worker be joined before the frame that runs them, while a waiting call needs frames to keep
// running until the worker is through.
class DispatcherThreadsTest : public Testing::WorldFixture {
  protected:
    DispatcherThreadsTest() { world.CreateObject("dispatcher").AddComponent<Korvo::Dispatcher>(); }
    // Gives up after 2000 rounds, at least two seconds of sleeping, and reports nothing when it
    // does. The caller has to check the outcome itself.
    void FramesUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 2000 && !done(); ++i) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

TEST_F(DispatcherThreadsTest, WorkerQueuesInOrderForTheNextFrame) {
    std::vector<int> order;
    std::thread worker([&] {
        EXPECT_FALSE(Korvo::Dispatcher::isMainThread());
        for (int i = 0; i < 100; ++i) Korvo::Dispatcher::InvokeAsync([&order, i] { order.push_back(i); });
    });
    // Joining first puts all 100 actions in the queue before the frame and leaves no other thread
    // running while the vector is read. It is still empty because a worker only queues.
    worker.join();
    EXPECT_TRUE(order.empty());
    Frame();
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
}

std::atomic<int> g_wakes{0};

TEST_F(DispatcherThreadsTest, WorkQueuedFromAWorkerWakesTheMainLoop) {
    Engine::MainThread::SetWaker([] { ++g_wakes; });
    Korvo::Dispatcher::InvokeAsync([] {});  // on the main thread it runs at once: nothing to wake
    EXPECT_EQ(g_wakes.load(), 0);
    bool ran = false;
    std::thread worker([&] { Korvo::Dispatcher::InvokeAsync([&ran] { ran = true; }); });
    worker.join();
    // The waker has already been called when the join returns, before any frame, so queueing
    // itself triggers it and not the drain.
    EXPECT_EQ(g_wakes.load(), 1);
    Engine::MainThread::SetWaker(nullptr);
    Frame();
    EXPECT_TRUE(ran);
}

TEST_F(DispatcherThreadsTest, ActionWaitingOnAQueueingWorkerDoesNotDeadlock) {
    std::atomic<bool> queued{false};
    std::atomic<int> laterRuns{0};
    std::thread starter([&] {
        Korvo::Dispatcher::InvokeAsync([&] {
            // Runs on the main thread during the drain, then waits for a worker that queues.
            std::thread t([&] {
                Korvo::Dispatcher::InvokeAsync([&] { ++laterRuns; });
                queued = true;
            });
            // This join blocks the main thread in the middle of the drain. If the drain held the
            // queue's lock while running an action, the inner thread could not queue and neither
            // side would move on.
            t.join();
        });
    });
    starter.join();
    Frame();
    EXPECT_TRUE(queued);
    EXPECT_EQ(laterRuns, 0);  // queued during the drain: next frame
    Frame();
    EXPECT_EQ(laterRuns, 1);
}

TEST_F(DispatcherThreadsTest, InvokeFromWorkerWaitsAndRethrows) {
    std::atomic<bool> done{false};
    std::atomic<bool> threw{false};
    int value = 0;
    std::thread worker([&] {
        Korvo::Dispatcher::Invoke([&] { value = 42; });
        try {
            Korvo::Dispatcher::Invoke([] { throw std::runtime_error("main failed"); });
        } catch (const std::runtime_error&) {
            threw = true;
        }
        done = true;
    });
    // Frames must run before the join: each Invoke blocks the worker until the main thread has run
    // its action, so joining first would hang.
    FramesUntil([&] { return done.load(); });
    worker.join();
    EXPECT_EQ(value, 42);
    EXPECT_TRUE(threw);
}

TEST_F(DispatcherThreadsTest, FailingActionEndsDrainAndTheRestRunNextFrame) {
    std::vector<int> order;
    std::thread worker([&] {
        Korvo::Dispatcher::InvokeAsync([&] { order.push_back(1); });
        Korvo::Dispatcher::InvokeAsync([] { throw std::runtime_error("bad action"); });
        Korvo::Dispatcher::InvokeAsync([&] { order.push_back(3); });
    });
    worker.join();
    Frame();
    // The exception ends this drain after the first action, and the third stays queued. The
    // failing action is not tried again, or the next frame would throw before reaching 3.
    EXPECT_EQ(order, std::vector<int>{1});
    EXPECT_TRUE(log.ContainsPart("bad action"));
    Frame();
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
}

}  // namespace
