// Play-screen fixture: a world with camera, definitions, audio, UI labels and the play area over in-test
// stages in a temporary assets folder, with drags scripted as touches in screen pixels.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/model/BoardModel.h"
#include "game/model/StageModule.h"
#include "game/play/GameplayControl.h"
#include "game/play/PlayArea.h"
#include "platform/assets/AssetCatalog.h"
#include "platform/assets/Resources.h"
#include "platform/json/Json.h"
#include "platform/registry/Services.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace Testing {

// A stage given by its start layout (colour ids 0..7, row by row) and its steps; the target is the
// start with the steps applied. The palette is 0..7, so a layout entry k is palette position k + 1.
struct TestStage {
    Game::BoardModel start;
    std::vector<Game::HintStepModule> steps;

    // Every cell distinct along its row and its column: (column + 3 * row) % 8.
    static Game::BoardModel DistinctStart();
    Game::BoardModel Target() const;
    std::string ToJson() const;
};

class GameFixture : public WorldFixture {
  protected:
    GameFixture();
    ~GameFixture() override;

    // Writes assets/data/stage<level>.json and the index entry for it.
    void WriteStage(int level, const TestStage& stage);
    void WriteStageText(int level, const std::string& fileName, const std::string& json);
    // Reads stages from the shipped assets folder instead of the test's own.
    void UseShippedStages() { InstallStores(shipped); }
    // Builds the scene and runs one frame, so the controller has started and built the level.
    void StartPlay(int level = 1);

    Game::GameplayControl& control() const { return *area.control; }
    Game::Block* TileAt(int column, int row) const { return control().view().TileAt(column, row).get(); }
    int ColourAt(int column, int row) const { return TileAt(column, row)->colorId(); }
    // Colour ids of board row `row` (1..6) or column `column` (1..6), border ends included.
    std::vector<int> RowColours(int row) const;
    std::vector<int> ColumnColours(int column) const;

    // Installs the stores, reading files through `roots`, on top of the world's fakes.
    void InstallStores(const Engine::Resources& roots);

    Engine::Vec2 ScreenOf(Engine::Vec3 worldPoint) const;
    Engine::Vec2 ScreenOfSlot(int column, int row) const;  // the slot of GameBoard[column, row]

    // Touches the tile at GameBoard[column, row], moves the pointer by `cells` world units over
    // `moveFrames` frames (after a first 0.01-unit nudge that decides the direction), holds a few
    // frames for pending wraps, releases, then lets the tiles settle and the win test run.
    void Drag(int column, int row, Engine::Vec2 cells, int moveFrames = 6);
    // The same without settling: the pointer is released and the glide has begun.
    void DragAndRelease(int column, int row, Engine::Vec2 cells, int moveFrames = 6);
    // Drags a stored step from the end of the line it moves away from, so the clamp of the pointer
    // (3 units around the board) leaves room for shifts of up to five cells.
    void DragStep(const Game::HintStepModule& step);
    void Press(Engine::Button& button);
    void Settle() { Run(0.4f); }

    TestSupport::TempDir dir;
    Engine::Resources resources;
    Engine::Resources shipped;
    Engine::AssetCatalog catalog{TILELOOP_SOURCE_ASSETS};
    Engine::PlayerPrefs prefs;
    std::optional<Engine::ServicesScope> stores;  // the stores above over the world's fakes
    Engine::Json index = Engine::Json::object();
    TestStage stage;  // level 1 unless a test writes its own
    Game::PlayArea area;
    Engine::Text* stageLabel = nullptr;
    Engine::Text* moveLabel = nullptr;
    Engine::Object* winPopup = nullptr;
};

}  // namespace Testing
