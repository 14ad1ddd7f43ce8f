// Popup states and their fade and scale animations.
#include "framework/popups/Popup.h"

#include "framework/animation/UIAnimation.h"
#include "platform/objects/Object.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/world/World.h"

namespace Korvo {

// Moves a popup between its states and starts the animations for each move. Hide may interrupt a
// show, but Show is refused until a hide has finished. The finish handlers hold an Engine::Ref to
// the popup and check both it and the state, so one that fires late changes nothing.
void Popup::Initialize() {
    isInitialized = true;
    object().SetActive(false);
    CG().SetAlpha(0);
    state = State::Hidden;
}

bool Popup::Show(const std::any& inData, PopupClosed closed) {
    callback = std::move(closed);
    if (!isInitialized) Initialize();
    if (state != State::Hidden) return false;
    state = State::Showing;
    object().SetActive(true);
    CG();  // the fade works on this group

    const Engine::Ref<Popup> self(this);
    // On the modal stack until it starts hiding: back cancels it where the popup allows that.
    Engine::ModalStack::BackAction back;
    // When back is not allowed, the popup still goes on the stack, with an empty action.
    if (canAndroidBackClose)
        back = [self] {
            if (self) self->Hide(true);
        };
    world().modals().Open(object(), std::move(back));
    const auto shown = [self](Engine::Object&) {
        if (self && self->state == State::Showing) self->state = State::Shown;
    };
    _showAnimations.clear();
    UIAnimation& fade = UIAnimation::Alpha(object(), 0, 1, animDuration);
    fade.style = UIAnimation::Style::EaseOut;
    fade.startOnFirstFrame = true;
    fade.OnAnimationFinished = nullptr;
    _showAnimations.emplace_back(fade);
    if (animContainer) {
        // The y scale must stay last: back() below picks it to report the end for the whole show,
        // which works because the durations are equal.
        for (UIAnimation* scale : {&UIAnimation::ScaleX(*animContainer, 0, 1, animDuration),
                                   &UIAnimation::ScaleY(*animContainer, 0, 1, animDuration)}) {
            scale->style = UIAnimation::Style::Custom;
            scale->animationCurve = animCurve;
            scale->startOnFirstFrame = true;
            scale->OnAnimationFinished = nullptr;
            _showAnimations.emplace_back(*scale);
        }
        _showAnimations.back()->OnAnimationFinished = shown;  // the y scale
    } else {
        fade.OnAnimationFinished = shown;
    }
    // Playing starts only once the finish handler is in place, so the end of the show cannot be
    // missed.
    for (const auto& animation : _showAnimations) animation->Play();
    OnShowing(inData);
    return true;
}

void Popup::Hide(bool cancelled, const std::any& outData) {
    if (state == State::Hidden || state == State::Hidding) return;
    // The show's fade and the fade-out below drive the same alpha, so a show in progress is
    // stopped first.
    if (state == State::Showing)
        for (const auto& animation : _showAnimations)
            if (animation) animation->DestroyAnimation();
    _showAnimations.clear();
    // Set before the callback runs, so a Hide call from inside it returns at the guard above.
    state = State::Hidding;
    world().modals().Close(object());

    UIAnimation& fade = UIAnimation::Alpha(object(), 1, 0, animDuration);
    fade.style = UIAnimation::Style::EaseOut;
    fade.OnAnimationFinished = [self = Engine::Ref<Popup>(this)](Engine::Object& element) {
        if (!self || self->state != State::Hidding) return;
        self->state = State::Hidden;
        element.SetActive(false);
    };
    fade.Play();
    if (callback) callback(cancelled, outData);
    OnHiding();
}

void Popup::OnShowing(const std::any& /*inData*/) {}

// An override that leaves the object alive lets the fade reach Hidden, after which the same popup
// can be shown again.
void Popup::OnHiding() { world().Destroy(object()); }

}  // namespace Korvo
