// Quit popup actions.
#include "game/ui/PopupQuit.h"

#include "game/ui/UiSound.h"
#include "platform/app/Application.h"
#include "platform/objects/Object.h"

namespace Game {

void PopupQuit::Yes() {
    PlayEnterSound();
    Engine::Application::Current().Quit(0);
}

void PopupQuit::No() {
    PlayEnterSound();
    object().SetActive(false);
}

}  // namespace Game
