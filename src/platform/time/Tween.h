// Tweens: timed moves, scales, fades and values with easing, loops and completion callbacks.
// A tween belongs to a target entity; it stops silently when the target is destroyed and can
// be killed by target. Tweens step after tasks, before LateUpdate.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "platform/objects/Handle.h"
#include "platform/objects/Math.h"
#include "platform/time/Easing.h"

namespace Engine {

class FrameClock;
class Object;
class Tweens;

struct TweenId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const TweenId&) const = default;
};

enum class LoopType { Restart, Yoyo };

// Chainable settings of one tween; valid while the tween runs.
class TweenHandle {
  public:
    TweenHandle(Tweens& tweens, TweenId id) : _tweens(&tweens), _id(id) {}
    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetEase(std::function<float(float)> curve);  // custom curve
    TweenHandle& SetUpdate(bool unscaledTime);
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1: endless
    TweenHandle& SetDelay(float seconds);
    TweenHandle& OnComplete(std::function<void()> callback);
    TweenId id() const { return _id; }
    bool IsActive() const;
    void Kill(bool complete = false);

  private:
    Tweens* _tweens;
    TweenId _id;
};

class Tweens {
  public:
    // Receives eased progress; `first` is true on the tween's first step (capture start values).
    using Apply = std::function<void(float eased, bool first)>;

    explicit Tweens(const FrameClock& clock) : _clock(clock) {}

    TweenHandle Move(Object& target, Vec3 to, float duration);       // world position
    TweenHandle MoveLocal(Object& target, Vec3 to, float duration);  // local position
    TweenHandle Scale(Object& target, Vec3 to, float duration);      // local scale
    // Fades anything with alpha() and SetAlpha(float): images, sprites, texts, canvas groups.
    template <class T>
    TweenHandle Fade(T& target, float to, float duration) {
        Ref<T> ref(target);
        return Add(target, duration, [ref, to, from = 0.0f](float e, bool first) mutable {
            if (!ref) return;
            if (first) from = ref->alpha();
            ref->SetAlpha(from + (to - from) * e);
        });
    }
    TweenHandle Value(const Entity& owner, float from, float to, float duration, std::function<void(float)> onUpdate);
    TweenHandle Add(const Entity& target, float duration, Apply apply);

    int Kill(const Entity& target, bool complete = false);  // returns how many were killed
    void Kill(TweenId id, bool complete = false);
    bool IsActive(TweenId id) const;
    int ActiveCount() const;
    int ActiveCount(const Entity& target) const;

    void Tick();  // once a frame, by the World

  private:
    friend class TweenHandle;
    struct Tween {
        TweenId id;
        const Entity* target;
        std::shared_ptr<Lifetime> targetLife;
        float duration;
        float elapsed = 0;
        float delay = 0;
        Ease ease = Ease::Linear;
        std::function<float(float)> curve;
        bool unscaled = false;
        int loops = 1;
        LoopType loopType = LoopType::Restart;
        int loopsDone = 0;
        bool started = false;
        bool killed = false;
        Apply apply;
        std::function<void()> onComplete;
    };
    Tween* FindTween(TweenId id);
    const Tween* FindTween(TweenId id) const;
    float Eased(const Tween& t, float progress) const;
    void Finish(Tween& t);
    bool Step(Tween& t);  // true when the tween has ended

    const FrameClock& _clock;
    std::deque<Tween> _tweens;  // stable references while callbacks add tweens
    std::uint64_t _nextId = 1;
    int _ticking = 0;
};

}  // namespace Engine
