// [e2e][Analytics] The real binary, headless, with analytics on and privacy regulation applying: nothing is
// recorded while the terms step waits; once accepted, the JSON-line files hold the services' set-up and
// the screens that were played, and tileloop-events summarises them.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "local/ConsentDialogView.h"
#include "local/LocalConsentDialogService.h"
#include "game/model/StageParser.h"
#include "platform/storage/FileBackedPrefs.h"
#include "support/StageScript.h"
#include "support/TempDir.h"
#include "support/TileloopProcess.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Script frames at the fixed 1/60 s step: the terms dialog opens after the 3 s logo (frame 180); once it
// is answered the game scene loads a second later and the level grid has faded in within 1.5 s more.
constexpr int kAcceptFrame = 240;
constexpr int kLevelOneFrame = 480;
constexpr int kFrames = 1000;  // past the 10 s retention check after the managers start

std::vector<Json> Lines(const fs::path& file) {
    std::vector<Json> lines;
    std::ifstream in(file);
    std::string text;
    while (std::getline(in, text)) lines.push_back(Json::parse(text));
    return lines;
}

// "call name" for each line, e.g. "Event Show", "Initialize"; the ad network's own reports (ad revenue,
// impressions), which reach the same clients from the ads layer, are left out.
std::vector<std::string> Calls(const fs::path& file) {
    std::vector<std::string> calls;
    for (const Json& line : Lines(file)) {
        std::string call = line["call"];
        if (call == "AdRevenue" || call == "ImpressionDataUpdate") continue;
        if (line["arguments"].contains("name")) call += " " + line["arguments"]["name"].get<std::string>();
        calls.push_back(call);
    }
    return calls;
}

#ifdef TILELOOP_EVENTS_TOOL
// Runs a program directly (no shell) with its standard output in a file; the exit status, or -1.
int RunToFile(std::vector<std::string> argv, const std::string& output) {
    std::vector<char*> raw;
    for (std::string& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}
#endif

class AnalyticsBinaryTest : public ::testing::Test {
  protected:
    AnalyticsBinaryTest() {
        fs::copy(TILELOOP_SOURCE_ASSETS, assets, fs::copy_options::recursive);
        Json settings = Json::parse(std::ifstream(assets / "DravelSettings.json"));
        settings["LoadAnalyticsModule"] = true;
        settings["analyticsProviders"] = {"Singular", "Facebook", "Ironsource"};
        settings["analyticsSettings"]["homeScreen"] = true;
        settings["LoadRateManager"] = false;
        std::ofstream(assets / "DravelSettings.json") << settings.dump(2);
        // A player in a regulated region, before any answer.
        Engine::FileBackedPrefs prefs(data / "KorvoPrefs.json");
        prefs.SetProtected(true);
        prefs.SetString(Engine::LocalConsentDialogService::kRegionKey, "DE");
        EXPECT_TRUE(prefs.Flush());
    }
    int Run(const std::string& script, const std::string& output = {}) {
        std::vector<std::string> args{"--headless", "--frames",   std::to_string(kFrames), "--assets", assets.string(),
                                      "--data-dir", data.string()};
        if (!script.empty()) {
            std::ofstream(dir / "script.txt") << script;
            args.insert(args.end(), {"--script", (dir / "script.txt").string()});
        }
        return Testing::RunTileloop(args, output);
    }
    fs::path File(const char* name) const { return data / "analytics" / name; }
#ifdef TILELOOP_EVENTS_TOOL
    // What tileloop-events prints for the data folder; empty when it fails.
    std::string Summary() const {
        const std::string output = (dir / "summary.txt").string();
        if (RunToFile({TILELOOP_EVENTS_TOOL, data.string()}, output) != 0) return {};
        std::stringstream text;
        text << std::ifstream(output).rdbuf();
        return text.str();
    }
#endif

    TestSupport::TempDir dir;
    fs::path assets = dir / "assets";
    fs::path data = dir / "data";
};

TEST_F(AnalyticsBinaryTest, NothingIsRecordedBeforeConsentAndThePlayedScreensAfter) {
    ASSERT_EQ(Run(""), 0);
    for (const char* file : {"attribution.jsonl", "app_events.jsonl", "activity_analytics.jsonl"})
        EXPECT_TRUE(Lines(File(file)).empty()) << file;

    // Accept at the terms dialog, then open level 1.
    Testing::StageScript script;
    script.Wait(kAcceptFrame);
    script.Tap(Testing::StageScript::TermsButton(Engine::ConsentDialogView::kAcceptButtonName));
    script.Wait(kLevelOneFrame - script.frame());
    script.Tap(Testing::StageScript::LevelButton(1));
    ASSERT_EQ(Run(script.text()), 0);

    const std::vector<std::string> attribution = Calls(File("attribution.jsonl"));
    EXPECT_EQ(attribution, (std::vector<std::string>{"Configure", "SetLimitDataSharing", "TrackingOptIn",
                                                     "SetCustomUserId", "Initialize", "Event Show", "Event Show"}));
    std::vector<Json> lines = Lines(File("attribution.jsonl"));
    std::erase_if(lines, [](const Json& line) { return line["call"] == "AdRevenue"; });
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[1]["arguments"]["limited"], false);  // the player said yes
    EXPECT_EQ(lines[5]["arguments"]["arguments"][0]["screenName"], "Level Select");
    EXPECT_EQ(lines[6]["arguments"]["arguments"][0]["screenName"], "Play");
    EXPECT_EQ(Calls(File("app_events.jsonl")),
              (std::vector<std::string>{"Init", "ActivateApp", "LogAppEvent Show", "LogAppEvent Show"}));
    const std::vector<std::string> activity = Calls(File("activity_analytics.jsonl"));
    ASSERT_GE(activity.size(), 2u);
    EXPECT_EQ((std::vector<std::string>(activity.end() - 2, activity.end())),
              (std::vector<std::string>{"SendCustomActivity Show_Level_Select", "SendCustomActivity Show_Play"}));

#ifdef TILELOOP_EVENTS_TOOL  // a build with the tools: the summary tool reads the same files
    const std::string summary = Summary();
    EXPECT_NE(summary.find("screens viewed: Level Select 1, Play 1"), std::string::npos) << summary;
#endif
}

