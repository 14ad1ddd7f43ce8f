// Pause popup actions and the name typed on it.
#include "game/ui/PopupPause.h"

#include <utility>

#include "ads/AdvertisementManager.h"
#include "game/daily/GeneratedPlay.h"
#include "game/progress/GameManager.h"
#include "game/ui/PlayerName.h"
#include "game/uikit/LocalizedTexts.h"
#include "game/windows/WindowManager.h"
#include "platform/input/Input.h"
#include "platform/objects/Object.h"
#include "platform/world/World.h"

namespace Game {

// Leaves the pause popup for the game or the level grid, and edits the player's name on it. A
// press on the name clears the buffer and turns the input's typing mode on; Update then gathers
// the typed text. Enter, a second press or the popup being disabled all end the edit in
// KeepTypedName, which turns typing mode off and hands the buffer to PlayerName. It does nothing
// when no edit is running, so these endings may overlap.
void PopupPause::Continue() {
    GameManager::gameState = GameState::PLAYING;
    object().SetActive(false);
}

void PopupPause::OnEnable() {
    _editing = false;
    ShowName();
}

void PopupPause::OnDisable() { KeepTypedName(); }

void PopupPause::EditName() {
    if (_editing) {
        KeepTypedName();
        return;
    }
    _editing = true;
    _typed.clear();
    world().input().SetTyping(true);
    ShowName();
}

void PopupPause::Update() {
    if (!_editing) return;
    const Engine::Input& input = world().input();
    bool changed = false;
    for (const Engine::KeyPress press : input.keysDown()) {
        if (press.key == Engine::Key::Enter) {
            _enterPressed = true;  // kept after every Update of this frame, so no button takes the Enter
            return;
        }
        if (press.key != Engine::Key::Backspace || _typed.empty()) continue;
        // The buffer is not empty here, so size() - 1 cannot wrap. For "é", stored as C3 A9, the
        // cut starts on the continuation byte A9 and steps back to C3, so both bytes go and no
        // broken character is left.
        std::size_t cut = _typed.size() - 1;  // back to the start of the last UTF-8 character
        while (cut > 0 && (static_cast<unsigned char>(_typed[cut]) & 0xC0) == 0x80) --cut;
        _typed.erase(cut);
        changed = true;
    }
    // The limit is in bytes: a UTF-8 character takes at most four.
    if (!input.typedText().empty() && _typed.size() < 4 * PlayerName::kMaxCharacters) {
        _typed += input.typedText();
        changed = true;
    }
    if (changed) ShowName();
}

void PopupPause::LateUpdate() {
    // The exchange resets the flag as it reads it, so one Enter ends one edit and cannot end a
    // later one.
    if (std::exchange(_enterPressed, false)) KeepTypedName();
}

void PopupPause::KeepTypedName() {
    if (!_editing) return;
    _editing = false;
    world().input().SetTyping(false);
    PlayerName::Change(_typed);  // an unacceptable or empty name keeps the old one
    ShowName();
}

void PopupPause::ShowName() {
    if (!tName) return;
    tName->text = _editing ? Ui::WithValue(Ui::TextOf("pause.nameEdit", "New name: {0}_"), _typed)
                           : Ui::WithValue(Ui::TextOf("pause.name", "Your name: {0}"), PlayerName::Current());
}

void PopupPause::Menu() {
    GameManager::gameState = GameState::SELECT_LEVEL;
    object().SetActive(false);
    WindowManager::OpenWindow(WindowName::GW_SELECT_LEVEL);
    Korvo::AdvertisementManager::ShowInterstitial(GeneratedPlay::AdPacingLevel(), {},
                                                  Korvo::InterstitialKind::OnMainMenu);
}

}  // namespace Game
