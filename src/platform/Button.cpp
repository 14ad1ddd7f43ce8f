// Button tint and click delivery.
#include "platform/Button.h"

#include "platform/CanvasGroup.h"
#include "platform/Graphic.h"
#include "platform/Object.h"

namespace Engine {

void ClickEvent::Invoke() const {
    if (_actions.empty()) return;
    // A copy, so listeners may change the list while it runs.
    const std::vector<std::function<void()>> actions = _actions;
    for (const auto& action : actions)
        if (action) action();
}

bool Button::IsInteractable() const { return interactable && CanvasGroup::Interactable(object()); }

void Button::Click() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::SetPressed(bool pressed) {
    _pressed = pressed;
    ApplyTint();
}

void Button::Awake() {
    // A copied button may still point at the original's graphic; it should tint its own.
    if (Graphic* g = targetGraphic.get(); g && &g->object() != &object()) {
        if (!g->object().IsChildOf(object())) return;
        targetGraphic.Reset();
    }
    if (!targetGraphic) targetGraphic = object().GetComponent<Graphic>();
}

void Button::OnDisable() {
    _pressed = false;
    ApplyTint();
}

void Button::ApplyTint() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    g->SetTint(!IsInteractable() ? colors.disabled : _pressed ? colors.pressed : colors.normal);
}

}  // namespace Engine
