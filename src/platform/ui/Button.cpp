// Button tint and click delivery.
#include "platform/ui/Button.h"

#include "platform/objects/Object.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace Engine {

// Click checks that the button may act and then runs the ClickEvent's listeners, while the tint is
// worked out anew from the current state on each ApplyTint. Copying takes two stages: the
// constructor records where the target graphic lies relative to the original's object, and Awake
// looks that path up under the copy's own object.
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

Button::Button(const Button& other)
    : Cloneable(other),
      interactable(other.interactable),
      onClick(other.onClick),
      colors(other.colors),
      targetGraphic(other.targetGraphic) {
    const Graphic* g = other.targetGraphic.get();
    if (!g || !other.IsAlive()) return;
    const Object& from = other.object();
    if (&g->object() != &from && !g->object().IsChildOf(from)) return;
    // Builds the path from the target upwards: a Label inside a Panel under the button gives
    // "Panel/Label".
    for (const Object* o = &g->object(); o != &from; o = o->parent())
        _targetPath = _targetPath.empty() ? o->name() : o->name() + "/" + _targetPath;
    targetGraphic.Reset();
    _targetCopied = true;
}

void Button::Awake() {
    if (_targetCopied) {
        _targetCopied = false;
        const Object* holder = _targetPath.empty() ? &object() : object().FindChild(_targetPath);
        if (holder) targetGraphic = holder->GetComponent<Graphic>();
    }
    if (!targetGraphic) targetGraphic = object().GetComponent<Graphic>();
}

void Button::OnDisable() {
    // A button disabled while held must not come back still pressed.
    _pressed = false;
    ApplyTint();
}

void Button::ApplyTint() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    // Disabled wins over pressed.
    g->SetTint(!IsInteractable() ? colors.disabled : _pressed ? colors.pressed : colors.normal);
}

}  // namespace Engine
