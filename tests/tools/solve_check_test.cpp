// [tileloop-scores] The server's replay of a posted solve agrees with the game's scoring on every
// shipped stage and every day of a year, and refuses what does not solve or claims too much.
#include <gtest/gtest.h>

#ifdef TILELOOP_SOLVE_CHECK

#include <fstream>
#include <thread>

#include "SolveCheck.h"
#include "StageFiles.h"
#include "game/model/ParallelFor.h"
#include "game/model/RandomStages.h"
#include "game/model/ShiftText.h"
#include "game/model/SolveScore.h"
#include "game/model/StageIds.h"
#include "support/TempDir.h"

namespace {

using Scores::SolveCheck;
using Scores::SolveVerdict;
using Kind = SolveVerdict::Kind;

constexpr Game::CivilDate kToday{2027, 1, 4};

std::string ShiftsOf(const std::vector<Game::HintStepModule>& steps) {
    std::vector<Game::LineShift> shifts;
    for (const Game::HintStepModule& step : steps) shifts.push_back(*Game::FromHintStep(step));
    return Game::FormatShifts(shifts);
}

std::unique_ptr<SolveCheck> OpenShipped() {
    std::string error;
    std::vector<std::string> problems;
    auto check = SolveCheck::Open(TILELOOP_SOURCE_ASSETS, {}, error, problems);
    EXPECT_TRUE(check) << error;
    EXPECT_TRUE(problems.empty()) << problems.front();
    return check;
}

// The stored solution earns full marks; the same with a wasted shift and its undo in front earns
// what the game's scoring says for two more moves, and claiming full marks for it is refused.
void ExpectJudgedLikeTheGame(SolveCheck& check, std::int32_t levelId, const std::vector<Game::HintStepModule>& steps,
                             const Game::CivilDate& today = kToday) {
    SCOPED_TRACE("level " + std::to_string(levelId));
    const std::string shortest = ShiftsOf(steps);
    const SolveVerdict best = check.Judge(levelId, shortest, 1000, 3, today);
    EXPECT_EQ(best.kind, Kind::Solved) << best.why;
    EXPECT_EQ(best.moves, static_cast<int>(steps.size()));
    EXPECT_EQ(best.earned.score, 1000);
    EXPECT_EQ(best.earned.stars, 3);

    const std::string longer = "r0+1 r0-1" + (shortest.empty() ? "" : " " + shortest);
    const Game::LevelScore expected = Game::ScoreOfSolve(static_cast<int>(steps.size()) + 2, static_cast<int>(steps.size()));
    const SolveVerdict slower = check.Judge(levelId, longer, expected.score, expected.stars, today);
    EXPECT_EQ(slower.kind, Kind::Solved) << slower.why;
    EXPECT_EQ(slower.moves, static_cast<int>(steps.size()) + 2);
    EXPECT_EQ(check.Judge(levelId, longer, 1000, 3, today).kind, Kind::ClaimDiffers);
}

TEST(SolveCheckTest, EveryShippedStageIsJudgedLikeTheGame) {
    const auto check = OpenShipped();
    ASSERT_TRUE(check);
    const StageTool::LoadedStages shipped = StageTool::LoadStages(TILELOOP_SOURCE_ASSETS);
    ASSERT_EQ(check->shippedCount(), static_cast<int>(shipped.stages.size()));
    for (const StageTool::LoadedStage& stage : shipped.stages) ExpectJudgedLikeTheGame(*check, stage.level, stage.stage.steps);
}

// The game builds each day's stage on the device; the server rebuilds it from the level id alone, and
// the day's stored solution earns full marks there. A sample of days is also built as the game builds
// it, to see both sides hold the same stage.
TEST(SolveCheckTest, EveryDayOfAYearIsJudgedLikeTheGame) {
    constexpr int kDays = 365;
    const int threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 6u));
    std::string error;
    std::vector<std::string> problems;
    const auto check = SolveCheck::Open(TILELOOP_SOURCE_ASSETS, {.cacheSize = 512, .concurrentBuilds = threads}, error, problems);
    ASSERT_TRUE(check) << error;
    std::vector<std::shared_ptr<const Scores::CheckedStage>> stages(kDays);
    Game::ParallelFor(kDays, threads, [&](int i) {
        const Game::CivilDate date = Game::AddDays(Game::CivilDate{2027, 1, 1}, i);
        stages[static_cast<std::size_t>(i)] = check->Stage(Game::DateLevelId(date));
    });
    for (int i = 0; i < kDays; ++i) {
        const Game::CivilDate date = Game::AddDays(Game::CivilDate{2027, 1, 1}, i);
        const auto& stage = stages[static_cast<std::size_t>(i)];
        ASSERT_TRUE(stage) << Game::DateText(date);
        EXPECT_EQ(static_cast<int>(stage->solution.size()), Game::DailyShifts(date)) << Game::DateText(date);
        // Judged against the year's last day as today, so none is still to come.
        const SolveVerdict verdict = check->Judge(Game::DateLevelId(date), Game::FormatShifts(stage->solution), 1000,
                                                  3, Game::CivilDate{2027, 12, 31});
        EXPECT_EQ(verdict.kind, Kind::Solved) << Game::DateText(date) << ": " << verdict.why;
        EXPECT_EQ(verdict.moves, Game::DailyShifts(date)) << Game::DateText(date);
    }
    for (int i = 0; i < kDays; i += 53) {
        const Game::CivilDate date = Game::AddDays(Game::CivilDate{2027, 1, 1}, i);
        ExpectJudgedLikeTheGame(*check, Game::DateLevelId(date), Game::BuildDailyStage(date).stage.steps,
                                Game::CivilDate{2027, 12, 31});
    }
}

