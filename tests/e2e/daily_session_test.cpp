// [e2e][tileloop][daily] The real binary, headless, on a fixed day (TILELOOP_DATE): the day's stage is the
// same on two data folders and another on the next day, it is played by keys to the win popup, and a
// relaunch on the same day takes it from the store and shows it solved with its stars and the streak.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/daily/DailyRecord.h"
#include "game/model/RandomStages.h"
#include "game/model/StageWriter.h"
#include "game/progress/LevelResults.h"
#include "game/ui/ResultText.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/StageScript.h"
#include "support/TempDir.h"
#include "support/TileloopProcess.h"

namespace {

namespace fs = std::filesystem;
using Testing::StageScript;

constexpr int kGridOpen = 330;   // the logo scene has handed over and the level grid faded in
constexpr int kBoardReady = 70;  // after a screen switch
constexpr int kWinPopupShown = 165;
// Headless frames run faster than real time, and the shared workers may still be scaling pictures: a
// search on a worker gets this many frames (some seconds on a loaded machine) to finish.
constexpr int kBuildFrames = 3000;
constexpr Game::CivilDate kMonday{2027, 1, 4};
constexpr Engine::Vec2 kNextButton{540, 880};  // on the win popup

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The day the launches below take as today.
class ScopedToday {
  public:
    explicit ScopedToday(const Game::CivilDate& date) { setenv("TILELOOP_DATE", Game::DateText(date).c_str(), 1); }
    ~ScopedToday() { unsetenv("TILELOOP_DATE"); }
    ScopedToday(const ScopedToday&) = delete;
    ScopedToday& operator=(const ScopedToday&) = delete;
};

class DailySession : public ::testing::Test {
  protected:
    std::string Run(const fs::path& data, int frames, const StageScript* script = nullptr) {
        const std::string tag = std::to_string(++_launches);
        std::vector<std::string> args{"--headless", "--frames", std::to_string(frames), "--data-dir", data.string()};
        if (script) {
            const fs::path file = dir / ("script" + tag + ".txt");
            std::ofstream(file) << script->text();
            args.insert(args.end(), {"--script", file.string()});
        }
        const fs::path output = dir / ("log" + tag + ".txt");
        EXPECT_EQ(Testing::RunTileloop(args, output.string()), 0) << ReadFile(output);
        return ReadFile(output);
    }
    static std::string Stored(const fs::path& data, std::string_view key) {
        return Engine::PlayerPrefs(data / "PlayerPrefs.json").GetString(key);
    }

    TestSupport::TempDir dir;

  private:
    int _launches = 0;
};

TEST_F(DailySession, TheDayHasOneStageOnEveryDeviceAndTheNextDayAnother) {
    const std::string monday = Game::StageFileText(Game::BuildDailyStage(kMonday).stage);
    {
        const ScopedToday today(kMonday);
        for (const char* folder : {"first", "second"}) {
            const std::string log = Run(dir / folder, kGridOpen + kBuildFrames);
            EXPECT_NE(log.find("Daily stage of 2027-01-04 ready: 3 shifts, proven shortest"), std::string::npos) << log;
            EXPECT_EQ(Stored(dir / folder, Game::kDailyStageKey), monday) << folder;
            EXPECT_EQ(Stored(dir / folder, Game::kDailyStageDateKey), "2027-01-04");
        }
    }
    const ScopedToday tomorrow(Game::AddDays(kMonday, 1));
    const std::string log = Run(dir / "first", kGridOpen + kBuildFrames);
    EXPECT_NE(log.find("Daily stage of 2027-01-05 is being built"), std::string::npos) << log;
    const std::string tuesday = Stored(dir / "first", Game::kDailyStageKey);
    EXPECT_EQ(tuesday, Game::StageFileText(Game::BuildDailyStage(Game::AddDays(kMonday, 1)).stage));
    EXPECT_NE(tuesday, monday);
}

TEST_F(DailySession, TheDayPlayedByKeysShowsSolvedWithItsStarsAndStreakAfterARelaunch) {
    const ScopedToday today(kMonday);
    const Game::StageModule stage = Game::BuildDailyStage(kMonday).stage;
    int moves = 0;  // one per cell by keys
    for (const Game::HintStepModule& step : stage.steps) moves += step.positions;
    const int stars = Game::StarsFor(moves, static_cast<int>(stage.steps.size()));
    const fs::path data = dir / "data";

    StageScript play;
    play.Wait(kGridOpen + kBuildFrames);
    play.Key("d");  // from the level grid, where the game opens
    play.Wait(kBoardReady);
    play.PlayStepsByKeys(stage);
    play.Wait(kWinPopupShown);
    const std::string played = Run(data, play.frame(), &play);
    EXPECT_NE(played.find("Start level"), std::string::npos) << played;
    const Game::ParseResult<Game::LevelResults> results =
        Game::LevelResults::FromJson(Stored(data, Game::kDailyResultsKey));
    ASSERT_TRUE(results) << results.error << "\n" << played;
    EXPECT_EQ(results.value->Best(120822), (Game::LevelResult{moves, 3, stars})) << played;
    EXPECT_EQ(Stored(data, "Tileloop.bestResults"), "") << "the shipped levels' results are untouched";

    // Relaunched the same day: no search, and E on the grid opens the menu (with the endless popup).
    StageScript menu;
    menu.Wait(kGridOpen);
    menu.Key("e");
    menu.Wait(kBoardReady + kBuildFrames);
    const std::string again = Run(data, menu.frame(), &menu);
    EXPECT_NE(again.find("Daily stage of 2027-01-04 taken from the store"), std::string::npos) << again;
    EXPECT_EQ(again.find("is being built"), std::string::npos) << again;
    EXPECT_NE(again.find("Daily entry: Solved today " + Game::StarText(stars) + "; Streak: 1 day\n"), std::string::npos)
        << again;

    // The next day the streak still counts yesterday's solve, and today's is open.
    const ScopedToday tomorrow(Game::AddDays(kMonday, 1));
    const std::string next = Run(data, menu.frame(), &menu);
    EXPECT_NE(next.find("Daily entry: Today's stage is ready; Streak: 1 day\n"), std::string::npos) << next;
}

// A seed typed on the endless popup plays the same stage `tileloop-stages endless 42 medium` prints; won by
// keys, the win popup's NEXT plays the run's next seed.
TEST_F(DailySession, ATypedEndlessSeedPlaysItsStageAndNextTheRunsNext) {
    const ScopedToday today(kMonday);
    const Game::StageModule first = Game::BuildEndlessStage(42, Game::Difficulty::Medium).stage;
    const Game::StageModule second = Game::BuildEndlessStage(Game::NextEndlessSeed(42), Game::Difficulty::Medium).stage;
    StageScript script;
    script.Wait(kGridOpen);
    for (const char* key : {"e", "4", "2", "m"}) {
        script.Key(key);
        if (*key == 'e') script.Wait(kBoardReady);
    }
    script.Wait(kBuildFrames + kBoardReady);
    script.PlayStepsByKeys(first);
    script.Wait(kWinPopupShown + kBuildFrames);  // the next seed's stage is built meanwhile
    script.Tap(kNextButton);
    script.Wait(kBuildFrames + kBoardReady);
    const std::string log = Run(dir / "data", script.frame(), &script);
    const std::size_t started = log.find("data  : " + Game::ToText(first));
    ASSERT_NE(started, std::string::npos) << log;
    EXPECT_NE(log.find("data  : " + Game::ToText(second), started), std::string::npos) << log;
    EXPECT_EQ(Stored(dir / "data", Game::kDailyResultsKey), "") << "an endless win is not a day's result";
}

}  // namespace
