// Keys to screen actions and board moves.
#include "game/ui/KeyboardShortcuts.h"

#include "game/play/GameplayControl.h"
#include "game/windows/WindowManager.h"
#include "platform/world/World.h"

namespace Game {

// Play keys reach the board only on the play screen with nothing over it (a popup, a dialog, an ad).
void KeyboardShortcuts::Update() {
    for (const Engine::KeyPress press : world().input().keysDown()) {
        if (press.key == Engine::Key::Escape || press.key == Engine::Key::Back) {
            WindowManager::Back();
        } else if (world().modals().empty()) {
            PlayKey(press);
        }
    }
}

void KeyboardShortcuts::PlayKey(Engine::KeyPress press) {
    GameplayControl* control = this->control.get();
    if (!control || !control->CanDrag()) return;  // a level is being played
    const auto arrow = [&](ShiftDirection direction, int columns, int rows) {
        if (press.shift) {
            control->ShiftCursorLine(direction);
        } else {
            control->MoveCursor(columns, rows);
        }
    };
    switch (press.key) {
        case Engine::Key::Left:
            arrow(ShiftDirection::Left, -1, 0);
            break;
        case Engine::Key::Right:
            arrow(ShiftDirection::Right, 1, 0);
            break;
        case Engine::Key::Up:
            arrow(ShiftDirection::Up, 0, -1);
            break;
        case Engine::Key::Down:
            arrow(ShiftDirection::Down, 0, 1);
            break;
        case Engine::Key::U:
            if (press.shift) {
                control->Redo();
            } else {
                control->Undo();
            }
            break;
        case Engine::Key::Y:
            control->Redo();
            break;
        case Engine::Key::R:
            control->Replay();
            break;
        case Engine::Key::H:
            control->RequestHintAd();
            break;
        default:  // Escape and Back are taken above; Enter, Space and the menu's keys mean nothing here
            break;
    }
}

}  // namespace Game