TEST(SolveCheckTest, AnEndlessStageIsRebuiltFromItsSeedAndDifficulty) {
    const auto check = OpenShipped();
    ASSERT_TRUE(check);
    const Game::StageRef ref = *Game::EndlessStageRef(4321, Game::Difficulty::Medium);
    const Game::GeneratedStage stage = Game::BuildEndlessStage(ref.seed, ref.difficulty);
    ExpectJudgedLikeTheGame(*check, ref.levelId, stage.stage.steps);
    // The same seed at another difficulty is another stage.
    const Game::StageRef hard = *Game::EndlessStageRef(4321, Game::Difficulty::Hard);
    EXPECT_EQ(check->Judge(hard.levelId, ShiftsOf(stage.stage.steps), 1000, 3, kToday).kind, Kind::NotSolved);
}

TEST(SolveCheckTest, WhatDoesNotSolveOrCannotBeReadIsRefused) {
    const auto check = OpenShipped();
    ASSERT_TRUE(check);
    const StageTool::LoadedStages shipped = StageTool::LoadStages(TILELOOP_SOURCE_ASSETS);
    const Game::StageModule& five = shipped.stages.at(4).stage;
    ASSERT_GE(five.steps.size(), 2u);
    const std::string solution = ShiftsOf(five.steps);
    const std::string allButLast = ShiftsOf({five.steps.begin(), five.steps.end() - 1});
    const std::int32_t tomorrow = Game::DateLevelId(Game::AddDays(kToday, 1));
    const std::int32_t afterTomorrow = Game::DateLevelId(Game::AddDays(kToday, 2));
    struct Case {
        std::int32_t level;
        std::string shifts;
        Kind kind;
    } const cases[] = {
        {5, solution, Kind::Solved},
        {5, allButLast, Kind::NotSolved},
        {5, "", Kind::NotSolved},
        {5, "r6+1", Kind::Unreadable},  // no seventh row
        {5, "r0+1  r0-1", Kind::Unreadable},
        {5, "junk", Kind::Unreadable},
        {6, solution, Kind::NotSolved},  // another stage's solution
        {static_cast<std::int32_t>(shipped.stages.size()) + 1, solution, Kind::UnknownStage},
        {5'000'000, solution, Kind::UnknownStage},  // between the days and the endless ids
        {afterTomorrow, solution, Kind::FutureDay},
        {afterTomorrow, "junk", Kind::FutureDay},
    };
    for (const Case& c : cases) {
        const SolveVerdict verdict = check->Judge(c.level, c.shifts, 1000, 3, kToday);
        EXPECT_EQ(verdict.kind, c.kind) << c.level << " \"" << c.shifts << "\": " << verdict.why;
        EXPECT_EQ(verdict.why.empty(), c.kind == Kind::Solved);
    }
    // Tomorrow (UTC) is some players' today.
    EXPECT_NE(check->Judge(tomorrow, "", 1000, 3, kToday).kind, Kind::FutureDay);
    EXPECT_FALSE(Scores::IsFutureDay(tomorrow, kToday));
    EXPECT_TRUE(Scores::IsFutureDay(afterTomorrow, kToday));
    EXPECT_FALSE(Scores::IsFutureDay(5, kToday));
}

TEST(SolveCheckTest, BuiltStagesAreCachedAndTheOldestGoFirst) {
    std::string error;
    std::vector<std::string> problems;
    const auto check = SolveCheck::Open(TILELOOP_SOURCE_ASSETS, {.cacheSize = 2, .concurrentBuilds = 1}, error, problems);
    ASSERT_TRUE(check) << error;
    const std::int32_t day1 = Game::DateLevelId(kToday);
    const std::int32_t day2 = Game::DateLevelId(Game::AddDays(kToday, 1));
    const std::int32_t day3 = Game::DateLevelId(Game::AddDays(kToday, 2));
    const auto first = check->Stage(day1);
    ASSERT_TRUE(first);
    EXPECT_EQ(check->Stage(day1), first);  // the same object: not built again
    (void)check->Stage(day2);
    EXPECT_EQ(check->Stage(day1), first);  // day1 is now the newest
    (void)check->Stage(day3);              // day2 goes
    EXPECT_EQ(check->Stage(day1), first);
    const auto again = check->Stage(day2);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->start == check->Stage(day2)->start);
}

TEST(SolveCheckTest, AStagesFolderWithoutAnIndexIsAnError) {
    TestSupport::TempDir empty;
    std::string error;
    std::vector<std::string> problems;
    EXPECT_FALSE(SolveCheck::Open(empty.path(), {}, error, problems));
    EXPECT_NE(error.find("stageInfo.json"), std::string::npos) << error;

    // A broken stage file is reported; the others still judge.
    std::filesystem::create_directories(empty / "data");
    std::ofstream(empty / "stageInfo.json") << R"({"stage1": "a.json", "stage2": "b.json"})";
    std::filesystem::copy_file(std::string(TILELOOP_SOURCE_ASSETS) + "/data/stage1.json", empty / "data" / "a.json");
    std::ofstream(empty / "data" / "b.json") << "{";
    const auto check = SolveCheck::Open(empty.path(), {}, error, problems);
    ASSERT_TRUE(check) << error;
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("b.json"), std::string::npos) << problems[0];
    EXPECT_TRUE(check->Stage(1));
    EXPECT_FALSE(check->Stage(2));
}

}  // namespace

#endif
