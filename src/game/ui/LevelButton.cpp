// Level button refresh and click.
#include "game/ui/LevelButton.h"

#include <string>

#include "game/daily/GeneratedPlay.h"
#include "game/progress/GameManager.h"
#include "game/ui/LevelGrid.h"
#include "game/ui/ResultText.h"
#include "game/ui/UiSound.h"
#include "game/windows/WindowManager.h"
#include "platform/objects/Object.h"
#include "platform/ui/Text.h"

namespace Game {

void LevelButton::InitLevel(int page) {
    level = _id + page * kLevelsPerPage;
    const int levelMax = GridLevelMax();
    const bool unlocked = level <= levelMax;
    if (tLevel) tLevel->text = unlocked ? std::to_string(level) : std::string();
    if (oLock) oLock->SetActive(!unlocked);
    if (oClear) oClear->SetActive(unlocked && level < levelMax);
    const std::optional<LevelResult> best = unlocked ? GameManager::bestResults.Best(level) : std::nullopt;
    if (tStars) tStars->text = best ? StarText(best->stars) : std::string();
}

void LevelButton::Click() {
    if (GridLevelMax() < level) return;
    GameManager::currentLevel = level;
    GeneratedPlay::End();
    PlayEnterSound();
    WindowManager::OpenWindow(WindowName::GW_PLAY);
}

}  // namespace Game
