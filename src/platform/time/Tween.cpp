// Tween stepping: delay, easing, loops, completion, and removal of tweens whose target is gone.
#include "platform/time/Tween.h"

#include <algorithm>
#include <vector>

#include "platform/objects/Guarded.h"
#include "platform/objects/Object.h"
#include "platform/time/Time.h"

namespace Engine {

// A handle holds just an id and looks its tween up on each call, so settings for a tween that has
// been removed do nothing. Each tween carries an apply function that receives eased progress. Tick
// advances the tweens through Step and passes ended ones to Finish, which marks them killed and
// runs the completion callback. Killed tweens stay in the deque until the outermost Tick erases
// them, so indices and references hold while callbacks run.
TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto* t = _tweens->FindTween(_id)) t->ease = ease;
    return *this;
}
TweenHandle& TweenHandle::SetEase(std::function<float(float)> curve) {
    if (auto* t = _tweens->FindTween(_id)) t->curve = std::move(curve);
    return *this;
}
TweenHandle& TweenHandle::SetUpdate(bool unscaledTime) {
    if (auto* t = _tweens->FindTween(_id)) t->unscaled = unscaledTime;
    return *this;
}
TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (auto* t = _tweens->FindTween(_id)) {
        t->loops = loops;
        t->loopType = type;
    }
    return *this;
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (auto* t = _tweens->FindTween(_id)) t->delay = seconds;
    return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (auto* t = _tweens->FindTween(_id)) t->onComplete = std::move(callback);
    return *this;
}
bool TweenHandle::IsActive() const { return _tweens->IsActive(_id); }
void TweenHandle::Kill(bool complete) { _tweens->Kill(_id, complete); }

TweenHandle Tweens::Move(Object& target, Vec3 to, float duration) {
    Ref<Object> ref(target);
    return Add(target, duration, [ref, to, from = Vec3{}](float e, bool first) mutable {
        if (!ref) return;
        // Read on the first step, not at creation, so an object moved during the delay starts from
        // where it is by then. The lambda is mutable to keep this value between steps.
        if (first) from = ref->position();
        ref->SetPosition(Vec3::Lerp(from, to, e));
    });
}

TweenHandle Tweens::MoveLocal(Object& target, Vec3 to, float duration) {
    Ref<Object> ref(target);
    return Add(target, duration, [ref, to, from = Vec3{}](float e, bool first) mutable {
        if (!ref) return;
        if (first) from = ref->localPosition;
        ref->localPosition = Vec3::Lerp(from, to, e);
    });
}

TweenHandle Tweens::Scale(Object& target, Vec3 to, float duration) {
    Ref<Object> ref(target);
    return Add(target, duration, [ref, to, from = Vec3{}](float e, bool first) mutable {
        if (!ref) return;
        if (first) from = ref->localScale;
        ref->localScale = Vec3::Lerp(from, to, e);
    });
}

TweenHandle Tweens::Value(const Entity& owner, float from, float to, float duration,
                          std::function<void(float)> onUpdate) {
    // The start is given, so the first flag is unused. From 10 to 20, e = 0.25 yields 12.5, and an
    // overshooting e = 1.1 yields 21.
    return Add(owner, duration,
               [from, to, onUpdate = std::move(onUpdate)](float e, bool) { onUpdate(from + (to - from) * e); });
}

TweenHandle Tweens::Add(const Entity& target, float duration, Apply apply) {
    Tween t;
    t.id = TweenId{_nextId++};
    t.target = &target;
    t.targetLife = target.lifetime();
    // A negative duration counts as 0, which Step treats as a loop completed in a single step.
    t.duration = std::max(0.0f, duration);
    t.apply = std::move(apply);
    _tweens.push_back(std::move(t));
    return TweenHandle(*this, _tweens.back().id);
}

int Tweens::Kill(const Entity& target, bool complete) {
    // Ids are collected first because completing a tween runs callbacks that may add tweens, and
    // that invalidates deque iterators.
    std::vector<TweenId> ids;
    for (const auto& t : _tweens)
        if (!t.killed && t.target == &target) ids.push_back(t.id);
    for (TweenId id : ids) Kill(id, complete);
    return static_cast<int>(ids.size());
}

