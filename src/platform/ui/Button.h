// UI button: runs its click actions when tapped (press and release on it) while interactable.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"
#include "platform/objects/Math.h"

namespace Engine {

class Graphic;

// Actions run in the order added. Listeners may add or remove listeners while running; changes
// take effect from the next Invoke.
class ClickEvent {
  public:
    void AddListener(std::function<void()> action) { _actions.push_back(std::move(action)); }
    void RemoveAllListeners() { _actions.clear(); }
    int listenerCount() const { return static_cast<int>(_actions.size()); }
    void Invoke() const;

  private:
    std::vector<std::function<void()>> _actions;
};

struct ButtonColors {
    Color normal = Color::White();
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

// The tint of `colors` goes to targetGraphic (by default the Image or Text on the button's object)
// each frame: disabled when not IsInteractable(), pressed while held, normal otherwise.
// A copy (World::Clone) targets the copy's graphic where the original's target lay on or under the
// original's object; a target elsewhere is shared.
class Button : public Cloneable<Button> {
  public:
    Button() = default;
    Button(const Button& other);

    bool interactable = true;
    ClickEvent onClick;
    ButtonColors colors;
    Ref<Graphic> targetGraphic;

    // interactable, and every enclosing CanvasGroup interactable.
    bool IsInteractable() const;
    bool isPressed() const { return _pressed; }

    // A tap as the EventSystem delivers it: runs onClick when active, enabled and IsInteractable().
    void Click();

    // For the EventSystem.
    void SetPressed(bool pressed);

    void Awake() override;
    void OnEnable() override { ApplyTint(); }
    void OnDisable() override;
    void Update() override { ApplyTint(); }

  private:
    void ApplyTint();
    bool _pressed = false;
    bool _targetCopied = false;  // resolve _targetPath on the copy's object in Awake
    std::string _targetPath;     // "" for the object itself, else a child path
};

}  // namespace Engine
