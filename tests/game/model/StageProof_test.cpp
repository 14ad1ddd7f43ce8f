// Stored steps replayed against a stage: the only guard on a step's length is here (the parser takes 0..size).
#include "game/model/StageProof.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Game {
namespace {

// Target: row 1 reads 1 2 1 1 ...; start: that row one cell further right. "left 1" on row 1 solves it.
StageModule OneShiftStage(std::vector<HintStepModule> steps) {
    StageModule stage;
    stage.colors = {4, 9};
    stage.solution.assign(kStageCells, 1);
    stage.start.assign(kStageCells, 1);
    stage.solution[1] = 2;
    stage.start[2] = 2;
    stage.steps = std::move(steps);
    return stage;
}

HintStepModule RowStep(const char* direction, int positions, int row = 1) { return {direction, positions, row, 0}; }

struct StepsCase {
    const char* name;
    std::vector<HintStepModule> steps;
    std::string problem;  // empty: the steps solve the stage
};

TEST(StageProofTest, StepsMustSolveTheStageWithLinesShiftedByOneToSizeMinusOneCells) {
    const std::string last = std::to_string(kStageSize - 1);
    const std::vector<StepsCase> cases = {
        {"one step", {RowStep("left", 1)}, ""},
        {"the same shift the long way", {RowStep("right", kStageSize - 1)}, ""},
        // A full turn leaves the board as it was, so only the length check refuses it.
        {"a full turn beside the solving step",
         {RowStep("left", 1), RowStep("right", kStageSize, 2)},
         "step 2 moves its line by " + std::to_string(kStageSize) + " cells, expected 1.." + last},
        {"no movement",
         {RowStep("left", 0), RowStep("left", 1)},
         "step 1 moves its line by 0 cells, expected 1.." + last},
        {"a negative length", {RowStep("right", -1)}, "step 1 moves its line by -1 cells, expected 1.." + last},
        {"past a full turn",
         {RowStep("left", kStageSize + 1)},
         "step 1 moves its line by " + std::to_string(kStageSize + 1) + " cells, expected 1.." + last},
        {"no steps", {}, "there are no steps"},
        {"not a direction", {RowStep("sideways", 1)}, "step 1 is not a line shift"},
        {"the wrong line", {RowStep("left", 1, 2)}, "the steps do not reach the solution (row 2 left 1)"},
    };
    for (const StepsCase& c : cases) {
        const std::optional<std::string> problem = CheckSteps(OneShiftStage(c.steps));
        EXPECT_EQ(problem.value_or(""), c.problem) << c.name;
    }
}

TEST(StageProofTest, AStageThatStartsSolvedOrOutsideItsPaletteIsRefused) {
    StageModule solved = OneShiftStage({RowStep("left", 1)});
    solved.start = solved.solution;
    EXPECT_EQ(CheckSteps(solved), "the start already shows the solution");
    StageModule offPalette = OneShiftStage({RowStep("left", 1)});
    offPalette.start[0] = 3;
    EXPECT_EQ(CheckSteps(offPalette), "the layouts do not fit the palette");
}

}  // namespace
}  // namespace Game
