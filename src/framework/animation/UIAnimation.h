// Tweens one property of a UI element (position, scale, rotation, size, colour or alpha), with a style,
// a start delay and a loop mode; driven frame by frame by one engine tween per run.
//
// A run: Play() finds the part the type needs (RectTransform, Graphic or CanvasGroup, adding a
// CanvasGroup that lets touches through when missing), optionally reads the current value as the start
// and applies it at once, waits startDelay, then steps elapsedTime by the frame time until it reaches
// duration. At the end: None destroys the animation when destroyOnFinish and then calls
// OnAnimationFinished(element); Reverse swaps the ends and plays again; Repeat plays again.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/animation/AnimationCurve.h"
#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"
#include "platform/objects/Math.h"
#include "platform/time/Tween.h"

namespace Engine {
class CanvasGroup;
class Graphic;
class Object;
class RectTransform;
}  // namespace Engine

namespace Korvo {

class UIAnimation : public Engine::Component {
  public:
    enum class Type { PositionX, PositionY, ScaleX, ScaleY, RotationZ, Width, Height, Color, Alpha };
    enum class LoopType { None, Repeat, Reverse };
    enum class Style { Linear, EaseIn, EaseOut, Custom };

    std::string id;  // a label for the group operations
    Type type = Type::PositionX;
    LoopType loopType = LoopType::None;
    Style style = Style::Linear;
    float duration = 1;    // seconds
    float startDelay = 0;  // seconds, before every run
    bool startOnFirstFrame = false;
    bool useCurrentFrom = false;
    bool playOnStart = false;
    AnimationCurve animationCurve;  // for Style::Custom
    float elapsedTime = 0;
    float fromValue = 0;
    float toValue = 0;
    Engine::Color fromColor = Engine::Color::White();
    Engine::Color toColor = Engine::Color::White();
    bool isPlaying = false;
    bool destroyOnFinish = false;
    bool isDestroyed = false;
    Engine::Ref<Engine::RectTransform> rectT;
    Engine::Ref<Engine::Graphic> graphic;
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    bool canvasGroupAdded = false;
    std::function<void(Engine::Object& element)> OnAnimationFinished;

    bool IsPlaying() const { return isPlaying; }

    void Play();
    void Stop();
    // Marks the animation destroyed and removes it, with the canvas group it added.
    void DestroyAnimation();

    // The eased progress for time t (0..1 over the duration) and the value it gives.
    float Progress(float t) const;
    void ApplyAt(float t);

    void Start() override;
    void OnDestroy() override;

    // Factories: reuse the first live animation of the type on the element's object or add one; set the
    // duration, destroyOnFinish and the values; do not play. Without `from` they start from the current value.
    static UIAnimation& PositionX(Engine::RectTransform& target, float to, float duration);
    static UIAnimation& PositionX(Engine::RectTransform& target, float from, float to, float duration);
    static UIAnimation& PositionY(Engine::RectTransform& target, float to, float duration);
    static UIAnimation& PositionY(Engine::RectTransform& target, float from, float to, float duration);
    static UIAnimation& ScaleX(Engine::RectTransform& target, float to, float duration);
    static UIAnimation& ScaleX(Engine::RectTransform& target, float from, float to, float duration);
    static UIAnimation& ScaleY(Engine::RectTransform& target, float to, float duration);
    static UIAnimation& ScaleY(Engine::RectTransform& target, float from, float to, float duration);
    static UIAnimation& RotationZ(Engine::RectTransform& target, float to, float duration);
    static UIAnimation& RotationZ(Engine::RectTransform& target, float from, float to, float duration);
    static UIAnimation& Width(Engine::RectTransform& target, float to, float duration);
    static UIAnimation& Width(Engine::RectTransform& target, float from, float to, float duration);
    static UIAnimation& Height(Engine::RectTransform& target, float to, float duration);
    static UIAnimation& Height(Engine::RectTransform& target, float from, float to, float duration);
    static UIAnimation& Alpha(Engine::Object& target, float to, float duration);
    static UIAnimation& Alpha(Engine::Object& target, float from, float to, float duration);
    static UIAnimation& Color(Engine::Graphic& target, Engine::Color to, float duration);
    static UIAnimation& Color(Engine::Graphic& target, Engine::Color from, Engine::Color to, float duration);

    // Group operations over the animations on one object.
    static void PlayAllById(const Engine::Object& object, std::string_view id);
    static void StopAllById(const Engine::Object& object, std::string_view id);
    static UIAnimation* GetAnimation(const Engine::Object& object, Type type);
    static std::vector<UIAnimation*> GetAnimationsById(const Engine::Object& object, std::string_view id);
    static void DestroyAllAnimations(const Engine::Object& object);

    static std::string_view TypeName(Type type);

  private:
    bool Prepare();  // finds the needed part; false (logged) when it is missing
    float CurrentValue() const;
    void BeginRun();
    void Finished();
    void KillTweens();
    static UIAnimation& Reuse(Engine::Object& object, Type type);

    Engine::TweenId _run;
    Engine::TweenId _delay;
};

}  // namespace Korvo
