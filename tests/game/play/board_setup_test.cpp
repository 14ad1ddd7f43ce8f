// [GameplayControl][Setup] Loading a stage and building the target picture, the board and its border ring.
#include <gtest/gtest.h>

#include <string>

#include "game/definitions/GameDefine.h"
#include "game/play/PlayLog.h"
#include "game/progress/GameManager.h"
#include "platform/storage/Crypto.h"
#include "support/GameFixture.h"

namespace {

using Game::kStageCells;
using Game::kStageSize;

// The ring adds one line on each side, so a 6x6 stage gives an 8x8 GameBoard. Its playable tiles
// have indices 1 to 6, while the target's cells start at 0.
constexpr int kRing = Game::BoardGeometry::kRingCells;  // GameBoard's side, the ring included
constexpr int kLast = kStageSize - 1;                   // the last row or column of the target, 0-based

class BoardSetupTest : public Testing::GameFixture {
  protected:
    // Counts objects by name prefix and leaves out those already marked for destruction, which may
    // still be in the world's list.
    int CountLive(std::string_view prefix) const {
        int count = 0;
        for (const auto& object : world.objects())
            if (!object->destroyPending() && object->name().starts_with(prefix)) ++count;
        return count;
    }
};

TEST_F(BoardSetupTest, BuildsTargetAndBoardWithEmptyCornersAndSlotPositions) {
    StartPlay();
    const Game::GameplayControl& c = control();
    // On the 6x6 board: an 8x8 GameBoard, a 6x6 target, slots 3.5 units off the centre at the ring.
    EXPECT_EQ(c.view().tiles().columns(), kRing);
    EXPECT_EQ(c.view().tiles().rows(), kRing);
    EXPECT_EQ(c.view().cells().columns(), kStageSize);
    const int far = kRing - 1;
    // The corners belong to no row or column of the stage, so they have no opposite edge to copy
    // and stay empty.
    for (const auto& [x, y] : {std::pair{0, 0}, {0, far}, {far, 0}, {far, far}})
        EXPECT_FALSE(c.view().tiles()(x, y)) << x << y;
    EXPECT_EQ(c.view().size(), kStageSize);

    const Engine::Vec3 board = area.board->position();
    // The slots are one unit apart and centred on the board object. With 6 cells half is 3.5, so x
    // = 0 lies at -3.5 and x = 7 at +3.5. Rows count downwards while world y grows upwards, hence
    // the opposite sign for y.
    const float half = (kStageSize + 1) / 2.0f;
    for (int x = 0; x < kRing; ++x) {
        for (int y = 0; y < kRing; ++y) {
            if (!c.view().tiles()(x, y)) continue;
            const Engine::Vec3 p = c.view().tiles()(x, y)->object().position();
            EXPECT_FLOAT_EQ(p.x, board.x + x - half);
            EXPECT_FLOAT_EQ(p.y, board.y + half - y);
        }
    }
    // The bottom-left tile: "Block_0_5", id 30, over "Cell_0_5" 0.75 units left of and under the centre on 6x6.
    const std::string corner = "_0_" + std::to_string(kLast);
    EXPECT_EQ(c.view().tiles()(1, kStageSize)->object().name(), "Block" + corner);
    // Ids count row by row from the top left: row * size + column, here 5 * 6 + 0 on the 6x6
    // board.
    EXPECT_EQ(c.view().tiles()(1, kStageSize)->id(), kLast * kStageSize);
    EXPECT_EQ(c.view().cells()(0, kLast)->object().name(), "Cell" + corner);
    const Engine::Vec3 mini = area.miniBoard->position();
    // The centres of six cells span five cell widths, so the outermost centre is half of kLast
    // widths from the middle.
    const float cornerCell = Game::BoardGeometry::kTargetCellUnits * kLast / 2;
    EXPECT_NEAR(c.view().cells()(0, kLast)->object().position().x, mini.x - cornerCell, 1e-5f);
    EXPECT_NEAR(c.view().cells()(0, kLast)->object().position().y, mini.y - cornerCell, 1e-5f);
    EXPECT_EQ(c.view().cells()(0, kLast)->object().parent(), area.miniBoard);

    EXPECT_EQ(c.ShownBoard(), stage.start);
    EXPECT_EQ(c.TargetBoard(), stage.Target());
    EXPECT_EQ(Game::GameManager::gameState, Game::GameState::PLAYING);
    EXPECT_EQ(stageLabel->text, "1");
    EXPECT_EQ(moveLabel->text, "0");
    EXPECT_TRUE(log.Contains(std::string(Game::PlayLog::kStagePath) + "data/stage1"));
    EXPECT_TRUE(log.ContainsPart(Game::PlayLog::StageStart(1) + "{\"colors\":[0,1,2,3,4,5,6,7]"));
}

TEST_F(BoardSetupTest, BorderRingMirrorsTheOppositeEdge) {
    StartPlay();
    // On a 6x6 board the left ring tile of row 3, at (0, 3), must match (6, 3), and the right one
    // at (7, 3) must match (1, 3). k runs from 1 to the stage size, so the empty corners are not
    // read.
    for (int k = 1; k <= kStageSize; ++k) {
        EXPECT_EQ(ColourAt(0, k), ColourAt(kStageSize, k));
        EXPECT_EQ(ColourAt(kStageSize + 1, k), ColourAt(1, k));
        EXPECT_EQ(ColourAt(k, 0), ColourAt(k, kStageSize));
        EXPECT_EQ(ColourAt(k, kStageSize + 1), ColourAt(k, 1));
    }
    // Ring tiles are copies with their own picture and hit box (looked up when they start).
    Frame();
    const Game::Block* ring = TileAt(0, 3);
    EXPECT_NE(ring->render.get(), TileAt(kStageSize, 3)->render.get());
    EXPECT_EQ(ring->render->sprite, Game::GameDefine::TileSprite(ring->colorId()));
    EXPECT_TRUE(ring->collider);
}

// Starting again must replace the old board, not add to it. On 6x6 that leaves 8 * 8 - 4 = 60
// blocks, ring included, and 36 target cells.
TEST_F(BoardSetupTest, StartNewGameTwiceLeavesOneBoard) {
    StartPlay();
    control().StartNewGame();
    control().StartNewGame();
    Frame();
    EXPECT_EQ(CountLive("Block_"), kRing * kRing - 4);
    EXPECT_EQ(CountLive("Cell_"), kStageCells);
}

TEST_F(BoardSetupTest, PaletteMayRepeatAColour) {
    std::string layout;
    // Builds "1,2,3,1,2,3,..." with a comma before each entry but the first.
    for (int k = 0; k < kStageCells; ++k) layout += (k ? "," : "") + std::to_string(k % 3 + 1);
    WriteStageText(1, "stage1.json",
                   R"({"colors":[3,3,5],"solution":[)" + layout + R"(],"start":[)" + layout + R"(],"steps":[]})");
    StartPlay();
    // Positions 1 and 2 both lead to colour 3, so the first two tiles look alike although their
    // layout entries differ. Position 3 gives colour 5.
    EXPECT_EQ(ColourAt(1, 1), 3);
    EXPECT_EQ(ColourAt(2, 1), 3);
    EXPECT_EQ(ColourAt(3, 1), 5);
}

// Broken stage data: nothing is built, the error names the level and the problem, and play goes on.
TEST_F(BoardSetupTest, BrokenStageIsNotBuiltAndSaysWhy) {
    // A good board is built first, so the empty view checked in each case shows that a failed
    // build also removes the board that was there.
    StartPlay();
    const std::string good = stage.ToJson();
    // Cuts the text at the steps member and closes the object again. The result is still valid
    // JSON, so the missing member is the only problem.
    const std::string missingSteps = good.substr(0, good.find(",\"steps\"")) + "}";
    std::string badPosition = good;
    // The searched text is 9 characters long, so the offset lands on the first entry of the
    // layout. The palette has 8 colours, which makes position 9 one too many.
    badPosition.replace(badPosition.find("\"start\":[") + 9, 1, "9");
    std::string unknownColour = good;
    // The offset of 10 skips the member's name, colon and bracket and lands on colour 0. Id 12 is
    // a valid integer, so only the check for tile pictures can refuse it.
    unknownColour.replace(unknownColour.find("\"colors\":[0") + 10, 1, "12");
    std::string shortStart = good;
    // Removes the first entry together with its comma, which relies on that entry having a single
    // digit.
    shortStart.erase(shortStart.find("\"start\":[") + 9, 2);
    struct Case {
        const char* name;
        std::string fileName;
        std::string json;
        std::string problem;
    };
    const Case cases[] = {
        {"missing member", "stage1.json", missingSteps, "member \"steps\" is missing"},
        {"palette position", "stage1.json", badPosition, "\"start\"[0] is 9"},
        {"colour without picture", "stage1.json", unknownColour, "12"},
        {"one entry short", "stage1.json", shortStart,
         "has " + std::to_string(kStageCells - 1) + " entries, expected " + std::to_string(kStageCells)},
        {"leaves the folder", "../../outside.json", good, "no stage file at \"data/../../outside\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        WriteStageText(1, c.fileName, c.json);
        // The stage information is loaded again after the file is written and before the new game
        // starts, so that the build works from this case's data and not from the previous one's.
        Game::GameDefine::instance->LoadStageInfo();
        control().StartNewGame();
        EXPECT_TRUE(log.ContainsPart("Stage 1 cannot be built: "))
            << testing::PrintToString(log.Texts(Engine::LogLevel::Error));
        EXPECT_TRUE(log.ContainsPart(c.problem)) << testing::PrintToString(log.Texts(Engine::LogLevel::Error));
        EXPECT_TRUE(control().view().empty());
        // The screen stays usable: touches, undo and hints find nothing to do.
        TapScreen(ScreenOfSlot(3, 3));
        // Each of these inputs would normally act on a board. After the frame there must still be
        // no block, so none of them may create one or rely on one being there.
        Press(*area.undo);
        Press(*area.hint);
        Frame();
        EXPECT_EQ(CountLive("Block_"), 0);
    }
    log.Clear();
    // Level 2 has no index entry at all, so this fails at the lookup, before a file is opened.
    Game::GameManager::SelectLevel(2);
    control().StartNewGame();
    EXPECT_TRUE(log.Contains("Stage 2 cannot be built: the stage index has no \"stage2\""));

    // A correct file brings play back in the same session: failed builds leave nothing behind that
    // blocks a later one.
    WriteStage(1, stage);
    Game::GameDefine::instance->LoadStageInfo();
    Game::GameManager::SelectLevel(1);
    control().StartNewGame();
    EXPECT_EQ(control().ShownBoard(), stage.start);
}

}  // namespace

namespace {

// A record that names more levels than the index holds opens on the last one that exists.
TEST_F(BoardSetupTest, SavedHighestLevelIsHeldToTheStagesThatExist) {
    // Together with the fixture's first stage this makes two levels, the limit that the saved
    // record exceeds.
    WriteStage(2, stage);
    Game::DataSaveModule record;
    record.levelMax = Game::SafeInt(150);
    record.date = record.todayDate = 638'000'000'000'000'000;
    record.numBlockInDayCount = record.todayDate + 150;
    // The record is turned into text once, after its fields are set. The stored data and the hash
    // must come from the very same text, or they would not match on loading.
    const std::string json = record.ToJson();
    prefs.SetString(Game::kSaveDataKey, Engine::Base64Encode(json));
    prefs.SetString(Game::kSaveHashKey, Game::GameManager::Md5Sum(json + "150"));
    // The record has to be stored before this call, because starting play is what loads it and
    // holds its level to the index.
    StartPlay();
    EXPECT_EQ(Game::GameManager::dataSave.levelMax.GetValue(), 2);
    EXPECT_TRUE(log.ContainsPart("Saved highest level 150 is outside 1..2; using 2"));
}

}  // namespace
