// One-shot result holder: completed once by Assign, Fail or work run on the worker pool (Process);
// its callbacks always run on the main thread, through the Dispatcher.
//
// Ownership: a future lives in a shared_ptr (Create), so queued work and queued flushes keep it alive.
// Threads: the state is atomic and the value and error are written before the state that publishes
// them, so any thread may complete a future and read its state. A callback whose receiver is a
// destroyed component (or other Engine::Entity) is skipped: it would run on freed memory. The callback lists are
// touched on the main thread only (registration and flush), so a callback registered while a worker completes the
// future is never lost: either it sees the final state and runs, or it is listed before the queued
// flush runs. Registering from a worker thread while the future is unfinished is not supported.
#pragma once

#include <atomic>
#include <exception>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/core/Dispatcher.h"
#include "framework/futures/IFuture.h"
#include "platform/threads/WorkerPool.h"

namespace Korvo {

inline constexpr const char* kFutureValueUnavailable = "value is not available unless state is Success.";
inline constexpr const char* kFutureErrorUnavailable = "error is not available unless state is Error.";
inline constexpr const char* kFutureCannotProcess = "Cannot process a future that isn't in the Pending state.";
inline constexpr const char* kFutureCannotAssign = "Cannot assign a value to a future that isn't in the Pending state.";
inline constexpr const char* kFutureCannotFail = "Cannot fail future that isn't in the Pending state.";

template <class T>
class Future final : public IFuture<T>, public std::enable_shared_from_this<Future<T>> {
  public:
    static std::shared_ptr<Future> Create() { return std::shared_ptr<Future>(new Future()); }

    FutureState state() const override { return _state.load(); }

    const T& value() const override {
        if (state() != FutureState::Success) throw InvalidOperationError(kFutureValueUnavailable);
        return _value;
    }
    std::exception_ptr error() const override {
        if (state() != FutureState::Error) throw InvalidOperationError(kFutureErrorUnavailable);
        return _error;
    }

    Future& OnSuccess(const FutureCallback<T>& callback) override {
        const FutureState now = state();
        if (now == FutureState::Success)
            RunNow(callback);
        else if (now != FutureState::Error)
            AddOnce(_successCallbacks, callback);
        return *this;
    }
    Future& OnError(const FutureCallback<T>& callback) override {
        const FutureState now = state();
        if (now == FutureState::Error)
            RunNow(callback);
        else if (now != FutureState::Success)
            AddOnce(_errorCallbacks, callback);
        return *this;
    }
    Future& OnComplete(const FutureCallback<T>& callback) override {
        const FutureState now = state();
        if (now == FutureState::Success || now == FutureState::Error) {
            RunNow(callback);
        } else {
            AddOnce(_successCallbacks, callback);
            AddOnce(_errorCallbacks, callback);
        }
        return *this;
    }

    // Runs func (no arguments, returns T) once on a worker; its result or its exception completes the
    // future. A pool that refuses the work (shut down) fails the future rather than leaving it processing.
    template <class F>
    Future& Process(F func, Engine::WorkerPool& pool = Engine::WorkerPool::Shared()) {
        Claim(kFutureCannotProcess);
        auto self = this->shared_from_this();
        const bool queued = pool.Submit([self, func = std::move(func)]() mutable {
            try {
                self->CompleteWithSuccess(func());
            } catch (...) {
                self->CompleteWithFailure(std::current_exception());
            }
        });
        if (!queued)
            CompleteWithFailure(std::make_exception_ptr(std::runtime_error("the worker pool refused the work")));
        return *this;
    }

    Future& Assign(T value) {
        Claim(kFutureCannotAssign);
        CompleteWithSuccess(std::move(value));
        return *this;
    }

    // error must hold an exception.
    Future& Fail(std::exception_ptr error) {
        if (!error) throw std::invalid_argument("Fail needs an error");
        Claim(kFutureCannotFail);
        CompleteWithFailure(std::move(error));
        return *this;
    }
    // Not for anything that converts to exception_ptr: Fail(nullptr) must reach the check above.
    template <class E>
    requires(!std::is_convertible_v<const E&, std::exception_ptr>) Future& Fail(const E& error) {
        return Fail(std::make_exception_ptr(error));
    }

  private:
    Future() = default;

    // Pending -> Processing, so no second producer can start; otherwise the error, future unchanged.
    void Claim(const char* refusal) {
        FutureState expected = FutureState::Pending;
        if (!_state.compare_exchange_strong(expected, FutureState::Processing)) throw InvalidOperationError(refusal);
    }

    // On the completing thread; the flush runs on the main thread (at once when that is this thread).
    void CompleteWithSuccess(T value) {
        _value = std::move(value);
        _error = nullptr;
        _state.store(FutureState::Success);
        Dispatcher::InvokeAsync([self = this->shared_from_this()] { self->Flush(self->_successCallbacks); });
    }
    void CompleteWithFailure(std::exception_ptr error) {
        _value = T{};
        _error = std::move(error);
        _state.store(FutureState::Error);
        Dispatcher::InvokeAsync([self = this->shared_from_this()] { self->Flush(self->_errorCallbacks); });
    }

    // A throwing callback ends the flush and leaves both lists as they are. Callbacks run in the final
    // state, so anything they register runs at once and never lands in the lists walked here.
    void Flush(std::vector<FutureCallback<T>>& first) {
        for (std::size_t i = 0; i < first.size(); ++i)
            if (!first[i].expired()) first[i](*this);
        _successCallbacks.clear();
        _errorCallbacks.clear();
    }

    void RunNow(const FutureCallback<T>& callback) {
        if (Dispatcher::isMainThread()) {
            if (!callback.expired()) callback(*this);
            return;
        }
        Dispatcher::InvokeAsync([self = this->shared_from_this(), callback] {
            if (!callback.expired()) callback(*self);
        });
    }

    static void AddOnce(std::vector<FutureCallback<T>>& list, const FutureCallback<T>& callback) {
        for (const auto& c : list)
            if (c == callback) return;
        list.push_back(callback);
    }

    std::atomic<FutureState> _state{FutureState::Pending};  // sequentially consistent: publishes _value and _error
    T _value{};
    std::exception_ptr _error;
    std::vector<FutureCallback<T>> _successCallbacks;  // main thread only
    std::vector<FutureCallback<T>> _errorCallbacks;    // main thread only
};

}  // namespace Korvo
