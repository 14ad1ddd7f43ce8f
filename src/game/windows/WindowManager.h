// Switches the game's screens behind a full-screen fade that runs on unscaled time, and takes the back
// key: what covers the screens (the world's modal stack: popups, dialogs, full-screen ads) first, then
// the open screen's own back action.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "framework/core/SingletonComponent.h"
#include "game/windows/WindowName.h"
#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"
#include "platform/objects/Object.h"
#include "platform/ui/Image.h"

namespace Game {

struct WindowModule {
    WindowName name = WindowName::GW_MENU;
    Engine::Ref<Engine::Object> obj;  // the screen's root object
    std::function<void()> back;       // what back does on the screen when nothing covers it; may be empty
};

class WindowManager : public Korvo::SingletonComponent<WindowManager> {
  public:
    static constexpr float kFadeSeconds = 0.5f;

    std::vector<WindowModule> listWindows;       // authored
    Engine::Ref<Engine::Image> fadeImg;          // full-screen; switched off while fully transparent
    std::optional<WindowModule> openningWindow;  // none until the first switch

    // Fades to opaque, switches to the named screen, fades back; the switch happens 0.5 s after the
    // call. A name no screen carries fades out and in and leaves the open screen as it was. Each call
    // runs its own fade, so a second call during a fade makes its own switch later. Nothing without
    // a live manager.
    static void OpenWindow(WindowName name);
    // The first entry with that name, or nullptr.
    static const WindowModule* GetWindowByName(WindowName name);

    // Back or Escape: closes the top of the modal stack (or does nothing where that cover cannot be
    // closed by back); with nothing on it, runs the shown screen's back action. Nothing without a live
    // manager.
    static void Back();
    // Sets what back does on the named screen when nothing covers it.
    void SetBackAction(WindowName name, std::function<void()> action);

    void Awake() override;

  private:
    void SwitchTo(WindowName name);
    void FadeTo(float alpha, bool switchAfter, WindowName name);

    int _fadesRunning = 0;
};

}  // namespace Game
