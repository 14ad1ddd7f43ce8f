// UI animation factories (one pair per animated property) and the group operations on an object.
#include "framework/animation/UIAnimation.h"

#include "platform/objects/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace Korvo {
namespace {

// Each factory gets an animation from Reuse, binds the target where its type needs one, and sets
// the end values and the duration, with Configure as the last step. No factory starts a run, so
// the caller can still adjust the returned animation before calling Play() on it. The group
// operations and the lookup behind Reuse walk the object's components through ForEachAnimation,
// which passes over animations that are dead or marked destroyed. Group operations that act on
// animations gather pointers first and act afterwards, because playing can add a component and
// destroying removes one.
template <class F>
void ForEachAnimation(const Engine::Object& object, F&& visit) {
    for (const auto& component : object.components())
        if (auto* animation = dynamic_cast<UIAnimation*>(component.get()))
            if (animation->IsAlive() && !animation->isDestroyed) visit(*animation);
}

UIAnimation& Configure(UIAnimation& animation, float duration) {
    animation.duration = duration;
    // Set on reuse as well, so a caller that wants to keep the animation after its run must clear
    // this after the factory call.
    animation.destroyOnFinish = true;
    return animation;
}

// The to-only form starts from whatever the element shows when the animation plays.
UIAnimation& FromCurrent(UIAnimation& animation, float to, float duration) {
    animation.useCurrentFrom = true;
    animation.toValue = to;
    return Configure(animation, duration);
}

UIAnimation& Between(UIAnimation& animation, float from, float to, float duration) {
    // A reused animation may still carry the flag from a to-only call, and Play() would then
    // replace the given start with the current value.
    animation.useCurrentFrom = false;
    animation.fromValue = from;
    animation.toValue = to;
    return Configure(animation, duration);
}

UIAnimation& OnRect(UIAnimation& animation, Engine::RectTransform& target) {
    animation.rectT = target;
    return animation;
}

}  // namespace

UIAnimation& UIAnimation::Reuse(Engine::Object& object, Type type) {
    // Sharing one animation per type keeps two tweens from driving the same property. Fields the
    // factories don't write, such as loopType, style, startDelay and id, keep their values from
    // the earlier use.
    if (UIAnimation* found = GetAnimation(object, type)) return *found;
    UIAnimation& added = object.AddComponent<UIAnimation>();
    // A new component starts as PositionX; without this line a later lookup of the wanted type
    // would miss it and add another.
    added.type = type;
    return added;
}

// NAME is both the method and the Type enumerator, so the two must be spelled alike: Width defines
// both Width overloads, and each looks for Type::Width.
#define KORVO_RECT_FACTORIES(NAME)                                                                        \
    UIAnimation& UIAnimation::NAME(Engine::RectTransform& target, float to, float duration) {             \
        return FromCurrent(OnRect(Reuse(target.object(), Type::NAME), target), to, duration);             \
    }                                                                                                     \
    UIAnimation& UIAnimation::NAME(Engine::RectTransform& target, float from, float to, float duration) { \
        return Between(OnRect(Reuse(target.object(), Type::NAME), target), from, to, duration);           \
    }

KORVO_RECT_FACTORIES(PositionX)
KORVO_RECT_FACTORIES(PositionY)
KORVO_RECT_FACTORIES(ScaleX)
KORVO_RECT_FACTORIES(ScaleY)
KORVO_RECT_FACTORIES(RotationZ)
KORVO_RECT_FACTORIES(Width)
KORVO_RECT_FACTORIES(Height)
#undef KORVO_RECT_FACTORIES

UIAnimation& UIAnimation::Alpha(Engine::Object& target, float to, float duration) {
    // No part is bound here, since Play() finds the canvas group or adds one.
    return FromCurrent(Reuse(target, Type::Alpha), to, duration);
}

UIAnimation& UIAnimation::Alpha(Engine::Object& target, float from, float to, float duration) {
    return Between(Reuse(target, Type::Alpha), from, to, duration);
}

UIAnimation& UIAnimation::Color(Engine::Graphic& target, Engine::Color to, float duration) {
    UIAnimation& animation = Reuse(target.object(), Type::Color);
    animation.graphic = target;
    // Colours have their own pair of end fields, so the float helpers can't be used and the flag
    // is set by hand.
    animation.useCurrentFrom = true;
    animation.toColor = to;
    return Configure(animation, duration);
}

UIAnimation& UIAnimation::Color(Engine::Graphic& target, Engine::Color from, Engine::Color to, float duration) {
    UIAnimation& animation = Reuse(target.object(), Type::Color);
    animation.graphic = target;
    animation.useCurrentFrom = false;
    animation.fromColor = from;
    animation.toColor = to;
    return Configure(animation, duration);
}

void UIAnimation::PlayAllById(const Engine::Object& object, std::string_view id) {
    for (UIAnimation* animation : GetAnimationsById(object, id)) animation->Play();
}

void UIAnimation::StopAllById(const Engine::Object& object, std::string_view id) {
    for (UIAnimation* animation : GetAnimationsById(object, id)) animation->Stop();
}

UIAnimation* UIAnimation::GetAnimation(const Engine::Object& object, Type type) {
    UIAnimation* found = nullptr;
    ForEachAnimation(object, [&](UIAnimation& a) {
        // The walk doesn't stop at a match, so the test on found keeps the first one in component
        // order.
        if (!found && a.type == type) found = &a;
    });
    return found;
}

std::vector<UIAnimation*> UIAnimation::GetAnimationsById(const Engine::Object& object, std::string_view id) {
    std::vector<UIAnimation*> found;
    ForEachAnimation(object, [&](UIAnimation& a) {
        if (a.id == id) found.push_back(&a);
    });
    return found;
}

void UIAnimation::DestroyAllAnimations(const Engine::Object& object) {
    std::vector<UIAnimation*> all;
    ForEachAnimation(object, [&](UIAnimation& a) { all.push_back(&a); });
    // Destroying inside the walk would change the component list while it is being iterated.
    for (UIAnimation* animation : all) animation->DestroyAnimation();
}

}  // namespace Korvo
