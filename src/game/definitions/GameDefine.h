// The scene's definitions: stage index, tile templates, tile pictures and the sound buttons.
#pragma once

#include <vector>

#include "framework/core/SingletonComponent.h"
#include "game/model/StageIndex.h"
#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"
#include "platform/ui/Button.h"
#include "platform/ui/Sprite.h"
#include "platform/world/World.h"

namespace Game {

class GameDefine : public Korvo::SingletonComponent<GameDefine> {
  public:
    // Name of the stage index resource.
    static constexpr const char* kStageInfoResource = "stageInfo";

    StageIndex stageInfo;
    Engine::Template blockTemplate;  // board tile: picture, 1x1 hit box, Block
    Engine::Template cellTemplate;   // target cell: picture, Cell
    std::vector<Engine::Ref<Engine::Button>> bSound;
    std::vector<Engine::Sprite> listBlockSprites;  // tile pictures indexed by colour id

    // Number of levels in the index; 0 without a live GameDefine.
    static int totalLevels();
    // The picture of a colour id; none when there is no GameDefine or no picture for the id.
    static Engine::Sprite TileSprite(int colorId);

    // Reads the stage index resource; a missing or broken index is logged and leaves it empty.
    void LoadStageInfo();

    void Awake() override;
    void Start() override;
};

}  // namespace Game
