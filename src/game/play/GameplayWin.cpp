// Win test after a settled drag, the stage-clear celebration and the win popup.
#include "ads/AdvertisementManager.h"
#include "game/audio/AudioManager.h"
#include "game/play/GameplayControl.h"
#include "game/progress/GameManager.h"
#include "game/progress/LevelScore.h"
#include "game/ui/GameplayUI.h"
#include "game/ui/PopupWin.h"
#include "platform/objects/Object.h"
#include "platform/world/World.h"

namespace Game {

// Colour ids are compared, not palette positions; the border ring is not looked at.
void GameplayControl::CheckWin() {
    // Runs ahead of the comparison, so whatever board the hint check leaves is the one measured
    // against the target.
    if (isHinting) CheckHintStep();
    // The size test comes first, so the boards are compared only for a full-size stage.
    if (col != kStageSize || row != kStageSize || ShownBoard() != TargetBoard()) return;

    GameManager::gameState = GameState::WIN;
    ReportSolvedLevel(GameManager::currentLevel, moveCount(), static_cast<int>(md.steps.size()));
    if (AudioManager* audio = AudioManager::instance()) audio->PlayMusic(AudioClipType::SE_Clear);
    if (!iStageClear) return;
    Engine::Object& banner = iStageClear->object();
    // Only y starts at zero, so the tween opens the banner vertically at its full width.
    banner.localScale = {1, 0, 1};
    banner.SetActive(true);
    // The tween can outlive the control, so the callback holds a handle and tests it instead of
    // using a bare this.
    Engine::Ref<GameplayControl> self(this);
    world().tweens().Scale(banner, {1, 1, 1}, kStageClearSeconds).SetEase(Engine::Ease::OutBack).OnComplete([self] {
        if (self) self->Invoke("ShowWinPopup", kWinPopupDelay);
    });
}

// CheckWin reaches this method by its name in a string, so a rename must change that string too.
void GameplayControl::ShowWinPopup() {
    if (iStageClear) iStageClear->object().SetActive(false);
    if (AudioManager* audio = AudioManager::instance()) audio->PlayMusic(AudioClipType::BGM_Result);
    if (GameplayUI* ui = GameplayUI::instance.get(); ui && ui->popupWin) ui->popupWin->object().SetActive(true);
    Korvo::AdvertisementManager::ShowInterstitial(GameManager::currentLevel, {}, Korvo::InterstitialKind::WinZone);
}

}  // namespace Game
