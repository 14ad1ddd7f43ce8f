// A fixed set of database connections shared by the worker threads: a call leases one and gives it back.
#pragma once

#include <condition_variable>
#include <mutex>
#include <vector>

namespace Scores {

// T is a cheap handle (a pointer); the pool does not own what it points to.
template <class T>
class Pool {
  public:
    void Add(T item) {
        {
            std::lock_guard lock(_mutex);
            _idle.push_back(item);
        }
        _returned.notify_one();
    }

    // Items not leased now.
    std::size_t Idle() {
        std::lock_guard lock(_mutex);
        return _idle.size();
    }

    // Holds one item for its lifetime; waits while every item is leased.
    class Lease {
      public:
        explicit Lease(Pool& pool) : _pool(pool) {
            std::unique_lock lock(pool._mutex);
            pool._returned.wait(lock, [&pool] { return !pool._idle.empty(); });
            _item = pool._idle.back();
            pool._idle.pop_back();
        }
        ~Lease() { _pool.Add(_item); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        T get() const { return _item; }

      private:
        Pool& _pool;
        T _item{};
    };

  private:
    std::mutex _mutex;
    std::condition_variable _returned;
    std::vector<T> _idle;  // under _mutex
};

}  // namespace Scores
