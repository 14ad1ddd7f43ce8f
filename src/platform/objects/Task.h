// Tasks: C++20 coroutines that a component starts and the Scheduler resumes on later frames.
//
//   Engine::Task Blink() {
//       while (true) { co_await Engine::Seconds{0.5f}; Toggle(); }
//   }
//   StartTask(Blink());
//
// Waits: NextFrame, EndOfFrame, Seconds (game time, stops under time scale 0), RealSeconds,
// Until (a condition tested once a frame). Awaiting another Task runs it to completion first.
// A task's frame is destroyed when it ends, when StopTask is called, or when its component's
// object is deactivated or destroyed; an exception in a task is logged and ends that task.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace Engine {

struct TaskId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const TaskId&) const = default;
};

enum class WaitKind { NextFrame, EndOfFrame, GameSeconds, RealSeconds, Until };

// What a suspended task is waiting for; written by the awaitables, read by the Scheduler.
struct TaskWait {
    WaitKind kind = WaitKind::NextFrame;
    double until = 0;  // due time for the seconds waits; frame number for NextFrame
    std::function<bool()> condition;
};

namespace detail {
// The task being resumed right now (main thread only): where its awaitables write their wait and
// which coroutine frame is current, with the frame clock as the resume began (it stands still
// while a resume runs).
struct RunningTask {
    TaskWait* wait;
    std::coroutine_handle<>* handle;
    double gameTime;
    double realTime;
    int frame;
};
// Makes `task` the running one until the scope ends; a task started from inside another task's
// resume runs at once, so the outer one is restored afterwards.
class RunningTaskScope {
  public:
    explicit RunningTaskScope(RunningTask& task);
    ~RunningTaskScope();
    RunningTaskScope(const RunningTaskScope&) = delete;
    RunningTaskScope& operator=(const RunningTaskScope&) = delete;

  private:
    RunningTask* _outer;
};
TaskWait& RunningWait();
void SetRunningHandle(std::coroutine_handle<> handle);
double CurrentGameTime();
double CurrentRealTime();
int CurrentFrame();
}  // namespace detail

class [[nodiscard]] Task {
  public:
    struct promise_type {
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto parent = h.promise().continuation;
                if (!parent) return std::noop_coroutine();
                detail::SetRunningHandle(parent);
                return parent;
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Task(Task&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Destroy(); }

    // Awaiting a Task from inside another task runs it as a sub-task.
    bool await_ready() const noexcept { return !_handle || _handle.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
        _handle.promise().continuation = parent;
        detail::SetRunningHandle(_handle);
        return _handle;
    }
    void await_resume() const {
        if (_handle && _handle.promise().error) std::rethrow_exception(_handle.promise().error);
    }

    // For the Scheduler: hands over the coroutine frame.
    std::coroutine_handle<promise_type> Release() { return std::exchange(_handle, {}); }

  private:
    explicit Task(std::coroutine_handle<promise_type> h) : _handle(h) {}
    void Destroy() {
        if (_handle) _handle.destroy();
        _handle = {};
    }
    std::coroutine_handle<promise_type> _handle;
};

// Awaitables
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const {
        TaskWait& w = detail::RunningWait();
        w.kind = WaitKind::NextFrame;
        w.until = detail::CurrentFrame() + 1;
    }
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const { detail::RunningWait().kind = WaitKind::EndOfFrame; }
    void await_resume() const noexcept {}
};

struct Seconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const {
        TaskWait& w = detail::RunningWait();
        w.kind = WaitKind::GameSeconds;
        w.until = detail::CurrentGameTime() + seconds;
    }
    void await_resume() const noexcept {}
};

struct RealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const {
        TaskWait& w = detail::RunningWait();
        w.kind = WaitKind::RealSeconds;
        w.until = detail::CurrentRealTime() + seconds;
    }
    void await_resume() const noexcept {}
};

// Resumes in the first frame (after this one) in which the condition holds.
// GCC 12 may destroy the temporaries of a co_await expression twice, so the condition must be
// trivially destructible: capture `this`, pointers or references, never owning values.
struct Until {
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Until>>>
    explicit Until(F&& condition_) : condition(std::forward<F>(condition_)) {
        static_assert(std::is_trivially_destructible_v<std::decay_t<F>>,
                      "capture pointers or references only (see the note above)");
    }
    std::function<bool()> condition;  // emptied when the wait begins, so a second destruction is harmless
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) {
        TaskWait& w = detail::RunningWait();
        w.kind = WaitKind::Until;
        w.until = detail::CurrentFrame() + 1;
        w.condition = std::move(condition);
    }
    void await_resume() const noexcept {}
};

}  // namespace Engine
