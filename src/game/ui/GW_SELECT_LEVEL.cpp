// Level grid: button creation, paging, refresh on activation and the way back.
#include "game/ui/GW_SELECT_LEVEL.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ads/AdvertisementManager.h"
#include "framework/popups/KorvoToast.h"
#include "game/definitions/GameDefine.h"
#include "game/progress/GameManager.h"
#include "game/ui/LevelButton.h"
#include "game/ui/LevelGrid.h"
#include "game/ui/TitleMusic.h"
#include "game/windows/WindowManager.h"
#include "platform/log/Log.h"
#include "platform/objects/Object.h"
#include "platform/ui/FocusFirst.h"

namespace Game {

int GW_SELECT_LEVEL::maxPage() {
    return static_cast<int>(std::ceil(static_cast<double>(GameDefine::totalLevels()) * 0.0625));
}

int GW_SELECT_LEVEL::GridLevelMax() { return Game::GridLevelMax(); }

void GW_SELECT_LEVEL::Awake() { SetInstance(); }

void GW_SELECT_LEVEL::OnEnable() {
    StartTask(PlayTitleMusicWhenAudioIsReady());
    // The first activation comes before Start has created the buttons.
    if (!listLevelButtons.empty()) {
        GameManager::gameState = GameState::SELECT_LEVEL;
        RefreshButtons();
    }
    Korvo::AdvertisementManager::ShowBanner();
}

void GW_SELECT_LEVEL::OnDisable() {
    if (Korvo::KorvoToast* toast = Korvo::KorvoToast::instance.get(); toast && toast->isShowing) toast->Dismiss();
}

void GW_SELECT_LEVEL::Start() {
    if (!levelButtonTemplate) {
        Engine::Log::Error("GW_SELECT_LEVEL: no level button template; the grid stays empty");
    } else {
        for (int id = 1; id <= levelsPerPage; ++id) {
            Engine::Object& buttonObject =
                world().Instantiate(levelButtonTemplate, "LevelButton_" + std::to_string(id), levelGroup.get());
            LevelButton* button = buttonObject.GetComponent<LevelButton>();
            if (!button) {
                Engine::Log::Error("GW_SELECT_LEVEL: the level button template has no LevelButton");
                world().Destroy(buttonObject);
                break;
            }
            button->SetId(id);
            button->showToast = showToast;
            buttonObject.AddComponent<Engine::FocusFirst>().SetEnabled(false);  // RefreshButtons picks one
            listLevelButtons.emplace_back(button);
        }
    }
    SetLevelPage(0);
}

void GW_SELECT_LEVEL::SetLevelPage(int value) {
    if (value < 0 || value >= maxPage()) return;
    _levelPage = value;
    RefreshButtons();
}

void GW_SELECT_LEVEL::NextPage() { SetLevelPage(_levelPage + 1); }

void GW_SELECT_LEVEL::BackPage() { SetLevelPage(_levelPage - 1); }

// The house button: the menu, where the daily and endless stages are (reopening the grid itself left the
// button doing nothing a player could see).
void GW_SELECT_LEVEL::BackToMenu() {
    GameManager::gameState = GameState::MENU;
    object().SetActive(false);
    WindowManager::OpenWindow(WindowName::GW_MENU);
}

void GW_SELECT_LEVEL::RefreshButtons() {
    for (const Engine::Ref<LevelButton>& button : listLevelButtons)
        if (button) button->InitLevel(_levelPage);
    // The keyboard starts on the newest open level where the page shows it, else on the page's first.
    const int newest = Game::GridLevelMax();
    const auto onNewest = std::find_if(listLevelButtons.begin(), listLevelButtons.end(),
                                       [newest](const Engine::Ref<LevelButton>& b) { return b && b->level == newest; });
    for (std::size_t i = 0; i < listLevelButtons.size(); ++i)
        if (LevelButton* button = listLevelButtons[i].get())
            if (auto* first = button->object().GetComponent<Engine::FocusFirst>())
                first->SetEnabled(onNewest == listLevelButtons.end() ? i == 0 : button == onNewest->get());
}

}  // namespace Game
