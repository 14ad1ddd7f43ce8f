// UI animation runs: preparing the element, stepping a run, the loop modes and destruction.
#include "framework/animation/UIAnimation.h"

#include <algorithm>
#include <utility>

#include "framework/utilities/Utilities.h"
#include "platform/log/Log.h"
#include "platform/objects/Object.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/world/World.h"

namespace Korvo {
namespace {

// Animates one property of a UI element, chosen by type, between a start and an end value. Play
// stops an earlier run, lets Prepare find the component the type needs, and reaches BeginRun at
// once or through a delay tween. The run tween passes elapsed time to ApplyAt, which eases it
// through Progress and writes the value. Finished then ends, reverses or repeats the run according
// to loopType. The ids in _run and _delay let KillTweens cancel whatever is still pending.
enum class Part { None, RectTransform, Graphic, CanvasGroup };

Part NeededPart(UIAnimation::Type type) {
    switch (type) {
        case UIAnimation::Type::PositionX:
        case UIAnimation::Type::PositionY:
        case UIAnimation::Type::Width:
        case UIAnimation::Type::Height:
            return Part::RectTransform;
        case UIAnimation::Type::Color:
            return Part::Graphic;
        case UIAnimation::Type::Alpha:
            return Part::CanvasGroup;
        // Scale and rotation are fields of the object itself, so they need no component.
        default:
            return Part::None;
    }
}

const char* PartName(Part part) {
    switch (part) {
        case Part::RectTransform:
            return "RectTransform";
        case Part::Graphic:
            return "Graphic";
        case Part::CanvasGroup:
            return "CanvasGroup";
        case Part::None:
            break;
    }
    return "";
}

}  // namespace

std::string_view UIAnimation::TypeName(Type type) {
    switch (type) {
        case Type::PositionX:
            return "PositionX";
        case Type::PositionY:
            return "PositionY";
        case Type::ScaleX:
            return "ScaleX";
        case Type::ScaleY:
            return "ScaleY";
        case Type::RotationZ:
            return "RotationZ";
        case Type::Width:
            return "Width";
        case Type::Height:
            return "Height";
        case Type::Color:
            return "Color";
        case Type::Alpha:
            return "Alpha";
    }
    return "?";
}

void UIAnimation::Start() {
    if (playOnStart) Play();
}

// Both tweens call back through a captured this, so they are cancelled before the component goes
// away.
void UIAnimation::OnDestroy() { KillTweens(); }

// References that are already set are kept; only empty ones are looked up. Alpha is the one type
// that adds its component when it is missing.
bool UIAnimation::Prepare() {
    Engine::Object& element = object();
    if (!rectT) rectT = element.GetComponent<Engine::RectTransform>();
    if (!graphic) graphic = element.GetComponent<Engine::Graphic>();
    if (type == Type::Alpha && !canvasGroup) {
        canvasGroup = element.GetComponent<Engine::CanvasGroup>();
        if (!canvasGroup) {
            // The default group changes nothing about touches: its elements stay clickable.
            canvasGroup = element.AddComponent<Engine::CanvasGroup>();
            // Remembered so that DestroyAnimation removes a group added here but leaves one the
            // element already had.
            canvasGroupAdded = true;
        }
    }
    const Part needed = NeededPart(type);
    const bool present = needed == Part::None || (needed == Part::RectTransform && rectT) ||
                         (needed == Part::Graphic && graphic) || (needed == Part::CanvasGroup && canvasGroup);
    if (!present)
        Engine::Log::Error("[UIAnimation] " + std::string(TypeName(type)) + " animation on " + element.name() +
                           " needs a " + PartName(needed) + ", but the object has none.");
    return present;
}

void UIAnimation::Play() {
    if (isDestroyed) return;
    // Without this, an earlier run would keep writing the same property alongside the new one.
    Stop();
    // Has to succeed before the next step, which reads graphic->color without testing graphic.
    if (!Prepare()) return;
    // The start value is taken now, before any delay, so changes made to the element during the
    // delay are not picked up.
    if (useCurrentFrom) {
        if (type == Type::Color)
            fromColor = graphic->color;
        else
            fromValue = CurrentValue();
    }
    // With a startDelay of 2, the element shows its start value during those two seconds;
    // otherwise it keeps its present look until the run begins.
    if (startOnFirstFrame) ApplyAt(0);
    if (startDelay > 0) {
        _delay = world()
                     .tweens()
                     .Add(*this, startDelay, [](float, bool) {})
                     .OnComplete([this] {
                         // Forget the finished delay first, so that a later KillTweens does not
                         // try to kill it.
                         _delay = {};
                         BeginRun();
                     })
                     .id();
    } else {
        BeginRun();
    }
}

void UIAnimation::BeginRun() {
    isPlaying = true;
    elapsedTime = 0;
    // The tween only keeps the clock: it hands over linear progress, which becomes elapsedTime.
    _run = world()
               .tweens()
               .Add(*this, duration,
                    [this](float progress, bool) {
                        // Progress 0.25 of a 2 second run gives 0.5, which Progress() divides back
                        // to 0.25. A zero duration stores 0, but Progress() then returns 1, so the
                        // end value is applied.
                        elapsedTime = duration > 0 ? progress * duration : 0;
                        ApplyAt(elapsedTime);
                    })
               .OnComplete([this] { Finished(); })
               .id();
}

void UIAnimation::Finished() {
    isPlaying = false;
    // Cleared before Play can run again, because Play stops first and would otherwise kill the
    // tween whose completion is being handled.
    _run = {};
    // Both loop modes restart through Play, so startDelay is waited out again before every pass.
    switch (loopType) {
        case LoopType::None: {
            if (destroyOnFinish) DestroyAnimation();
            const auto finished = OnAnimationFinished;  // the callback may set up a new run on this component
            if (finished) finished(object());
            break;
        }
        case LoopType::Reverse:
            // The swapped values must be the ones used: a run from 0 to 100 is followed by one
            // from 100 to 0. Reading the current value would overwrite that start. The flag stays
            // off for later Play calls too.
            useCurrentFrom = false;
            Utilities::SwapValue(fromValue, toValue);
            Utilities::SwapValue(fromColor, toColor);
            Play();
            break;
        case LoopType::Repeat:
            Play();
            break;
    }
}

void UIAnimation::Stop() {
    isPlaying = false;
    KillTweens();
}

void UIAnimation::KillTweens() {
    Engine::Tweens& tweens = world().tweens();
    // The member is emptied before Kill is called, so a second call finds no id and does nothing.
    if (_run) tweens.Kill(std::exchange(_run, {}));
    if (_delay) tweens.Kill(std::exchange(_delay, {}));
}

void UIAnimation::DestroyAnimation() {
    if (isDestroyed) return;
    // Set first, so Play refuses to start again and a second DestroyAnimation returns at once.
    isDestroyed = true;
    Stop();
    if (canvasGroupAdded && canvasGroup) world().Destroy(*canvasGroup);
    world().Destroy(*this);
}

float UIAnimation::Progress(float t) const {
    // Time past the end counts as the end: with a duration of 2, t = 0.5 gives 0.25 and t = 3
    // gives 1. A zero duration gives 1 instead of dividing by zero.
    const float p = duration > 0 ? std::min(t, duration) / duration : 1.0f;
    switch (style) {
        case Style::Linear:
            return p;
        case Style::EaseIn:
            return Utilities::EaseIn(p);
        case Style::EaseOut:
            return Utilities::EaseOut(p);
        case Style::Custom:
            return animationCurve.Evaluate(p);
    }
    return p;
}

float UIAnimation::CurrentValue() const {
    const Engine::Object& element = object();
    switch (type) {
        case Type::PositionX:
            return rectT ? rectT->anchoredPosition.x : 0;
        case Type::PositionY:
            return rectT ? rectT->anchoredPosition.y : 0;
        case Type::ScaleX:
            return element.localScale.x;
        case Type::ScaleY:
            return element.localScale.y;
        case Type::RotationZ:
            return element.localRotationZ;
        case Type::Width:
            return rectT ? rectT->sizeDelta.x : 0;
        case Type::Height:
            return rectT ? rectT->sizeDelta.y : 0;
        case Type::Alpha:
            return canvasGroup ? canvasGroup->alpha() : 0;
        // A colour is not a single number; Play copies it from the graphic instead of calling
        // this.
        case Type::Color:
            break;
    }
    return 0;
}

void UIAnimation::ApplyAt(float t) {
    const float p = Progress(t);
    // From 100 to 200, a custom curve that returns 1.08 gives 208.
    const float value = fromValue + (toValue - fromValue) * p;  // unclamped: custom curves may overshoot
    Engine::Object& element = object();
    switch (type) {
        case Type::PositionX:
            if (rectT) rectT->anchoredPosition.x = value;
            break;
        case Type::PositionY:
            if (rectT) rectT->anchoredPosition.y = value;
            break;
        case Type::ScaleX:
            element.localScale.x = value;
            break;
        case Type::ScaleY:
            element.localScale.y = value;
            break;
        case Type::RotationZ:
            element.localRotationZ = value;
            break;
        case Type::Width:
            if (rectT) rectT->sizeDelta.x = value;
            break;
        case Type::Height:
            if (rectT) rectT->sizeDelta.y = value;
            break;
        case Type::Color:
            // Colour is clamped, unlike the numeric types, so a curve value of 1.08 gives exactly
            // toColor.
            if (graphic) graphic->color = Engine::Color::Lerp(fromColor, toColor, Engine::Clamp01(p));
            break;
        case Type::Alpha:
            if (canvasGroup)
                canvasGroup->SetAlpha(value);
            else
                Engine::Log::Error("Canvas Group Null: " + element.name());
            break;
    }
}

}  // namespace Korvo
