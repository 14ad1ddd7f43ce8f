// The play screen's live UI: labels and popups following the board, and the pause action.
#include "game/ui/GameplayUI.h"

#include <string>

#include "framework/services/LocalizedText.h"
#include "game/audio/AudioManager.h"
#include "game/daily/GeneratedPlay.h"
#include "game/play/GameplayControl.h"
#include "game/progress/GameManager.h"
#include "game/ui/TutorialCard.h"
#include "game/ui/UiSound.h"
#include "game/uikit/LocalizedTexts.h"
#include "game/windows/WindowManager.h"
#include "platform/log/Log.h"
#include "platform/objects/Object.h"
#include "platform/ui/Image.h"

namespace Game {

void GameplayUI::Pause() {
    PlayEnterSound();
    if (GameManager::gameState != GameState::PLAYING) return;
    GameManager::gameState = GameState::PAUSING;
    if (popupPause) popupPause->object().SetActive(true);
}

// A new stage starts uncovered: no popup of the stage before stays open. The very first level 1
// opens with the tutorial.
void GameplayUI::OnStageStarted(int level) {
    const std::optional<GeneratedStageInfo>& generated = GeneratedPlay::Current();
    if (tStage) {
        // A generated stage shows its day or seed where a level shows its number.
        tStage->shrinkToFit = generated.has_value();
        tStage->text = generated ? GeneratedPlay::ShortName() : std::to_string(level);
    }
    if (tStageCaption) {
        const bool daily = generated && generated->kind == GeneratedKind::Daily;
        const char* key = !generated ? "play.level" : daily ? "play.day" : "play.seed";
        tStageCaption->text = Ui::TextOf(key, !generated ? "LEVEL" : daily ? "DAY" : "SEED");
        // A later language load gives the caption in that language.
        if (auto* localized = tStageCaption->object().GetComponent<Korvo::LocalizedText>()) localized->key = key;
    }
    ClosePopups();
    GameplayControl* board = control.get();
    if (board && !GeneratedPlay::Current() && TakeFirstTutorial(level)) board->ShowTutorialImage();
}

// The player is told and taken back to the level grid instead of being left on an empty board.
void GameplayUI::OnStageRefused(int level) {
    const std::string number = std::to_string(level);
    Engine::Log::Warning("Level " + number + " cannot be played; back to the level grid");
    const std::string message = Ui::WithValue(Ui::TextOf("toast.levelRefused", "Level {0} cannot be played"), number);
    if (showToast) showToast(message, kRefusedToastSeconds);
    ClosePopups();
    GameManager::gameState = GameState::SELECT_LEVEL;
    WindowManager::OpenWindow(WindowName::GW_SELECT_LEVEL);
}

void GameplayUI::OnMoveCountChanged(int moveCount) {
    if (tMove) tMove->text = std::to_string(moveCount);
}

void GameplayUI::OnWinPopupSoon() {
    if (popupWin) Engine::PreparePicturesUnder(popupWin->object());
    if (AudioManager* audio = AudioManager::instance()) audio->PrepareMusic(AudioClipType::BGM_Result);
}

void GameplayUI::OnWinPopupDue() {
    if (popupWin) popupWin->object().SetActive(true);
}

void GameplayUI::ClosePopups() {
    if (popupPause) popupPause->object().SetActive(false);
    if (popupWin) popupWin->object().SetActive(false);
}

}  // namespace Game
