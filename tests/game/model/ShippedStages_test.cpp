// The stages that ship with the game: each parses and its stored steps lead from its start to its solution.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/model/BoardModel.h"
#include "game/model/StageIndex.h"
#include "game/model/StageParser.h"

namespace Game {
namespace {

// A file that cannot be opened gives an empty string, not an error of its own. The parser refuses
// empty text, so a missing stage still fails its level.
std::string ReadAsset(const std::string& relative) {
    std::ifstream in(std::string(TILELOOP_SOURCE_ASSETS) + "/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ShippedStagesTest, StepsOfEveryStageReachItsSolution) {
    const ParseResult<StageIndex> index = ParseStageIndex(ReadAsset("stageInfo.json"));
    ASSERT_TRUE(index) << index.error;
    // The loop below looks up stage1 to stageN with at(), which throws on a missing key. Checking
    // for gaps first turns that into a plain test failure.
    ASSERT_FALSE(FindIndexGap(*index.value));
    ASSERT_FALSE(index.value->empty());
    for (int level = 1; level <= static_cast<int>(index.value->size()); ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        // StagePath drops the .json ending, so it is put back here: "stage1.json" becomes
        // "data/stage1" and then "data/stage1.json".
        const ParseResult<StageModule> stage =
            ParseStage(ReadAsset(StagePath(index.value->at(StageKey(level))) + ".json"));
        ASSERT_TRUE(stage) << stage.error;
        // Tile pictures exist for colour ids 0 to 7.
        EXPECT_FALSE(FindColorWithoutPicture(*stage.value, 8));
        std::optional<BoardModel> board = BoardModel::StartOf(*stage.value);
        const std::optional<BoardModel> target = BoardModel::TargetOf(*stage.value);
        ASSERT_TRUE(board && target);
        EXPECT_NE(*board, *target) << "the stage starts solved";
        // The steps change one board in order, so each starts from the result of the one before. A
        // refused step ends the test, since the later ones would act on the wrong board.
        for (const HintStepModule& step : stage.value->steps) ASSERT_TRUE(board->Apply(step)) << step.direction;
        EXPECT_EQ(*board, *target);
        if (level == 1) {
            EXPECT_EQ(stage.value->steps.size(), 1u) << "the first level is a single shift";
        }
    }
}

}  // namespace
}  // namespace Game
