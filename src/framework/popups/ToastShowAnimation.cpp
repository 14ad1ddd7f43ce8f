// Fade and slide tweens for the toast panel.
#include "framework/popups/ToastShowAnimation.h"

#include "platform/objects/Object.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/world/World.h"

namespace Korvo {

// Starts the panel's show or hide tweens and returns at once, first killing those still running.
// Both directions move between the resting place and a point slideDistance below it.
void ToastShowAnimation::SetShow(bool show) {
    _show = show;
    Engine::Object& panel = object();
    Engine::Tweens& tweens = world().tweens();
    auto* group = panel.GetComponent<Engine::CanvasGroup>();
    tweens.Kill(panel);
    if (group) tweens.Kill(*group);
    // The resting place is read only once, because a later call can find the panel part-way
    // through a slide.
    if (!_restKnown) {
        _rest = panel.localPosition;
        _restKnown = true;
    }
    const Engine::Vec3 below{_rest.x, _rest.y - slideDistance, _rest.z};
    if (show) {
        // A show restarts from below, while a hide leaves from wherever the panel is.
        panel.localPosition = below;
        if (group) group->SetAlpha(0);
        tweens.MoveLocal(panel, _rest, showSeconds).SetEase(Engine::Ease::OutCubic);
        if (group) tweens.Fade(*group, 1.0f, showSeconds);
    } else {
        tweens.MoveLocal(panel, below, hideSeconds).SetEase(Engine::Ease::InCubic);
        if (group) tweens.Fade(*group, 0.0f, hideSeconds);
    }
}

}  // namespace Korvo
