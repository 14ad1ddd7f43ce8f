// Worker threads draining a shared queue; shutdown drains, then joins.
#include "platform/threads/WorkerPool.h"

#include "platform/log/Log.h"
#include "platform/threads/RunLogged.h"

#include <algorithm>

namespace Engine {

// Runs queued tasks on a fixed set of threads, at least one even when asked for zero. Submit
// queues a task under the mutex and wakes one worker; Shutdown sets the stop flag under that
// mutex, wakes them all and joins them once the queue is empty.
WorkerPool::WorkerPool(std::size_t threadCount) {
    _threads.reserve(std::max<std::size_t>(threadCount, 1));
    for (std::size_t i = 0; i < std::max<std::size_t>(threadCount, 1); ++i)
        _threads.emplace_back([this] { RunWorker(); });
}

WorkerPool::~WorkerPool() { Shutdown(); }

bool WorkerPool::Submit(std::function<void()> task) {
    {
        std::lock_guard lock(_mutex);
        if (!_stopping) {
            _queue.push_back(std::move(task));
            _wake.notify_one();
            return true;
        }
    }
    Log::Error("WorkerPool: task submitted after shutdown was dropped");
    return false;
}

void WorkerPool::Shutdown() {
    {
        std::lock_guard lock(_mutex);
        if (_stopping) return;
        _stopping = true;
    }
    _wake.notify_all();
    for (std::thread& thread : _threads) thread.join();
}

void WorkerPool::RunWorker() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
            // The queue is tested, not the flag, so tasks queued before shutdown still run.
            if (_queue.empty()) return;  // stopping, and nothing left to run
            task = std::move(_queue.front());
            _queue.pop_front();
        }
        // Runs unlocked, so other workers can take tasks and this one may submit more.
        RunLogged(task);
    }
}

WorkerPool& WorkerPool::Shared() {
    // hardware_concurrency may return 0 when unknown, which becomes 2; 16 becomes 8.
    static WorkerPool pool(std::clamp<std::size_t>(std::thread::hardware_concurrency(), 2, 8));
    return pool;
}

}  // namespace Engine
