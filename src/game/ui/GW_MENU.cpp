// Main menu: title music and the play action.
#include "game/ui/GW_MENU.h"

#include "ads/AdvertisementManager.h"
#include "game/ui/TitleMusic.h"
#include "game/windows/WindowManager.h"

namespace Game {

void GW_MENU::OnEnable() { StartTask(PlayTitleMusicWhenAudioIsReady()); }

void GW_MENU::Play() {
    WindowManager::OpenWindow(WindowName::GW_SELECT_LEVEL);
    Korvo::AdvertisementManager::ShowBanner();
}

}  // namespace Game
