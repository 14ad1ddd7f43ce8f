// Definitions holder: loads the progress and the stage index when created, opens the level grid when started.
#include "game/definitions/GameDefine.h"

#include "game/progress/GameManager.h"
#include "game/windows/WindowManager.h"
#include "platform/assets/Resources.h"
#include "platform/log/Log.h"

namespace Game {

int GameDefine::totalLevels() { return instance ? static_cast<int>(instance->stageInfo.size()) : 0; }

Engine::Sprite GameDefine::TileSprite(int colorId) {
    if (!instance || colorId < 0 || colorId >= static_cast<int>(instance->listBlockSprites.size())) return {};
    return instance->listBlockSprites[static_cast<std::size_t>(colorId)];
}

void GameDefine::Awake() {
    SetInstance();
    GameManager::LoadDataSave();
    LoadStageInfo();
    GameManager::HoldLevelMaxTo(totalLevels());
}

void GameDefine::Start() {
    GameManager::gameState = GameState::SELECT_LEVEL;
    WindowManager::OpenWindow(WindowName::GW_SELECT_LEVEL);
}

void GameDefine::LoadStageInfo() {
    stageInfo.clear();
    const std::optional<std::string> text = Engine::Resources::Current().LoadText(kStageInfoResource);
    if (!text) {
        Engine::Log::Error("The stage index \"" + std::string(kStageInfoResource) + "\" is missing; no levels");
        return;
    }
    ParseResult<StageIndex> index = ParseStageIndex(*text);
    if (!index) {
        Engine::Log::Error("The stage index cannot be read (" + index.error + "); no levels");
        return;
    }
    stageInfo = std::move(*index.value);
    // A gap or an unsafe name is reported here; the stage it concerns is refused when it is loaded.
    if (const std::optional<std::string> gap = FindIndexGap(stageInfo))
        Engine::Log::Error("The stage index is inconsistent: " + *gap);
}

}  // namespace Game
