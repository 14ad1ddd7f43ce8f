// What the game's popups are made of: a dim backdrop with a panel, wide buttons on it, localized
// captions, and actions that reach their component only while it lives.
#pragma once

#include <functional>

#include "framework/services/LocalizedText.h"
#include "platform/objects/Handle.h"
#include "platform/objects/Math.h"
#include "platform/objects/Object.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Text.h"

namespace Engine {
class Button;
}

namespace Game::Ui {

inline constexpr Engine::Vec2 kCentre{0.5f, 0.5f};

// A method of a component, run through a weak reference so a destroyed screen ignores late taps.
template <class T>
std::function<void()> Call(T& component, void (T::*method)()) {
    return [ref = Engine::Ref<T>(component), method] {
        if (T* target = ref.get()) (target->*method)();
    };
}

// Gives a label, or the caption of a button, a key of the localization file (assets/Localization.json).
template <class T>
T& Localized(T& element, const char* key) {
    if (auto* label = element.object().template GetComponentInChildren<Engine::Text>(true))
        label->object().template AddComponent<Korvo::LocalizedText>(key);
    return element;
}

// A wide button on a popup's panel, `y` canvas pixels above its centre.
Engine::Button& AddPanelButton(Engine::Object& panel, const char* name, const char* icon, const char* label, float y,
                               std::function<void()> action);

// A stretched popup over `canvas` with a centred panel; its backdrop takes touches, so nothing under
// it can be tapped.
Engine::Object& AddPopupFrame(Engine::Object& canvas, const char* name, Engine::Vec2 panelSize);

// A popup frame carrying the popup's component T; while shown it sits on the modal stack, where back
// runs `onBack` of T.
template <class T>
T& AddPopup(Engine::Object& canvas, const char* name, Engine::Vec2 panelSize, void (T::*onBack)()) {
    Engine::Object& popup = AddPopupFrame(canvas, name, panelSize);
    // Before T: the popup is on the stack before T's OnEnable opens anything over it (an interstitial).
    Engine::Modal& modal = popup.template AddComponent<Engine::Modal>();
    T& component = popup.template AddComponent<T>();
    modal.onBack = Call(component, onBack);
    return component;
}

}  // namespace Game::Ui
