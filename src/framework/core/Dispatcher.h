// Moves work from other threads onto the main thread: queued actions run in the next frame.
// The one Dispatcher component sits among the objects present from start-up (the start-up scene's
// first object); the main thread is the engine's (Engine::MainThread), which the component's
// creation records again.
#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"

namespace Korvo {

class Dispatcher : public Engine::Component {
  public:
    using Action = std::function<void()>;

    // True on the engine's main thread: the one that started the program, or that created the dispatcher.
    static bool isMainThread();
    // On the main thread: runs now. Elsewhere: queued for the next frame, after earlier actions.
    static void InvokeAsync(Action action);
    // Like InvokeAsync, but waits until the action has run; its exception is rethrown here.
    static void Invoke(Action action);
    static bool Exists();

    void Awake() override;
    void OnDestroy() override;
    // Runs the actions queued before this frame's drain began; the lock is not held while they run,
    // so an action may wait on a worker that is queueing. An action's exception ends this drain;
    // the rest run next frame, ahead of anything queued meanwhile.
    void Update() override;

  private:
    static inline Engine::Ref<Dispatcher> _instance;
    static inline std::mutex _lockObject;
    static inline std::deque<Action> _actions;
    static inline std::vector<Action> _draining;  // main thread only; reused every frame
};

}  // namespace Korvo
