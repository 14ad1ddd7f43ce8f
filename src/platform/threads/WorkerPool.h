// Fixed-size pool of worker threads fed from one queue, and the process-wide shared pool.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Engine {

// Tasks run in submission order on whichever worker is free. Results go back to the main thread through
// the dispatcher, never from here. An exception escaping a task is logged and the worker goes on.
class WorkerPool {
  public:
    explicit WorkerPool(std::size_t threadCount);
    ~WorkerPool();  // Shutdown()
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // False (logged) after Shutdown(): the task is dropped.
    bool Submit(std::function<void()> task);
    std::size_t ThreadCount() const { return _threads.size(); }

    // Runs every task already queued, then joins the workers. Idempotent; not callable from a worker.
    void Shutdown();

    // Sized to the machine (2 to 8 threads), created on first use, shut down at exit.
    static WorkerPool& Shared();

  private:
    void RunWorker();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::function<void()>> _queue;
    bool _stopping = false;
    std::vector<std::thread> _threads;
};

}  // namespace Engine
