// The browser build has no threads: a submitted task runs at once, on the calling (main) thread.
// Results still go back through the dispatcher, so callers see them on a later frame as on the desktop.
#include "platform/threads/WorkerPool.h"

#include "platform/log/Log.h"
#include "platform/threads/RunLogged.h"

namespace Engine {

WorkerPool::WorkerPool(std::size_t) {}

WorkerPool::~WorkerPool() { Shutdown(); }

bool WorkerPool::Submit(std::function<void()> task) {
    if (_stopping) {
        Log::Error("WorkerPool: task submitted after shutdown was dropped");
        return false;
    }
    RunLogged(task);
    return true;
}

void WorkerPool::Shutdown() { _stopping = true; }

void WorkerPool::RunWorker() {}

WorkerPool& WorkerPool::Shared() {
    static WorkerPool pool(0);
    return pool;
}

}  // namespace Engine
