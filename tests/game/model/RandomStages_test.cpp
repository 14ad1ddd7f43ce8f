// Daily and endless stages: the same inputs give the same stage, and every stage's stored steps are proven shortest.
#include "game/model/RandomStages.h"

#include <gtest/gtest.h>

#include "game/model/Solver.h"
#include "game/model/StageParser.h"
#include "game/model/StageProof.h"
#include "game/model/StageWriter.h"

namespace Game {
namespace {

// The stored steps solve the stage and the solver finds nothing shorter.
void ExpectProvenShortest(const GeneratedStage& generated) {
    // A fatal assertion here leaves only this helper, so the calling test goes on with its own
    // checks and its next stage.
    ASSERT_EQ(generated.error, "");
    EXPECT_TRUE(generated.shortestProven);
    EXPECT_EQ(CheckSteps(generated.stage), std::nullopt);
    // Both boards are packed through the same code list. The solver compares packed boards, so a
    // colour must have the same code in the start and in the target.
    std::vector<std::int32_t> codes;
    const std::optional<PackedBoard> start = PackByColor(*BoardModel::StartOf(generated.stage), codes);
    const std::optional<PackedBoard> target = PackByColor(*BoardModel::TargetOf(generated.stage), codes);
    ASSERT_TRUE(start && target);
    const int stored = static_cast<int>(generated.stage.steps.size());
    // The search limit is one below the stored length. For a stage with 3 stored steps the solver
    // may use up to 2 shifts and must come back without a path. This checks the generator's own
    // shortestProven flag by a separate search.
    EXPECT_FALSE(SolveShortest(*start, *target, stored - 1).path) << "a solution shorter than " << stored;
}

// 2027-01-04, a Monday: pinned byte for byte, as the game stores it and `tileloop-stages daily` prints it.
constexpr const char* kPinnedDaily = R"({
  "colors": [5, 2, 7],
  "solution": [
    1, 2, 2, 2, 1, 1,
    2, 2, 2, 2, 2, 1,
    1, 2, 2, 2, 2, 2,
    1, 2, 2, 2, 2, 2,
    2, 3, 2, 2, 2, 1,
    1, 2, 2, 2, 1, 1
  ],
  "start": [
    1, 2, 2, 2, 1, 1,
    2, 2, 2, 2, 2, 1,
    2, 2, 2, 2, 1, 2,
    1, 3, 2, 2, 2, 2,
    2, 2, 2, 2, 2, 1,
    2, 2, 1, 1, 1, 2
  ],
  "steps": [
    {"direction": "right", "positions": 2, "row": 6, "column": 0},
    {"direction": "right", "positions": 2, "row": 3, "column": 0},
    {"direction": "down", "positions": 1, "row": 0, "column": 2}
  ]
}
)";

// The text is compared as a whole, so a change in the random sequence, the generation order or the
// JSON layout fails here, even when the new stage would be just as playable.
TEST(RandomStagesTest, DailyStageIsPinnedAndChangesWithTheDate) {
    if (kStageSize != BoardGeometry::kStageFileCells) GTEST_SKIP() << "the pinned day is a stage of the shipped size";
    const GeneratedStage monday = BuildDailyStage(CivilDate{2027, 1, 4});
    EXPECT_EQ(StageFileText(monday.stage), kPinnedDaily);
    // Reading the pinned text back must give an equal stage, which shows that the writer loses
    // nothing the parser needs.
    const ParseResult<StageModule> parsed = ParseStage(kPinnedDaily);
    ASSERT_TRUE(parsed) << parsed.error;
    EXPECT_EQ(*parsed.value, monday.stage);
    EXPECT_NE(BuildDailyStage(CivilDate{2027, 1, 5}).stage, monday.stage);
}

// Harder days need more shifts: Monday has 3 and Sunday 7, with no drop in between.
TEST(RandomStagesTest, DifficultyFollowsTheWeek) {
    EXPECT_EQ(DailyShifts(CivilDate{2027, 1, 4}), 3);   // Monday
    EXPECT_EQ(DailyShifts(CivilDate{2027, 1, 10}), 7);  // Sunday
    // Neighbours may be equal, but the table must not decrease. That makes its last entry the
    // largest, so the single check against kProofDepth below covers the whole week.
    for (std::size_t day = 1; day < kDailyShifts.size(); ++day) EXPECT_LE(kDailyShifts[day - 1], kDailyShifts[day]);
    EXPECT_LE(kDailyShifts.back(), kProofDepth);
    EXPECT_LT(EndlessShifts(Difficulty::Easy), EndlessShifts(Difficulty::Medium));
    EXPECT_LT(EndlessShifts(Difficulty::Medium), EndlessShifts(Difficulty::Hard));
    EXPECT_EQ(ParseDifficulty("hard"), Difficulty::Hard);
    // Difficulty names are matched with their case, so "Hard" gives no value instead of falling
    // back to a default.
    EXPECT_EQ(ParseDifficulty("Hard"), std::nullopt);
}

// A sample of 2027: every 23rd day walks through every weekday; each stage is proven shortest.
TEST(RandomStagesTest, DailyStagesOverAYearAreProvenShortest) {
    // 23 days is three weeks and two days, so each sample moves two weekdays on: Friday, Sunday,
    // Tuesday and so forth. Seven samples meet each weekday once, and the loop takes 16, from day
    // 0 to day 345.
    for (int day = 0; day < 365; day += 23) {
        const CivilDate date = AddDays(CivilDate{2027, 1, 1}, day);
        SCOPED_TRACE(DateText(date));
        const GeneratedStage generated = BuildDailyStage(date);
        ExpectProvenShortest(generated);
        // The solution length must equal the day's number of shifts. A stage whose shifts partly
        // cancel out would have a shorter solution and fail.
        EXPECT_EQ(static_cast<int>(generated.stage.steps.size()), DailyShifts(date));
    }
}

TEST(RandomStagesTest, EndlessStagesAreProvenShortestAndFollowTheirSeed) {
    // The seeds form a chain from 0, each derived from the one before, so the test also exercises
    // NextEndlessSeed.
    std::uint64_t seed = 0;
    for (int i = 0; i < 6; ++i) {
        // Rounds 0, 2 and 4 are easy, 1 and 3 are medium, and round 5 is hard.
        const Difficulty difficulty = i == 5 ? Difficulty::Hard : (i % 2 ? Difficulty::Medium : Difficulty::Easy);
        SCOPED_TRACE(std::to_string(seed) + " " + std::string(DifficultyName(difficulty)));
        const GeneratedStage generated = BuildEndlessStage(seed, difficulty);
        ExpectProvenShortest(generated);
        EXPECT_EQ(static_cast<int>(generated.stage.steps.size()), EndlessShifts(difficulty));
        // A second build from the same seed and difficulty must match the first, so generation may
        // not depend on state left by an earlier call.
        EXPECT_EQ(BuildEndlessStage(seed, difficulty).stage, generated.stage);
        seed = NextEndlessSeed(seed);
        EXPECT_LT(seed, kEndlessSeedLimit);
    }
    // Neighbouring seeds must not collapse into the same stage.
    EXPECT_NE(BuildEndlessStage(7, Difficulty::Easy).stage, BuildEndlessStage(8, Difficulty::Easy).stage);
}

}  // namespace
}  // namespace Game
