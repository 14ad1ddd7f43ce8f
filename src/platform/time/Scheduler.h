// Runs tasks and delayed calls for the World at fixed points of the frame.
#pragma once

#include <coroutine>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/objects/Handle.h"
#include "platform/objects/Task.h"

namespace Engine {

class Component;
struct NamedMethod;
class FrameClock;

class Scheduler {
  public:
    explicit Scheduler(const FrameClock& clock) : _clock(clock) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    TaskId Start(Component& owner, Task task);
    void Stop(TaskId id);
    void StopAll(const Component& owner);
    bool IsRunning(TaskId id) const;
    int RunningCount() const;
    // Real seconds until a task or delayed call needs a frame: 0 when one waits for the next frame, the
    // end of a frame or a condition; +infinity when nothing waits (or only game time does, at time scale 0).
    double SecondsUntilDue() const;

    // Delayed calls; a negative repeatRate means once.
    void Invoke(Component& target, const NamedMethod& method, float seconds, float repeatRate);
    void Cancel(const Component& target, std::string_view method);  // empty name: all of target's
    bool IsInvoking(const Component& target, std::string_view method) const;

    // Frame points: after Update, and at the end of the frame.
    void RunFrame();
    void RunEndOfFrame();

    const FrameClock& clock() const { return _clock; }

  private:
    struct Entry {
        TaskId id;
        Component* owner;
        std::shared_ptr<Lifetime> ownerLife;
        std::coroutine_handle<Task::promise_type> root;
        std::coroutine_handle<> current;
        TaskWait wait;
        bool running = false;
        bool stopRequested = false;
        bool finished = false;
    };
    struct Call {
        Component* target;
        std::shared_ptr<Lifetime> life;
        const NamedMethod* method;
        double due;
        float repeatRate;
        bool cancelled = false;
    };

    void Resume(Entry& entry);
    bool Due(const Entry& entry, bool endOfFrame) const;
    void Finish(Entry& entry);
    void Compact();

    const FrameClock& _clock;
    std::vector<std::unique_ptr<Entry>> _tasks;
    std::vector<Call> _calls;
    std::vector<Call> _dueCalls;  // reused each frame
    std::uint64_t _nextId = 1;
    int _depth = 0;  // nested RunFrame guard: compaction only at the outermost level
};

}  // namespace Engine
