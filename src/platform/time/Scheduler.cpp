// Task resumption and delayed calls, with the frame loop's error policy.
#include "platform/time/Scheduler.h"

#include <algorithm>
#include <limits>

#include "platform/log/Log.h"
#include "platform/objects/Component.h"
#include "platform/objects/Guarded.h"
#include "platform/time/InPlaceSort.h"
#include "platform/time/Time.h"

namespace Engine {
namespace {

// A wait due at t fires in the frame whose clock reaches t; the tolerance absorbs the rounding of
// summed frame steps (60 steps of 1/60 s must reach 1 s).
constexpr double kDueTolerance = 1e-6;

}  // namespace

// Tasks are coroutines, each owned by a heap entry, and delayed calls are plain records. Start
// runs a task up to its first suspension; after that RunFrame and RunEndOfFrame ask Due about its
// wait and hand it to Resume. Finish destroys the coroutine but leaves the entry in place, and
// Compact erases finished entries once no frame pass is on the stack, so the passes can index
// _tasks while tasks start or stop others.
Scheduler::~Scheduler() {
    for (auto& e : _tasks)
        if (e->root) e->root.destroy();
}

TaskId Scheduler::Start(Component& owner, Task task) {
    auto entry = std::make_unique<Entry>();
    entry->id = TaskId{_nextId++};
    entry->owner = &owner;
    entry->ownerLife = owner.lifetime();
    entry->root = task.Release();
    entry->current = entry->root;
    const TaskId id = entry->id;
    _tasks.push_back(std::move(entry));
    // Refers to the heap entry, not the vector slot, so it stays valid when the task starts others
    // and _tasks reallocates during Resume.
    Entry& e = *_tasks.back();
    // An empty Task still gets an id, but one for which IsRunning is false at once.
    if (!e.root) {
        e.finished = true;
        return id;
    }
    Resume(e);
    return id;
}

void Scheduler::Resume(Entry& entry) {
    detail::RunningTask running{&entry.wait, &entry.current, _clock.preciseTime(), _clock.preciseRealtime(),
                                _clock.frameCount()};
    {
        const detail::RunningTaskScope scope(running);
        entry.wait.condition = nullptr;
        entry.running = true;
        // Execution continues at current, while completion is judged on root below.
        entry.current.resume();
        entry.running = false;
    }
    if (entry.root.done()) {
        // The error is copied out before Finish, which destroys the promise holding it. A task
        // that ends by itself after a stop request also comes through here, so its error is still
        // reported. The task may have destroyed its owner, hence the alive check before the
        // pointer is passed on.
        if (auto error = entry.root.promise().error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& ex) {
                ReportError("task", entry.ownerLife->alive ? entry.owner : nullptr, ex.what());
            } catch (...) {
                ReportError("task", entry.ownerLife->alive ? entry.owner : nullptr, "unknown exception");
            }
        }
        Finish(entry);
    } else if (entry.stopRequested) {
        Finish(entry);
    }
}

// Must not be called while the coroutine runs: destroying one that is not suspended is undefined
// behaviour. Stop and StopAll therefore only set stopRequested on a running task, and Resume calls
// this after control has returned.
void Scheduler::Finish(Entry& entry) {
    if (entry.root) entry.root.destroy();
    entry.root = {};
    entry.current = {};
    entry.finished = true;
}

// Unknown and already finished ids are ignored. A task may stop itself: it goes on to its next
// suspension and is destroyed there.
void Scheduler::Stop(TaskId id) {
    for (auto& e : _tasks) {
        if (e->id != id || e->finished) continue;
        if (e->running)
            e->stopRequested = true;  // destroyed once it suspends
        else
            Finish(*e);
    }
}

void Scheduler::StopAll(const Component& owner) {
    for (auto& e : _tasks) {
        if (e->owner != &owner || e->finished) continue;
        if (e->running)
            e->stopRequested = true;
        else
            Finish(*e);
    }
}

bool Scheduler::IsRunning(TaskId id) const {
    return std::any_of(_tasks.begin(), _tasks.end(), [&](const auto& e) { return e->id == id && !e->finished; });
}

int Scheduler::RunningCount() const {
    return static_cast<int>(std::count_if(_tasks.begin(), _tasks.end(), [](const auto& e) { return !e->finished; }));
}

