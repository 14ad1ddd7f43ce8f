// The keyboard focus off the board: arrows move a ring between the buttons of the top layer (the top of
// the modal stack, else the shown screen), Enter and Space press the one it is on. On the play screen
// with nothing over it the arrows belong to the board's cursor, and no ring shows.
#pragma once

#include <optional>
#include <vector>

#include "platform/input/Key.h"
#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"
#include "platform/objects/Math.h"

namespace Engine {
class Button;
class Object;
class World;
}  // namespace Engine

namespace Game {

class WindowManager;

// What the player sees on top and may press: the top cover of the modal stack, else the screen
// `windows` shows (none in a scene without screens); nullptr before the first screen. The one place the
// focus asks which layer is on top.
const Engine::Object* TopLayer(Engine::World& world, const WindowManager* windows);

// On an object that stays active through the whole game scene; owns the ring's canvas.
class KeyboardFocus : public Engine::Component {
  public:
    static constexpr int kRingSortingOrder = 3000;  // over every screen, dialog and ad

    Engine::Ref<Engine::Object> boardScreen;  // where the arrows move the board's cursor instead
    Engine::Ref<WindowManager> windows;       // the scene's screens; none: only the modal stack's covers

    void Awake() override;
    void Update() override;
    void LateUpdate() override;

    // The button the focus is on, or nullptr.
    Engine::Button* focused() const { return _focused.get(); }

  private:
    // Refills _buttons with the buttons of `layer` a touch could reach now, in the order they were made.
    void CollectButtons(const Engine::Object& layer);
    void Take(Engine::KeyPress press);
    void PlaceRing();

    const Engine::Object* _layer = nullptr;  // compared only: the layer the focus was last on
    Engine::Ref<Engine::Button> _focused;
    Engine::Ref<Engine::Object> _ring;
    bool _keyboardUsed = false;  // the ring shows once the player has used a key
    // Reused across frames: the walk over the scene runs only on a key, a new layer or a lost focus.
    std::vector<Engine::Button*> _buttons;
    std::vector<Engine::Rect> _rects;
};

}  // namespace Game
