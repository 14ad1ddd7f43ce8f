// The level-grid screen: 16 level buttons per page, paging, and the way back to the menu.
#pragma once

#include <vector>

#include "framework/core/SingletonComponent.h"
#include "game/ui/LevelGrid.h"
#include "game/uikit/ToastAction.h"
#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"
#include "platform/world/World.h"

namespace Engine {
class Object;
}  // namespace Engine

namespace Game {

class LevelButton;

class GW_SELECT_LEVEL : public Korvo::SingletonComponent<GW_SELECT_LEVEL> {
  public:
    static constexpr int levelsPerPage = kLevelsPerPage;

    std::vector<Engine::Ref<LevelButton>> listLevelButtons;
    Engine::Template levelButtonTemplate;    // builds one button with a LevelButton on its root
    Engine::Ref<Engine::Object> levelGroup;  // parent of the buttons, lays them out
    Ui::ToastAction showToast;               // handed to every button it makes

    // Number of pages: ceiling of totalLevels / 16, 0 without levels.
    static int maxPage();
    // The highest unlocked level as the grid sees it: levelMax, or every level in a development build.
    static int GridLevelMax();

    int levelPage() const { return _levelPage; }
    // Ignored outside 0 ... maxPage() - 1; otherwise refreshes every button.
    void SetLevelPage(int value);

    void NextPage();
    void BackPage();
    void BackToMenu();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;  // a locked level's toast goes with the grid
    void Start() override;

  private:
    void RefreshButtons();

    int _levelPage = 0;
};

}  // namespace Game
