// Base of popups that fade and scale in and out: Shown, Hidden, Showing and Hidding, with a close callback.
// While shown it sits on the modal stack; back hides it (cancelled) where canAndroidBackClose allows.
//
//   Initialize()  deactivates the object, alpha 0, Hidden (Show() does it first when nobody did).
//   Show()        only from Hidden: Showing, the object active, alpha 0 -> 1 (EaseOut) and the container's
//                 scale 0 -> 1 (animCurve) over animDuration from the first frame; Shown when the y scale
//                 (or, without a container, the fade) ends. OnShowing(inData) runs at once.
//   Hide()        ignored when Hidden or Hidding; stops a show in progress; Hidding, alpha 1 -> 0, then
//                 Hidden and inactive. callback(cancelled, outData) and OnHiding() run at once; the base
//                 OnHiding() destroys the popup's object.
#pragma once

#include <any>
#include <functional>
#include <vector>

#include "framework/animation/AnimationCurve.h"
#include "framework/animation/UIComponent.h"
#include "platform/objects/Handle.h"

namespace Engine {
class RectTransform;
}

namespace Korvo {

class UIAnimation;

class Popup : public UIComponent {
  public:
    enum class State { Shown, Hidden, Showing, Hidding };
    using PopupClosed = std::function<void(bool cancelled, const std::any& outData)>;

    bool canAndroidBackClose = true;
    float animDuration = 0.3f;
    AnimationCurve animCurve = AnimationCurve::Overshoot();
    Engine::Ref<Engine::RectTransform> animContainer;
    bool isInitialized = false;
    State state = State::Hidden;
    PopupClosed callback;

    bool CanAndroidBackClose() const { return canAndroidBackClose; }

    virtual void Initialize();
    bool Show() { return Show({}, {}); }
    bool Show(const std::any& inData, PopupClosed closed);
    void Hide(bool cancelled) { Hide(cancelled, {}); }
    void Hide(bool cancelled, const std::any& outData);

  protected:
    virtual void OnShowing(const std::any& inData);
    virtual void OnHiding();

  private:
    std::vector<Engine::Ref<UIAnimation>> _showAnimations;
};

}  // namespace Korvo
