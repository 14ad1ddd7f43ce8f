// [WorkerPool][MainThread] Tasks run on the workers, shutdown drains the queue, failures are contained.
#include "platform/threads/MainThread.h"
#include "platform/threads/WorkerPool.h"

#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>

namespace {

using namespace Engine;

// Checks where pool tasks run, what shutdown does with queued work, how a throwing task is handled
// and that the shared pool is one instance. Counters are atomic because workers change them, and
// results are read after the pool has joined or a condition variable has signalled.
TEST(WorkerPool, RunsEveryTaskOffTheMainThread) {
    MainThread::SetMainThread();
    std::atomic<int> done{0};
    std::atomic<int> onMain{0};
    std::mutex mutex;
    std::set<std::thread::id> threads;
    {
        WorkerPool pool(4);
        EXPECT_EQ(pool.ThreadCount(), 4u);
        for (int i = 0; i < 1000; ++i)
            ASSERT_TRUE(pool.Submit([&] {
                if (MainThread::IsMainThread()) ++onMain;
                {
                    // Several workers insert into the same set, which needs the lock; the read
                    // after the join does not.
                    std::lock_guard lock(mutex);
                    threads.insert(std::this_thread::get_id());
                }
                ++done;
            }));
    }  // the destructor drains the queue and joins
    EXPECT_EQ(done.load(), 1000);
    EXPECT_EQ(onMain.load(), 0);
    EXPECT_FALSE(threads.count(std::this_thread::get_id()));
    EXPECT_TRUE(MainThread::IsMainThread());
}

TEST(WorkerPool, ShutdownRunsQueuedWorkThenRefusesMore) {
    // With a single worker most of the 50 tasks are likely still queued when Shutdown is called.
    WorkerPool pool(1);
    std::atomic<int> done{0};
    for (int i = 0; i < 50; ++i) pool.Submit([&done] { ++done; });
    pool.Shutdown();
    EXPECT_EQ(done.load(), 50);
    LogCapture capture;
    EXPECT_FALSE(pool.Submit([&done] { ++done; }));
    EXPECT_TRUE(capture.Contains("WorkerPool: task submitted after shutdown was dropped"));
    // A second shutdown must be harmless, and the count stays at 50 because the refused task never
    // ran.
    pool.Shutdown();
    EXPECT_EQ(done.load(), 50);
}

TEST(WorkerPool, AFailingTaskIsLoggedAndTheWorkerGoesOn) {
    LogCapture capture;
    std::atomic<bool> ran{false};
    {
        // One worker forces the second task onto the thread that has just caught the exception.
        WorkerPool pool(1);
        pool.Submit([] { throw std::runtime_error("boom"); });
        pool.Submit([&ran] { ran = true; });
    }
    EXPECT_TRUE(ran.load());
    EXPECT_TRUE(capture.Contains("WorkerPool: task failed: boom"));
}

TEST(WorkerPool, SharedPoolIsOneInstanceWithWorkers) {
    EXPECT_EQ(&WorkerPool::Shared(), &WorkerPool::Shared());
    EXPECT_GE(WorkerPool::Shared().ThreadCount(), 2u);
    std::atomic<bool> ran{false};
    std::mutex mutex;
    std::condition_variable cv;
    WorkerPool::Shared().Submit([&] {
        std::lock_guard lock(mutex);
        ran = true;
        cv.notify_one();
    });
    std::unique_lock lock(mutex);
    // The predicate covers a task that finished before the wait began, and the limit turns a lost
    // task into a failure instead of a hang.
    EXPECT_TRUE(cv.wait_for(lock, std::chrono::seconds(10), [&] { return ran.load(); }));
}

}  // namespace