double Scheduler::SecondsUntilDue() const {
    constexpr double kNever = std::numeric_limits<double>::infinity();
    const double scale = _clock.timeScale;
    const auto untilGameTime = [this, scale](double due) {
        if (scale <= 0) return kNever;  // a stopped clock never reaches a game time
        // Converts game seconds to real ones: a call due in 2 game seconds at scale 0.5 is 4 real
        // seconds away. Overdue times give 0.
        return std::max(0.0, (due - _clock.preciseTime()) / scale);
    };
    double soonest = kNever;
    for (const auto& e : _tasks) {
        if (e->finished || e->stopRequested) continue;
        switch (e->wait.kind) {
            case WaitKind::GameSeconds:
                soonest = std::min(soonest, untilGameTime(e->wait.until));
                break;
            case WaitKind::RealSeconds:
                soonest = std::min(soonest, std::max(0.0, e->wait.until - _clock.preciseRealtime()));
                break;
            case WaitKind::NextFrame:
            case WaitKind::EndOfFrame:
            case WaitKind::Until:
                // Nothing can be sooner than 0, so the remaining tasks and calls need no look.
                return 0;
        }
    }
    for (const Call& c : _calls)
        if (!c.cancelled && c.life->alive) soonest = std::min(soonest, untilGameTime(c.due));
    return soonest;
}

// endOfFrame tells the two passes apart: an EndOfFrame wait matches only in the late pass, the
// other kinds only in the early one. wait.until is a frame number for NextFrame and Until, and a
// time in seconds for the two timed kinds.
bool Scheduler::Due(const Entry& e, bool endOfFrame) const {
    switch (e.wait.kind) {
        case WaitKind::EndOfFrame:
            return endOfFrame;
        case WaitKind::NextFrame:
            return !endOfFrame && _clock.frameCount() >= e.wait.until;
        case WaitKind::GameSeconds:
            return !endOfFrame && _clock.preciseTime() + kDueTolerance >= e.wait.until;
        case WaitKind::RealSeconds:
            return !endOfFrame && _clock.preciseRealtime() + kDueTolerance >= e.wait.until;
        case WaitKind::Until: {
            if (endOfFrame || _clock.frameCount() < e.wait.until) return false;
            bool ready = false;
            // ready changes only if the condition returns, so one that throws does not count as
            // met.
            Guarded("task condition", e.owner, [&] { ready = e.wait.condition(); });
            return ready;
        }
    }
    return false;
}

// The due time is in game time, so it follows timeScale. The method is kept by address and must
// outlive the call.
void Scheduler::Invoke(Component& target, const NamedMethod& method, float seconds, float repeatRate) {
    _calls.push_back({&target, target.lifetime(), &method, _clock.preciseTime() + seconds, repeatRate});
}

void Scheduler::Cancel(const Component& target, std::string_view method) {
    for (auto& c : _calls)
        if (c.target == &target && (method.empty() || c.method->name == method)) c.cancelled = true;
}

bool Scheduler::IsInvoking(const Component& target, std::string_view method) const {
    return std::any_of(_calls.begin(), _calls.end(), [&](const Call& c) {
        return !c.cancelled && c.life->alive && c.target == &target && (method.empty() || c.method->name == method);
    });
}

void Scheduler::RunFrame() {
    ++_depth;
    // Delayed calls: due ones run in the order they are due; new calls wait for a later frame.
    _dueCalls.clear();
    for (auto& c : _calls) {
        if (c.cancelled || !c.life->alive || _clock.preciseTime() + kDueTolerance < c.due) continue;
        // The copy keeps the due time that was reached, which the sort needs, before the original
        // moves on to its next one.
        _dueCalls.push_back(c);
        if (c.repeatRate >= 0)
            c.due += std::max(c.repeatRate, 1e-4f);
        else
            c.cancelled = true;
    }
    StableSortInPlace(_dueCalls, [](const Call& a, const Call& b) { return a.due < b.due; });
    for (const Call& c : _dueCalls) {
        // A call that ran earlier in this loop may have destroyed this target.
        if (!c.life->alive) continue;
        Guarded("delayed call", c.target, [&] { c.method->call(*c.target); });
    }
    std::erase_if(_calls, [](const Call& c) { return c.cancelled || !c.life->alive; });

    // The count is fixed up front: a task started during the pass has already run in Start and
    // waits for the next pass. Indexing survives a reallocation of _tasks, which iterators would
    // not.
    const size_t count = _tasks.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = *_tasks[i];
        if (e.finished || e.running) continue;
        if (!e.ownerLife->alive) {
            Finish(e);
            continue;
        }
        if (Due(e, false)) Resume(*_tasks[i]);
    }
    --_depth;
    // Erasing in a nested pass would shift the entries under the outer loop's index.
    if (_depth == 0) Compact();
}

void Scheduler::RunEndOfFrame() {
    ++_depth;
    const size_t count = _tasks.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = *_tasks[i];
        // Tasks of a dead owner are only skipped here; the next RunFrame finishes them.
        if (e.finished || e.running || !e.ownerLife->alive) continue;
        if (Due(e, true)) Resume(e);
    }
    --_depth;
    if (_depth == 0) Compact();
}

void Scheduler::Compact() {
    std::erase_if(_tasks, [](const auto& e) { return e->finished; });
}

}  // namespace Engine
