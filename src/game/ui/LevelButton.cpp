// Level button refresh and click.
#include "game/ui/LevelButton.h"

#include <string>

#include "game/daily/GeneratedPlay.h"
#include "game/definitions/GameDefine.h"
#include "game/progress/GameManager.h"
#include "game/ui/LevelGrid.h"
#include "game/ui/ResultText.h"
#include "game/ui/UiSound.h"
#include "game/uikit/LocalizedTexts.h"
#include "game/windows/WindowManager.h"
#include "platform/objects/Object.h"
#include "platform/ui/Text.h"

namespace Game {

void LevelButton::InitLevel(int page) {
    level = _id + page * kLevelsPerPage;
    // The last page stops at the last level: no buttons for levels that do not exist.
    object().SetActive(level <= GameDefine::totalLevels());
    const int levelMax = GridLevelMax();
    const bool unlocked = level <= levelMax;
    if (tLevel) tLevel->text = std::to_string(level);
    if (oLock) oLock->SetActive(!unlocked);
    if (oClear) oClear->SetActive(unlocked && level < levelMax);
    const std::optional<LevelResult> best = unlocked ? GameManager::bestResults.Best(level) : std::nullopt;
    if (tStars) tStars->text = best ? StarText(best->stars) : std::string();
}

// A locked level says what opens the next one: levels open one by one, each by solving the one before, so
// the newest open level is the one to solve (level 11 tapped with 7 to 10 locked too: "Solve level 6").
void LevelButton::Click() {
    if (const int newest = GridLevelMax(); newest < level) {
        const std::string text = Ui::WithValue(
            Ui::WithValue(Ui::TextOf("toast.levelLocked", "Solve level {0} to open level {1}"), std::to_string(newest)),
            std::to_string(newest + 1), "{1}");
        if (showToast) showToast(text, kLockedToastSeconds);
        return;
    }
    GameManager::SelectLevel(level);
    GeneratedPlay::End();
    PlayEnterSound();
    WindowManager::OpenWindow(WindowName::GW_PLAY);
}

}  // namespace Game
