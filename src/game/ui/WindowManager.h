// Switches the game's screens behind a full-screen fade that runs on unscaled time.
#pragma once

#include <optional>
#include <vector>

#include "game/ui/WindowName.h"
#include "platform/Component.h"
#include "platform/Handle.h"

namespace Engine {
class Fade;
class Object;
}  // namespace Engine

namespace Game {

// One screen as the scene authors it: its name and its root object.
struct WindowModule {
    WindowName name = WindowName::GW_MENU;
    Engine::Ref<Engine::Object> obj;
};

class WindowManager : public Engine::Component {
  public:
    static constexpr float kFadeSeconds = 0.5f;

    static Engine::Ref<WindowManager> instance;

    std::vector<WindowModule> listWindows;  // authored
    Engine::Ref<Engine::Fade> fadeImg;      // the full-screen fade image
    std::optional<WindowModule> openningWindow;  // none until the first switch

    // Fades to opaque, switches to the named screen, fades back; the switch happens 0.5 s after
    // the call. A name no screen carries fades out and in and leaves the open screen as it was.
    static void OpenWindow(WindowName name);
    // The first authored screen with that name, or nullptr.
    static const WindowModule* GetWindowByName(WindowName name);

    void Awake() override;

  private:
    void SwitchTo(WindowName name);
};

}  // namespace Game
