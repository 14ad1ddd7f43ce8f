// Toast queue, show and hide timing, and the background fit.
#include "framework/popups/KorvoToast.h"

#include <array>
#include <utility>

#include "platform/objects/Object.h"
#include "platform/objects/Task.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace Korvo {

// Messages wait in a first-in, first-out queue, and ShowOldest puts one on screen at a time, with
// isShowing as the guard. From there two named invokes carry the toast along: Hide after its own
// time, then CompleteHiding kHideSeconds later, which frees the guard and calls ShowOldest for the
// next. A toast of 1.5 s therefore holds its place for 2.5 s.
Engine::Task KorvoToast::Timer::RunAfter(float delay, Task task) const {
    co_await Engine::Seconds{delay};
    task();
}

void KorvoToast::Timer::Schedule(Engine::Component& owner, float delay, Task task) {
    static const Timer runner;
    behaviour = owner;
    owner.StartTask(runner.RunAfter(delay, std::move(task)));
}

void KorvoToast::Awake() {
    instance = this;
    SetChildrenActive(false);
    if (auto* canvas = object().GetComponent<Engine::Canvas>()) {
        canvas->sortingOrder = kOverlaySortingOrder;
        canvas->referenceResolution = {1080, 1920};
    }
    if (!animator)
        if (auto* found = object().GetComponentInChildren<ToastShowAnimation>(true)) animator = found;
}

void KorvoToast::ShowMessage(std::string msg, float time) {
    queue.push_back({std::move(msg), time});
    ShowOldest();
}

void KorvoToast::ShowOldest() {
    // A message arriving during a toast just stays queued; CompleteHiding comes back here for it.
    if (queue.empty() || isShowing) return;
    AToast toast = std::move(queue.front());
    queue.pop_front();

    if (messageTransform)
        if (auto* label = messageTransform->object().GetComponent<Engine::Text>()) label->text = std::move(toast.msg);
    // The label's new width is measured on a later frame, once the text has settled.
    Timer::Schedule(*this, 0.0f, [this] { FitBackgroundToMessage(); });
    SetChildrenActive(true);
    if (animator) animator->SetShow(true);
    Invoke("Hide", toast.time);
    isShowing = true;
}

void KorvoToast::Dismiss() {
    queue.clear();
    // A Hide or CompleteHiding still pending would otherwise cut short the next toast shown after
    // this.
    CancelInvoke();
    if (animator) animator->SetShow(false);
    SetChildrenActive(false);
    isShowing = false;
}

void KorvoToast::Hide() {
    if (animator) animator->SetShow(false);
    Invoke("CompleteHiding", kHideSeconds);
}

void KorvoToast::CompleteHiding() {
    SetChildrenActive(false);
    // Cleared before ShowOldest, which returns at once while the flag is set.
    isShowing = false;
    ShowOldest();
}

void KorvoToast::SetChildrenActive(bool active) const {
    for (Engine::Object* child : object().children()) child->SetActive(active);
}

void KorvoToast::FitBackgroundToMessage() const {
    if (!backgroundTransform || !messageTransform) return;
    const auto* label = messageTransform->object().GetComponent<Engine::Text>();
    if (!label) return;
    // Width = anchor box + sizeDelta, so shift sizeDelta by the difference; the height stays.
    const float width = label->preferredWidth() + kBackgroundPadding;
    // A 240 wide panel with a 400 wide label needs 430, so sizeDelta.x grows by 190.
    backgroundTransform->sizeDelta.x += width - backgroundTransform->size().x;
}

std::span<const Engine::NamedMethod> KorvoToast::InvokableMethods() const {
    // Static because the returned span points into it; the names must match the strings given to
    // Invoke.
    static constexpr std::array methods{
        Engine::Method<&KorvoToast::Hide>("Hide"),
        Engine::Method<&KorvoToast::CompleteHiding>("CompleteHiding"),
    };
    return methods;
}

}  // namespace Korvo