void Tweens::Kill(TweenId id, bool complete) {
    Tween* t = FindTween(id);
    if (!t || t->killed) return;
    if (!complete) {
        t->killed = true;
        return;
    }
    if (t->targetLife->alive) {
        // Picks where the tween would have come to rest: a Yoyo of 2 loops ends back at its start
        // (0), one of 3 loops at its target (1). Endless tweens go to the target.
        const float end = t->loopType == LoopType::Yoyo && t->loops > 0 && t->loops % 2 == 0 ? 0.0f : 1.0f;
        // A tween killed before its first step passes first = true, so apply still captures its
        // start value.
        t->apply(Eased(*t, end), !t->started);
    }
    Finish(*t);
}

bool Tweens::IsActive(TweenId id) const {
    const Tween* t = FindTween(id);
    return t && !t->killed && t->targetLife->alive;
}

int Tweens::ActiveCount() const {
    return static_cast<int>(
        std::count_if(_tweens.begin(), _tweens.end(), [](const Tween& t) { return !t.killed && t.targetLife->alive; }));
}

int Tweens::ActiveCount(const Entity& target) const {
    return static_cast<int>(std::count_if(_tweens.begin(), _tweens.end(), [&](const Tween& t) {
        return !t.killed && t.target == &target && t.targetLife->alive;
    }));
}

Tweens::Tween* Tweens::FindTween(TweenId id) {
    for (auto& t : _tweens)
        if (t.id == id) return &t;
    return nullptr;
}

const Tweens::Tween* Tweens::FindTween(TweenId id) const {
    for (const auto& t : _tweens)
        if (t.id == id) return &t;
    return nullptr;
}

float Tweens::Eased(const Tween& t, float progress) const {
    // A custom curve takes precedence over the ease setting.
    return t.curve ? t.curve(progress) : Evaluate(t.ease, progress);
}

void Tweens::Finish(Tween& t) {
    // Marked before the callback runs, so a Kill from inside it finds this tween already killed
    // and cannot complete it twice.
    t.killed = true;
    auto callback = std::move(t.onComplete);  // held here: the callback may replace t.onComplete while it runs
    if (callback && t.targetLife->alive) Guarded("tween completion", nullptr, callback);
}

bool Tweens::Step(Tween& t) {
    const float dt = t.unscaled ? _clock.unscaledDeltaTime() : _clock.deltaTime();
    if (t.delay > 0) {
        t.delay -= dt;
        if (t.delay > 0) return false;
    }
    t.elapsed += dt;
    bool ended = false;
    float progress = t.duration > 0 ? t.elapsed / t.duration : 1.0f;
    // One long frame may cover several loops. With duration 1, elapsed 2.25 and endless loops,
    // this counts two loops and leaves elapsed and progress at 0.25. Negative loops never satisfy
    // the end test.
    while (progress >= 1.0f) {
        ++t.loopsDone;
        if (t.loops >= 0 && t.loopsDone >= t.loops) {
            ended = true;
            progress = 1.0f;
            break;
        }
        t.elapsed -= t.duration > 0 ? t.duration : t.elapsed;
        progress = t.duration > 0 ? t.elapsed / t.duration : 0.0f;
        // Without a duration, progress cannot be used up, so one loop is counted per step; an
        // endless tween would otherwise spin here.
        if (t.duration <= 0) break;
    }
    // Odd Yoyo passes run backwards: after one finished loop, progress 0.25 is applied as 0.75. A
    // Yoyo that ends on an even count is put exactly at 0 below.
    const bool reversed = t.loopType == LoopType::Yoyo && t.loopsDone % 2 == 1 && !ended;
    const bool endReversed = t.loopType == LoopType::Yoyo && ended && t.loopsDone % 2 == 0;
    float p = reversed ? 1.0f - progress : progress;
    if (endReversed) p = 0.0f;
    const bool first = !t.started;
    t.started = true;
    t.apply(Eased(t, p), first);
    return ended;
}

void Tweens::Tick() {
    ++_ticking;
    // Tweens added by callbacks during this pass get their first step in the next Tick.
    const size_t count = _tweens.size();
    for (size_t i = 0; i < count; ++i) {
        if (_tweens[i].killed) continue;
        if (!_tweens[i].targetLife->alive) {
            // A dead target ends the tween without going through Finish, so no completion callback
            // runs.
            _tweens[i].killed = true;
            continue;
        }
        bool ended = false;
        Guarded("tween", nullptr, [&] { ended = Step(_tweens[i]); });
        if (ended) Finish(_tweens[i]);
    }
    --_ticking;
    if (_ticking == 0) std::erase_if(_tweens, [](const Tween& t) { return t.killed; });
}

}  // namespace Engine
