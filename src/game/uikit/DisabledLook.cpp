// Disabled buttons fade whole.
#include "game/uikit/DisabledLook.h"

#include "platform/objects/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"

namespace Game::Ui {

// Sets the group's alpha from the button's state on waking and on every update, so changes need no
// notification; without both components it does nothing.
void DisabledLook::Apply() {
    const Engine::Button* button = object().GetComponent<Engine::Button>();
    Engine::CanvasGroup* group = object().GetComponent<Engine::CanvasGroup>();
    if (!button || !group) return;
    group->SetAlpha(button->IsInteractable() ? 1.0f : kDisabledAlpha);
}

}  // namespace Game::Ui
