// UI component effects: each is a task that plays one UIAnimation step after another.
#include "framework/animation/UIComponent.h"

#include <string>

#include "framework/animation/UIAnimation.h"
#include "platform/log/Log.h"
#include "platform/objects/Object.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace Korvo {

// Each public effect checks for a RectTransform and hands its routine to Restart, which keeps one
// task per kind of effect. The routine takes an animation from the UIAnimation factories for each
// step and waits for it in PlayStep before going on. The rectangle is looked up again before each
// step, because it may disappear while a step plays. Shake, pulse and twist have separate task ids
// and drive different properties, so they can overlap.
Engine::RectTransform* UIComponent::RectT() const { return object().GetComponent<Engine::RectTransform>(); }

Engine::CanvasGroup& UIComponent::CG() {
    if (!canvasGroup) canvasGroup = object().GetComponent<Engine::CanvasGroup>();
    // Reached only when the object has no group of its own, so a second one is never added beside
    // an existing one.
    if (!canvasGroup) canvasGroup = object().AddComponent<Engine::CanvasGroup>();
    return *canvasGroup;
}

bool UIComponent::HasRect(const char* effect) const {
    if (RectT()) return true;
    Engine::Log::Error(std::string("[UIComponent] ") + effect + " on " + object().name() +
                       " needs a RectTransform, but the object has none.");
    return false;
}

void UIComponent::Restart(Engine::TaskId& routine, Engine::Task task) {
    // The factories reuse one animation per type, so two tasks of one kind would overwrite each
    // other's steps.
    if (routine) StopTask(routine);
    routine = StartTask(std::move(task));
}

void UIComponent::Shake(float origX, int shakeAmount, float shakeForce, float shakeAnimDuration) {
    if (HasRect("Shake")) Restart(shakeRoutine, ShakeRoutine(origX, shakeAmount, shakeForce, shakeAnimDuration));
}

void UIComponent::Pulse(Engine::Vec3 origScale, int pulseAmount, float pulseForce, float pulseAnimDuration) {
    if (HasRect("Pulse")) Restart(pulseRoutine, PulseRoutine(origScale, pulseAmount, pulseForce, pulseAnimDuration));
}

void UIComponent::Twist(int twistAmount, float twistForce, float twistAnimDuration) {
    if (HasRect("Twist")) Restart(twistRoutine, TwistRoutine(twistAmount, twistForce, twistAnimDuration));
}

namespace {

// Plays one step and resumes when it has run its course. Waiting on the animation, not on the clock,
// keeps every step whole: tasks resume before tweens step within a frame, so a timed wait would cut
// the last frame of each step.
Engine::Task PlayStep(UIAnimation& step) {
    // Factory animations destroy themselves at the end of a run, so the wait goes through a handle
    // and tests it before reading isPlaying.
    const Engine::Ref<UIAnimation> running(step);
    step.Play();
    co_await Engine::Until{[&running] { return !running || !running->isPlaying; }};
}

}  // namespace

Engine::Task UIComponent::ShakeRoutine(float origX, int amount, float force, float duration) {
    // With origX 100, force 10 and amount 3, x goes to 90, 110, 90 and then back to 100, four
    // steps of the full duration each.
    for (int i = 0; i < amount; ++i) {
        if (!RectT()) co_return;
        co_await PlayStep(UIAnimation::PositionX(*RectT(), i % 2 == 0 ? origX - force : origX + force, duration));
    }
    if (RectT()) co_await PlayStep(UIAnimation::PositionX(*RectT(), origX, duration));
    shakeRoutine = {};
}

Engine::Task UIComponent::PulseRoutine(Engine::Vec3 origScale, int amount, float force, float duration) {
    // With scale 1, force 1.2, amount 2 and duration 0.4, the scale goes to 1.2, 1, 1.2, 1 in
    // steps of 0.2 seconds.
    const float half = duration / 2;
    for (int step = 0; step < 2 * amount; ++step) {
        if (!RectT()) co_return;
        const float factor = step % 2 == 0 ? force : 1.0f;  // out, then back
        // Started without waiting so that both axes scale together; the wait on the equally long y
        // step covers the pair.
        UIAnimation::ScaleX(*RectT(), origScale.x * factor, half).Play();
        co_await PlayStep(UIAnimation::ScaleY(*RectT(), origScale.y * factor, half));
    }
    pulseRoutine = {};
}

Engine::Task UIComponent::TwistRoutine(int amount, float force, float duration) {
    // With force 15 and amount 2 the angle runs 0 to -15, -15 to 15, 15 to -15, then back to 0.
    if (RectT()) co_await PlayStep(UIAnimation::RotationZ(*RectT(), 0, -force, duration));
    for (int i = 0; i < amount; ++i) {
        if (!RectT()) co_return;
        const float from = i % 2 == 0 ? -force : force;
        co_await PlayStep(UIAnimation::RotationZ(*RectT(), from, -from, duration));
    }
    // An odd amount ends at +force and an even one at -force, so this step starts from the current
    // angle.
    if (RectT()) co_await PlayStep(UIAnimation::RotationZ(*RectT(), 0, duration));
    twistRoutine = {};
}

}  // namespace Korvo
