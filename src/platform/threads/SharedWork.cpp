// The turn-taking: an atomic next item, a count of finished ones, and a wait for the last.
#include "platform/threads/SharedWork.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/threads/WorkerPool.h"

namespace Engine {

void RunSharedWork(std::size_t count, const std::function<void(std::size_t)>& work) {
    if (count == 0) return;
    struct Turns {
        std::size_t count = 0;
        const std::function<void(std::size_t)>* work = nullptr;  // valid until every item is done
        std::atomic<std::size_t> next{0};
        std::mutex mutex;
        std::condition_variable allDone;
        std::size_t done = 0;

        void Take() {
            for (std::size_t i; (i = next.fetch_add(1)) < count;) {
                (*work)(i);
                std::lock_guard lock(mutex);
                if (++done == count) allDone.notify_all();
            }
        }
    };
    // A worker that starts late finds nothing left to take; the turns live until it has looked.
    auto turns = std::make_shared<Turns>();
    turns->count = count;
    turns->work = &work;
    WorkerPool& pool = WorkerPool::Shared();
    for (std::size_t i = 1; i < count && i <= pool.ThreadCount(); ++i) pool.Submit([turns] { turns->Take(); });
    turns->Take();
    std::unique_lock lock(turns->mutex);
    turns->allDone.wait(lock, [&] { return turns->done == count; });
}

}  // namespace Engine
