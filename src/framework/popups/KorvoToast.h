// Overlay that shows short queued messages one at a time: each stays its own time, then 1 s of hiding.
#pragma once

#include <deque>
#include <functional>
#include <span>
#include <string>

#include "framework/popups/ToastShowAnimation.h"
#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"
#include "platform/objects/Task.h"
#include "platform/ui/RectTransform.h"

namespace Korvo {

struct AToast {
    std::string msg;
    float time = 0;  // seconds on screen
};

// On the root of its own overlay canvas (KorvoToastTemplate.h builds one). The panel's direct children
// are hidden except while a toast shows.
class KorvoToast : public Engine::Component {
  public:
    // Runs a callable after a delay as a task of a component, so it stops with that component.
    class Timer {
      public:
        using Task = std::function<void()>;
        static inline Engine::Ref<Engine::Component> behaviour;  // the component last scheduled on
        // A delay of 0 still runs on a later frame, never at once.
        static void Schedule(Engine::Component& behaviour, float delay, Task task);

      private:
        // A non-static member on a process-lifetime instance: clang 14 fails to emit static and free
        // coroutines under UBSan with fuzzer coverage. The coroutine never touches the instance.
        Engine::Task RunAfter(float delay, Task task) const;
    };

    static constexpr float kHideSeconds = 1.0f;
    static constexpr float kBackgroundPadding = 30.0f;  // canvas pixels added to the message's width
    static constexpr int kOverlaySortingOrder = 1000;   // above every screen of the game

    static inline Engine::Ref<KorvoToast> instance;  // the last toast created; none once destroyed

    Engine::Ref<Engine::RectTransform> backgroundTransform;
    Engine::Ref<Engine::RectTransform> messageTransform;
    Engine::Ref<ToastShowAnimation> animator;  // found among the children when not assigned
    bool isShowing = false;
    std::deque<AToast> queue;

    void ShowMessage(std::string msg, float time);
    void TestMessage(std::string text) { ShowMessage(std::move(text), 1.5f); }
    // Takes the shown message away at once and forgets the queued ones (what they spoke of is gone).
    void Dismiss();

    void Awake() override;
    std::span<const Engine::NamedMethod> InvokableMethods() const override;

  private:
    void ShowOldest();
    void Hide();
    void CompleteHiding();
    void SetChildrenActive(bool active) const;
    void FitBackgroundToMessage() const;
};

}  // namespace Korvo