TEST_F(AnalyticsBinaryTest, AWonLevelReachesEachServiceAndTheSummary) {
    std::ifstream stageFile(assets / "data" / "stage1.json");
    std::stringstream stageText;
    stageText << stageFile.rdbuf();
    const auto stage = Game::ParseStage(stageText.str());
    ASSERT_TRUE(stage) << stage.error;
    // Accept, open level 1, close the first-time "how to play" and replay the stored solution.
    Testing::StageScript script;
    script.Wait(kAcceptFrame);
    script.Tap(Testing::StageScript::TermsButton(Engine::ConsentDialogView::kAcceptButtonName));
    script.Wait(kLevelOneFrame - script.frame());
    script.Tap(Testing::StageScript::LevelButton(1));
    script.Wait(61);
    script.Tap({540, 300});
    script.Wait(6);
    script.PlaySteps(*stage.value);
    ASSERT_EQ(Run(script.text()), 0);

    const std::vector<std::string> attribution = Calls(File("attribution.jsonl"));
    EXPECT_NE(std::find(attribution.begin(), attribution.end(), "Event Level_Completed"), attribution.end());
    const std::vector<std::string> appEvents = Calls(File("app_events.jsonl"));
    EXPECT_NE(std::find(appEvents.begin(), appEvents.end(), "LogAppEvent fb_mobile_level_achieved"), appEvents.end());
    const std::vector<std::string> activity = Calls(File("activity_analytics.jsonl"));
    EXPECT_NE(std::find(activity.begin(), activity.end(), "UpdateUserProgress"), activity.end());
#ifdef TILELOOP_EVENTS_TOOL
    const std::string summary = Summary();
    EXPECT_NE(summary.find("levels reached: 1\n"), std::string::npos) << summary;
#endif
}

// The level grid after a decline shows the banner, whose impressions carry revenue: none of it may reach
// the attribution client. The run must have left the dialog by Decline, or the test would prove nothing.
TEST_F(AnalyticsBinaryTest, AfterDeclineNoAdRevenueReachesTheAttributionClient) {
    Testing::StageScript script;
    script.Wait(kAcceptFrame);
    script.Tap(Testing::StageScript::TermsButton(Engine::ConsentDialogView::kDeclineButtonName));
    const std::string output = (dir / "output.txt").string();
    ASSERT_EQ(Run(script.text(), output), 0);

    std::stringstream said;
    said << std::ifstream(output).rdbuf();
    EXPECT_NE(said.str().find("LocalAdNetwork: consent withheld"), std::string::npos) << said.str();
    EXPECT_NE(said.str().find("Posting Notification [AdvertisementManager.ShowBanner]"), std::string::npos);
    Engine::FileBackedPrefs stored(data / "KorvoPrefs.json");
    const Engine::LocalConsentDialogService answered(&stored);
    EXPECT_FALSE(answered.IsTermsOfServiceAccepted());
    EXPECT_EQ(answered.GetConsentState("Publicidad"), Engine::ConsentState::No);
    for (const char* file : {"attribution.jsonl", "app_events.jsonl"}) EXPECT_TRUE(Lines(File(file)).empty()) << file;
}

}  // namespace
