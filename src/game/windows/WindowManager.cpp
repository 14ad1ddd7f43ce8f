// Screen switching: fade to opaque, swap the visible screen, fade back to transparent.
#include "game/windows/WindowManager.h"

#include <utility>

#include "platform/world/World.h"

namespace Game {

void WindowManager::Awake() { SetInstance(); }

void WindowManager::OpenWindow(WindowName name) {
    if (WindowManager* manager = instance.get()) manager->FadeTo(1.0f, true, name);
}

const WindowModule* WindowManager::GetWindowByName(WindowName name) {
    if (!instance) return nullptr;
    for (const WindowModule& window : instance->listWindows)
        if (window.name == name) return &window;
    return nullptr;
}

void WindowManager::Back() {
    WindowManager* manager = instance.get();
    if (!manager || manager->world().modals().Back()) return;
    const std::optional<WindowModule>& shown = manager->openningWindow;
    if (!shown || !shown->obj || !shown->obj->activeInHierarchy()) return;
    // The entry in the list, which carries the action set after the screen opened.
    if (const WindowModule* window = GetWindowByName(shown->name); window && window->back) window->back();
}

void WindowManager::SetBackAction(WindowName name, std::function<void()> action) {
    for (WindowModule& window : listWindows) {
        if (window.name != name) continue;
        window.back = std::move(action);
        return;
    }
}

void WindowManager::SwitchTo(WindowName name) {
    if (const WindowModule* window = GetWindowByName(name)) {
        if (openningWindow && openningWindow->obj) openningWindow->obj->SetActive(false);
        if (window->obj) window->obj->SetActive(true);
        openningWindow = *window;
    }
    FadeTo(0.0f, false, name);
}

// An image stays a touch target at any alpha, so the fade is switched on while any fade runs and
// off once the last one has left it transparent; the screens below then take touches again.
void WindowManager::FadeTo(float alpha, bool switchAfter, WindowName name) {
    Engine::Image* fade = fadeImg.get();
    if (!fade) {
        if (switchAfter) SwitchTo(name);
        return;
    }
    fade->SetEnabled(true);
    ++_fadesRunning;
    Engine::Ref<WindowManager> self(this);
    world().tweens().Fade(*fade, alpha, kFadeSeconds).SetUpdate(true).OnComplete([self, switchAfter, name] {
        if (!self) return;
        --self->_fadesRunning;
        if (switchAfter) {
            self->SwitchTo(name);
        } else if (self->_fadesRunning == 0 && self->fadeImg && self->fadeImg->alpha() <= 0.0f) {
            self->fadeImg->SetEnabled(false);
        }
    });
}

}  // namespace Game
