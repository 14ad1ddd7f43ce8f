// Main-thread dispatcher: queue under a lock, drain outside it.
#include "framework/core/Dispatcher.h"

#include <exception>
#include <future>

#include "platform/threads/MainThread.h"
#include "platform/world/World.h"

namespace Korvo {

// Work posted off the main thread waits in _actions under the lock until Update moves it to
// _draining and runs it in order. Invoke adds a blocking wait on top of InvokeAsync. The queue is
// static, so it doesn't depend on the component existing yet.
bool Dispatcher::isMainThread() { return Engine::MainThread::IsMainThread(); }

bool Dispatcher::Exists() { return static_cast<bool>(_instance); }

void Dispatcher::InvokeAsync(Action action) {
    if (isMainThread()) {
        // Running at once also keeps Invoke from blocking the very thread that would have to drain
        // the queue.
        action();
        return;
    }
    {
        std::lock_guard lock(_lockObject);
        _actions.push_back(std::move(action));
    }
    Engine::MainThread::Wake();  // an idle frame loop would otherwise sleep on until its next due time
}

void Dispatcher::Invoke(Action action) {
    std::promise<void> done;
    auto finished = done.get_future();
    // Capturing locals by reference works because get() below holds this frame until the action
    // has finished.
    InvokeAsync([&action, &done] {
        try {
            action();
            done.set_value();
        } catch (...) {
            done.set_exception(std::current_exception());
        }
    });
    finished.get();
}

void Dispatcher::Awake() {
    if (_instance && _instance.get() != this) {
        world().DestroyImmediate(*this);
        return;
    }
    _instance = this;
    Engine::MainThread::SetMainThread();
}

void Dispatcher::OnDestroy() {
    // A duplicate destroyed in Awake must not clear the registered instance.
    if (_instance.get() == this) _instance.Reset();
}

void Dispatcher::Update() {
    {
        std::lock_guard lock(_lockObject);
        if (_actions.empty()) return;
        for (auto& a : _actions) _draining.push_back(std::move(a));
        _actions.clear();
    }
    for (size_t i = 0; i < _draining.size(); ++i) {
        try {
            _draining[i]();
        } catch (...) {
            std::lock_guard lock(_lockObject);
            // If the second of three actions throws, only the third goes back to the front; the
            // failed one isn't retried.
            _actions.insert(_actions.begin(),
                            std::make_move_iterator(_draining.begin() + static_cast<std::ptrdiff_t>(i) + 1),
                            std::make_move_iterator(_draining.end()));
            _draining.clear();
            throw;
        }
    }
    _draining.clear();
}

}  // namespace Korvo
