// Pause popup actions.
#include "game/ui/PopupPause.h"

#include "ads/AdvertisementManager.h"
#include "game/daily/GeneratedPlay.h"
#include "game/progress/GameManager.h"
#include "game/windows/WindowManager.h"
#include "platform/objects/Object.h"

namespace Game {

void PopupPause::Continue() {
    GameManager::gameState = GameState::PLAYING;
    object().SetActive(false);
}

void PopupPause::Menu() {
    GameManager::gameState = GameState::SELECT_LEVEL;
    object().SetActive(false);
    WindowManager::OpenWindow(WindowName::GW_SELECT_LEVEL);
    Korvo::AdvertisementManager::ShowInterstitial(GeneratedPlay::AdPacingLevel(), {},
                                                  Korvo::InterstitialKind::OnMainMenu);
}

}  // namespace Game
