// Routes the pointer to UI buttons; the scene places one (a component, it works in its Update).
//
// A press goes to the topmost touch target under the pointer: canvases in sorting order, elements
// in hierarchy order (later siblings and children on top), skipping inactive or disabled graphics,
// raycastTarget false, and groups with blocksRaycasts false. The pressed button is the nearest
// Button on the hit element or its ancestors. A click fires on release when the release point hits
// the same button and it is still interactable; a release elsewhere (or a cancel) clicks nothing.
// When a world holds several, only the first enabled one (by enabling order) routes the pointer,
// so a tap never clicks twice.
#pragma once

#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"
#include "platform/objects/Math.h"

namespace Engine {

class Button;
class Graphic;
class World;

class EventSystem : public Component {
  public:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    // The event system that routes the pointer in this world, or nullptr.
    static EventSystem* current(World& world);

    // The topmost touch target at a logical screen point, or nullptr. Allocation-free.
    static Graphic* RaycastUI(World& world, Vec2 screenPoint);
    // Whether the pointer is over a UI touch target, so game code can ignore board touches under buttons.
    static bool IsPointerOverUI(World& world);

    Button* pressedButton() const { return _pressed.get(); }
    // The press in progress is dropped, so its release clicks nothing (a swipe that began on a button).
    void CancelPress();

  private:
    Ref<Button> _pressed;
};

}  // namespace Engine
