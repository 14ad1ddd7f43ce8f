// [e2e][tileloop] Whole sessions of the real binary, headless, driven by recorded touches: the first ten
// shipped levels played by their stored steps with what the session leaves in the data folder for the next
// launch, broken packaged files that leave the rest playable, and ten launches of one data folder.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/services/RateManager.h"
#include "game/model/StageParser.h"
#include "game/play/PlayLog.h"
#include "game/progress/DataSaveModule.h"
#include "game/progress/GameManager.h"
#include "platform/storage/Crypto.h"
#include "platform/storage/FileBackedPrefs.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/StageScript.h"
#include "support/TempDir.h"
#include "support/TileloopProcess.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Testing::StageScript;

// Script frames at the fixed 1/60 s step (the same on a loaded machine): the logo scene hands over after
// about 4 s and the level grid has faded in by frame 310; a screen switch takes 30 frames; the win popup
// opens 2.5 s after the winning line settles.
constexpr int kManagersStarted = 210;  // after the logo animation
constexpr int kGridOpen = 330;
constexpr int kBoardReady = 70;  // after a screen switch
constexpr int kNextBoard = 10;   // NEXT builds the next board at once
constexpr int kWinPopupShown = 165;
constexpr int kInterstitialClosable = 320;  // the house ad's close button shows after 5 s
constexpr Engine::Vec2 kNextButton{540, 880};
constexpr Engine::Vec2 kHouseAdClose{930, 1750};  // 120 px, 90 px in from the right, 110 px down
constexpr Engine::Vec2 kTutorialTap{540, 300};    // the first level 1 opens with the tutorial; a tap closes it

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int Count(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

Game::StageModule ShippedStage(int level) {
    const fs::path file = fs::path(TILELOOP_SOURCE_ASSETS) / "data" / ("stage" + std::to_string(level) + ".json");
    auto stage = Game::ParseStage(ReadFile(file));
    EXPECT_TRUE(stage) << file << ": " << stage.error;
    return stage ? *stage.value : Game::StageModule{};
}

// Wins that show an interstitial: levels from the shipped "fromLevel" 3 on that are not prime.
bool ShowsInterstitial(int level) { return level == 4 || level == 6 || level == 8 || level == 9 || level == 10; }

// Level 1 picked on the grid and its tutorial closed, then each level up to `last` won by its stored
// steps and left by NEXT, closing the house interstitial where one shows.
StageScript PlayFromLevelOne(int last) {
    StageScript script;
    script.Wait(kGridOpen);
    script.Tap(StageScript::LevelButton(1));
    script.Wait(kBoardReady);
    script.Tap(kTutorialTap);
    script.Wait(kNextBoard);
    for (int level = 1; level <= last; ++level) {
        script.PlaySteps(ShippedStage(level));
        script.Wait(kWinPopupShown);
        if (ShowsInterstitial(level)) {
            script.Wait(kInterstitialClosable);
            script.Tap(kHouseAdClose);
            script.Wait(kNextBoard);
        }
        script.Tap(kNextButton);
        script.Wait(kNextBoard);
    }
    return script;
}

// Puts a folder first on the search path for the launches made while it lives.
class ScopedPath {
  public:
    explicit ScopedPath(const fs::path& first) : _old(std::getenv("PATH") ? std::getenv("PATH") : "") {
        setenv("PATH", (first.string() + ":" + _old).c_str(), 1);
    }
    ~ScopedPath() { setenv("PATH", _old.c_str(), 1); }
    ScopedPath(const ScopedPath&) = delete;
    ScopedPath& operator=(const ScopedPath&) = delete;

  private:
    std::string _old;
};

class ProductSession : public ::testing::Test {
  protected:
    struct Launch {
        int exitCode = -1;
        std::string log;
    };

    Launch Run(int frames, const StageScript* script = nullptr, const fs::path& assets = {}) {
        ++_launches;
        const std::string tag = std::to_string(_launches);
        std::vector<std::string> args{"--headless", "--frames", std::to_string(frames), "--data-dir", data.string()};
        if (!assets.empty()) args.insert(args.end(), {"--assets", assets.string()});
        if (script) {
            const fs::path file = dir / ("script" + tag + ".txt");
            std::ofstream(file) << script->text();
            args.insert(args.end(), {"--script", file.string()});
        }
        const fs::path output = dir / ("log" + tag + ".txt");
        Launch launch;
        launch.exitCode = Testing::RunTileloop(args, output.string());
        launch.log = ReadFile(output);
        return launch;
    }

    // A packaged copy with the analytics clients on; they record to JSON lines under the data folder.
    fs::path AssetsWithAnalytics() const {
        const fs::path assets = dir / "assets";
        fs::copy(TILELOOP_SOURCE_ASSETS, assets, fs::copy_options::recursive);
        Json settings = Json::parse(std::ifstream(assets / "DravelSettings.json"));
        settings["LoadAnalyticsModule"] = true;
        settings["analyticsProviders"] = {"Singular", "Facebook", "Ironsource"};
        settings["interstitialMinSeconds"] = 0;  // the level pacing alone: the scripts close each paced ad
        std::ofstream(assets / "DravelSettings.json") << settings.dump(2);
        return assets;
    }
    // The screen names of the "Show" events in one analytics file, in order.
    std::vector<std::string> ScreensViewed(const char* file) const {
        std::vector<std::string> screens;
        std::ifstream in(data / "analytics" / file);
        for (std::string text; std::getline(in, text);) {
            const Json line = Json::parse(text, nullptr, false);
            EXPECT_FALSE(line.is_discarded()) << file << ": " << text;
            if (line.is_discarded()) continue;
            const Json shown = line.value("arguments", Json::object()).value("arguments", Json::array());
            if (line.value("arguments", Json::object()).value("name", "") == "Show" && !shown.empty())
                screens.push_back(shown[0].value("screenName", ""));
        }
        return screens;
    }

    // levelMax of the saved progress record, read as the game reads it; -1 when there is none.
    int StoredLevelMax() const {
        Engine::PlayerPrefs prefs(data / "PlayerPrefs.json");
        const auto json = Engine::Base64Decode(prefs.GetString(Game::kSaveDataKey));
        if (!json) return -1;
        const auto record = Game::DataSaveModule::FromJson(*json);
        return record ? record.value->levelMax.GetValue() : -1;
    }

    TestSupport::TempDir dir;
    fs::path data = dir / "data";

  private:
    int _launches = 0;
};

TEST_F(ProductSession, TenLevelsPlayedByTheirStepsStayUnlockedAfterARelaunch) {
    const fs::path assets = AssetsWithAnalytics();
    const StageScript script = PlayFromLevelOne(10);
    const Launch played = Run(script.frame() + 10, &script, assets);
    ASSERT_EQ(played.exitCode, 0) << played.log;
    EXPECT_EQ(StoredLevelMax(), 11) << played.log;

    // Each level started, and its win asked for an interstitial, shown only on the non-prime levels.
    std::size_t at = 0;
    for (int level = 1; level <= 11; ++level) {
        const std::size_t start = played.log.find(Game::PlayLog::StageStart(level), at);
        ASSERT_NE(start, std::string::npos) << "level " << level << " never started";
        if (level > 1) {
            const std::string won = played.log.substr(at, start - at);
            EXPECT_EQ(Count(won, "WILL SHOW INTERSTITIAL = True"), ShowsInterstitial(level - 1) ? 1 : 0)
                << "level " << level - 1 << ":\n"
                << won;
            EXPECT_EQ(Count(won, "KORVO: Interstitial from provider 0"), ShowsInterstitial(level - 1) ? 1 : 0)
                << "level " << level - 1 << ":\n"
                << won;
        }
        at = start;
    }
    EXPECT_EQ(played.log.find(Game::PlayLog::StageStart(12)), std::string::npos);

    // Relaunched: the grid opens level 11 but keeps level 12 locked (a development build opens every level).
    StageScript pick;
    pick.Wait(kGridOpen);
#ifndef TILELOOP_DEV_BUILD
    pick.Tap(StageScript::LevelButton(12));
    pick.Wait(kBoardReady);
#endif
    pick.Tap(StageScript::LevelButton(11));
    pick.Wait(kBoardReady);
    const Launch again = Run(pick.frame(), &pick, assets);
    ASSERT_EQ(again.exitCode, 0) << again.log;
    EXPECT_NE(again.log.find(Game::PlayLog::StageStart(11)), std::string::npos) << again.log;
#ifndef TILELOOP_DEV_BUILD
    EXPECT_EQ(again.log.find(Game::PlayLog::StageStart(12)), std::string::npos) << again.log;
#endif
    EXPECT_EQ(StoredLevelMax(), 11);

    // A screen reports its first showing in a launch: the ten wins are one "Win".
    EXPECT_EQ(ScreensViewed("attribution.jsonl"),
              (std::vector<std::string>{"Level Select", "Play", "Win", "Level Select", "Play"}));
}

// A packaged copy with a broken stage 2, a tile picture and a sound gone: each is logged, level 1 is still
// won, level 2 is refused, and the game runs to the end of the session.
TEST_F(ProductSession, BrokenAssetsAreLoggedAndTheRestPlays) {
    const fs::path assets = dir / "assets";
    fs::copy(TILELOOP_SOURCE_ASSETS, assets, fs::copy_options::recursive);
    std::ofstream(assets / "data" / "stage2.json", std::ios::trunc) << R"({"colors": [4, 6], "solution": [1, 1,)";
    ASSERT_TRUE(fs::remove(assets / "pictures" / "tile_7.png"));  // level 1 shows colour 7
    ASSERT_TRUE(fs::remove(assets / "sounds" / "SE_Move.ogg"));   // played at every wrap of a drag

    // Level 1 won and NEXT pressed, onto the broken level 2, which sends the player back to the level grid;
    // level 1 picked there is won again and left by NEXT.
    StageScript script = PlayFromLevelOne(1);
    script.Wait(kBoardReady);
    script.Tap(StageScript::LevelButton(1));
    script.Wait(kBoardReady);
    script.PlaySteps(ShippedStage(1));
    script.Wait(kWinPopupShown);
    script.Tap(kNextButton);
    script.Wait(kBoardReady);
    const Launch run = Run(script.frame(), &script, assets);
    ASSERT_EQ(run.exitCode, 0) << run.log;  // ran every frame
    EXPECT_EQ(StoredLevelMax(), 2);
    for (const std::string& logged : {
             std::string("[error] Sound 'SE_Move' couldn't be loaded: not found; using silence."),
             "[error] Could not load the picture " + (assets / "pictures" / "tile_7.png").string(),
             std::string("[error] Stage 2 cannot be built: not JSON"),
             std::string("[warning] Level 2 cannot be played; back to the level grid"),
         })
        EXPECT_NE(run.log.find(logged), std::string::npos) << logged << "\n" << run.log;
    EXPECT_EQ(run.log.find(Game::PlayLog::StageStart(2)), std::string::npos);
    EXPECT_EQ(Count(run.log, Game::PlayLog::StageStart(1)), 2) << run.log;
    EXPECT_EQ(Count(run.log, "[error] Stage 2 cannot be built"), 2) << run.log;  // NEXT on each win popup
}

// Ten launches on one data folder: every launch replaces the three pending reminders, and the tenth, by a
// player with 100 minutes played, asks for a review: on the desktop the game's own rate dialog, and
// nothing opens while the player has not tapped RATE.
TEST_F(ProductSession, RemindersAreReplacedEachLaunchAndTheTenthLaunchAsksForAReview) {
    // An address would go to a recording stand-in for the desktop's URL opener.
    const fs::path bin = dir / "bin";
    fs::create_directories(bin);
    const fs::path opened = dir / "opened.txt";
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\necho \"$1\" >> '" << opened.string() << "'\n";
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const ScopedPath path(bin);

    for (int launch = 1; launch <= 10; ++launch) {
        SCOPED_TRACE("launch " + std::to_string(launch));
        const Launch run = Run(kManagersStarted);
        ASSERT_EQ(run.exitCode, 0) << run.log;
        EXPECT_NE(run.log.find("Korvo.RateManager App Launch : " + std::to_string(launch)), std::string::npos)
            << run.log;
        for (int id = 1; id <= 3; ++id) {
            const std::string reminder = "Local notification " + std::to_string(id);
            EXPECT_EQ(Count(run.log, reminder + " cancelled"), launch == 1 ? 0 : 1) << run.log;
            EXPECT_EQ(Count(run.log, reminder + " scheduled"), 1) << run.log;
        }
        const std::string reminders = ReadFile(data / "LocalNotifications.json");
        EXPECT_EQ(Count(reminders, "\"id\""), 3) << reminders;
        const bool asked =
            run.log.find("Korvo.RateManager: no store review flow; showing the rate dialog") != std::string::npos;
        EXPECT_EQ(asked, launch == 10) << run.log;
        if (launch == 9) {  // past the first prompt window of play time
            Engine::FileBackedPrefs prefs(data / "KorvoPrefs.json");
            prefs.SetProtected(true);
            prefs.SetFloat(Korvo::RateManager::kGameTimeKey, 100 * 60.0f);
            ASSERT_TRUE(prefs.Flush());
        }
    }
    // The opener would run on its own; give it time to show that it was never started.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(ReadFile(opened), "");
}

}  // namespace
