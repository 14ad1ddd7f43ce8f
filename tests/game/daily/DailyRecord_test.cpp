// [Daily] What daily play keeps beside the progress record: the day's stage (read back only for its own
// day and only when it is whole), the day's best, and the streak of days solved.
#include "game/daily/DailyRecord.h"

#include <gtest/gtest.h>

#include "game/model/RandomStages.h"
#include "game/model/StageWriter.h"
#include "game/progress/GameManager.h"
#include "platform/log/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/SwapService.h"
#include "support/TempDir.h"

namespace {

using Game::CivilDate;
using Game::DailyRecord;

// The literals "2027-01-04" and 120822 in the tests below belong to this date, so changing it
// means changing them too.
constexpr CivilDate kMonday{2027, 1, 4};

// The DailyRecord calls take no store, so the fixture installs its own as the playerPrefs service.
// Member order matters: prefs lives in dir and installed holds the address of prefs, so
// destruction in reverse order ends the scope first and removes the folder last.
class DailyRecordTest : public ::testing::Test {
  protected:
    DailyRecordTest() { Engine::Log::SetConsole(false); }
    ~DailyRecordTest() override { Engine::Log::SetConsole(true); }

    Engine::LogCapture log;
    TestSupport::TempDir dir;
    Engine::PlayerPrefs prefs{dir / "prefs.json"};
    Engine::ServicesScope installed{Testing::WithService(&Engine::Services::playerPrefs, &prefs)};
};

TEST_F(DailyRecordTest, TheDaysStageIsReadBackForItsOwnDayOnly) {
    const Game::StageModule stage = Game::BuildDailyStage(kMonday).stage;
    DailyRecord::SaveStage(kMonday, stage);
    // A second store opened on the same file sees only what reached the disk, so this holds
    // SaveStage to writing the file and not just the values in memory.
    EXPECT_EQ(Engine::PlayerPrefs(dir / "prefs.json").GetString(Game::kDailyStageKey), Game::StageFileText(stage));
    EXPECT_EQ(DailyRecord::LoadStage(kMonday), stage);
    EXPECT_EQ(DailyRecord::LoadStage(Game::AddDays(kMonday, 1)), std::nullopt);  // another day: built again
    EXPECT_EQ(prefs.GetString(Game::kSaveDataKey), "") << "the progress record is not touched";
}

TEST_F(DailyRecordTest, ABrokenStoredStageIsLoggedAndBuiltAgain) {
    Game::StageModule wrongSteps = Game::BuildDailyStage(kMonday).stage;
    // Still well-formed text, but without its last step the solution no longer ends at the target.
    wrongSteps.steps.pop_back();
    // Steps that still solve it, but more than a daily stage ever has (a row pulled there and back).
    Game::StageModule tooLong = Game::BuildDailyStage(kMonday).stage;
    // Each pass adds two steps that cancel out, so the loop stops one or two steps above
    // kProofDepth: with a depth of 6, three steps grow to 5, then 7.
    while (tooLong.steps.size() <= static_cast<std::size_t>(Game::kProofDepth))
        tooLong.steps.insert(tooLong.steps.begin(), {{"right", 1, 1, 0}, {"left", 1, 1, 0}});
    for (const std::string& stored : {std::string(R"({"colors": [1, 2], "solution": [1,)"),
                                      Game::StageFileText(wrongSteps), Game::StageFileText(tooLong)}) {
        SCOPED_TRACE(stored);
        prefs.SetString(Game::kDailyStageKey, stored);
        // The date has to match kMonday, or the stage would be turned down as another day's before
        // its content counted.
        prefs.SetString(Game::kDailyStageDateKey, "2027-01-04");
        EXPECT_EQ(DailyRecord::LoadStage(kMonday), std::nullopt);
        EXPECT_TRUE(log.ContainsPart("The stored daily stage of 2027-01-04 cannot be played"));
    }
}

TEST_F(DailyRecordTest, TheDaysBestAndTheStreak) {
    const Game::LevelResult slow{5, 3, 2}, fast{3, 3, 3};
    DailyRecord::OfferResult(kMonday, slow);
    DailyRecord::OfferResult(kMonday, fast);
    DailyRecord::OfferResult(kMonday, slow);  // not better: the best stays
    EXPECT_EQ(DailyRecord::LoadResults().Best(120822), fast);
    DailyRecord::OfferResult(Game::AddDays(kMonday, 1), slow);
    DailyRecord::OfferResult(Game::AddDays(kMonday, 3), slow);  // a day missed before this one

    const Game::LevelResults days = DailyRecord::LoadResults();
    struct Case {
        int daysAfterMonday;
        int streak;
    };
    // Solved days are offsets 0, 1 and 3. A day not yet solved keeps the run that ended the day
    // before, so offset 2 still gives 2 and offset 4 gives 1; at offset 5 the day before is
    // unsolved too, hence 0. Later days never count, so -1 gives 0.
    for (const Case c : {Case{0, 1}, Case{1, 2}, Case{2, 2}, Case{3, 1}, Case{4, 1}, Case{5, 0}, Case{-1, 0}}) {
        SCOPED_TRACE(c.daysAfterMonday);
        EXPECT_EQ(Game::SolvedStreak(days, Game::AddDays(kMonday, c.daysAfterMonday)), c.streak);
    }
    EXPECT_EQ(prefs.GetString(Game::kBestResultsKey), "") << "the shipped levels' results are their own";
}

TEST_F(DailyRecordTest, UnreadableResultsAreKeptAsideAndPlayGoesOn) {
    prefs.SetString(Game::kDailyResultsKey, "not json");
    EXPECT_TRUE(DailyRecord::LoadResults().empty());
    // The bad text survives under a second key, so storing new results does not destroy it.
    EXPECT_EQ(prefs.GetString("Tileloop.dailyResults.unreadable"), "not json");
    EXPECT_TRUE(log.ContainsPart("Daily results under \"Tileloop.dailyResults\" cannot be read"));
}

}  // namespace
