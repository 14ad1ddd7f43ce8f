// Keys to screen actions and board moves.
#include "game/ui/KeyboardShortcuts.h"

#include "game/play/GameplayControl.h"
#include "game/progress/GameManager.h"
#include "game/ui/GameplayUI.h"
#include "game/windows/WindowManager.h"
#include "platform/objects/Object.h"
#include "platform/world/World.h"

namespace Game {
namespace {

bool IsOpen(const Engine::Object* object) { return object && object->activeInHierarchy(); }

bool Showing(WindowName name) {
    const WindowManager* windows = WindowManager::instance.get();
    return windows && windows->openningWindow && windows->openningWindow->name == name &&
           IsOpen(windows->openningWindow->obj.get());
}

}  // namespace

void KeyboardShortcuts::Update() {
    for (const Engine::KeyPress press : world().input().keysDown()) {
        if (press.key == Engine::Key::Escape || press.key == Engine::Key::Back) {
            Back();
        } else if (Showing(WindowName::GW_PLAY)) {
            PlayKey(press);
        }
    }
}

void KeyboardShortcuts::Back() {
    GameplayControl* control = GameplayControl::instance.get();
    GameplayUI* ui = GameplayUI::instance.get();
    Engine::Object* tutorial =
        control && control->objects().iTutorial ? &control->objects().iTutorial->object() : nullptr;
    const TargetZoom* zoom = control ? control->objects().targetZoom.get() : nullptr;
    if (popupQuit && IsOpen(&popupQuit->object())) {
        popupQuit->No();
    } else if (zoom && zoom->isOpen()) {
        control->CloseTargetLarge();
    } else if (IsOpen(tutorial)) {
        control->CloseTutorialImage();
    } else if (ui && ui->popupPause && IsOpen(&ui->popupPause->object())) {
        ui->popupPause->Continue();
    } else if (ui && ui->popupWin && IsOpen(&ui->popupWin->object())) {
        ui->popupWin->SelectLevel();
    } else if (Showing(WindowName::GW_PLAY)) {
        if (ui) ui->Pause();
    } else if (Showing(WindowName::GW_SELECT_LEVEL) && popupQuit) {
        popupQuit->object().SetActive(true);
    }
}

void KeyboardShortcuts::PlayKey(Engine::KeyPress press) {
    GameplayControl* control = GameplayControl::instance.get();
    if (!control || !control->CanDrag()) return;  // nothing while a popup or the tutorial covers the board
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
            control->Undo();
            break;
        case Engine::Key::R:
            control->Replay();
            break;
        case Engine::Key::H:
            control->RequestHintAd();
            break;
        default:  // Escape and Back are taken above; the menu's keys mean nothing here
            break;
    }
}

}  // namespace Game
