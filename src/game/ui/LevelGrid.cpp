// Unlocked levels on the grid.
#include "game/ui/LevelGrid.h"

#include <algorithm>

#include "game/definitions/GameDefine.h"
#include "game/progress/GameManager.h"
#include "platform/app/Application.h"

namespace Game {

// Reads the saved highest level on each call; a development build can raise it to the level total
// but never lowers it.
int GridLevelMax() {
    const int levelMax = GameManager::dataSave.levelMax.GetValue();
    if (Engine::Application::Current().isDevelopmentBuild()) return std::max(levelMax, GameDefine::totalLevels());
    return levelMax;
}

}  // namespace Game
