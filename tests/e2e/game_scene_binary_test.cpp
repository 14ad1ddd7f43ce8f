// [e2e][GameScene] The real binary, headless: level 1 picked on the grid and solved by dragging, the win
// popup leads to level 2, the board and target picture really show the stage colours, and a second run
// on the same data folder still has level 2 unlocked.
#include <gtest/gtest.h>

#include <httplib.h>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "game/model/StageParser.h"
#include "game/play/PlayArea.h"
#include "game/progress/DataSaveModule.h"
#include "game/progress/GameManager.h"
#include "platform/storage/Crypto.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/LoopbackServer.h"
#include "support/PixelProbe.h"
#include "support/ScoresServerProcess.h"
#include "support/StageScript.h"
#include "support/TempDir.h"
#include "support/TileloopProcess.h"

namespace {

using Engine::Vec2;
using Testing::PixelProbe;
using Testing::Rgba;

// Script frames: the logo scene hands over to the game scene after about 4 s (240 frames at the
// fixed 1/60 s step) and the grid has faded in by frame 310; each screen switch takes 30 frames.
constexpr int kGridOpen = 330;
constexpr int kSize = Game::kStageSize;

Vec2 BoardSlot(int column, int row) { return Testing::StageScript::BoardSlot(column, row); }
Vec2 TargetCell(int i, int j) { return Testing::StageScript::TargetCell(i, j); }

// Level buttons: a 4x4 grid of 210 px cells, 34 px apart, centred on the canvas.
Vec2 LevelButton(int idOnPage) {
    const int i = idOnPage - 1;
    return {540 + (static_cast<float>(i % 4) - 1.5f) * 244, 960 + (1.5f - static_cast<float>(i / 4)) * 244};
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

Game::StageModule ShippedStage(int level) {
    auto stage = Game::ParseStage(
        ReadFile(std::filesystem::path(TILELOOP_SOURCE_ASSETS) / "data" / ("stage" + std::to_string(level) + ".json")));
    EXPECT_TRUE(stage) << stage.error;
    return stage ? *stage.value : Game::StageModule{};
}

class GameSceneBinary : public ::testing::Test {
  protected:
    GameSceneBinary() {
        // The face colour of each tile picture, sampled left of its symbol.
        for (int id = 0; id < 8; ++id) {
            const auto tile = PixelProbe::Load(std::filesystem::path(TILELOOP_SOURCE_ASSETS) / "pictures" /
                                               ("tile_" + std::to_string(id) + ".png"));
            EXPECT_TRUE(tile);
            if (tile) faces[id] = tile->Average({kFaceOffset * 1080 + 540, 960}, 20);
        }
    }

    std::string WriteScript(const std::string& name, const std::string& lines) const {
        const std::string path = (dir / name).string();
        std::ofstream(path) << lines;
        return path;
    }
    int Run(int frames, const std::string& script, const std::string& shot) const {
        return Testing::RunTileloop({"--headless", "--frames", std::to_string(frames), "--data-dir", data, "--script",
                                     script, "--screenshot", shot});
    }
    // The colour id whose tile face is nearest to the colour at `point`, `cellPixels` wide on screen.
    int ShownColour(const PixelProbe& shot, Vec2 point, float cellPixels) const {
        const Rgba seen = shot.Average({point.x + kFaceOffset * cellPixels, point.y}, cellPixels * 0.04f);
        int best = -1;
        int bestDistance = std::numeric_limits<int>::max();
        for (int id = 0; id < 8; ++id) {
            const int dr = seen.r - faces[id].r, dg = seen.g - faces[id].g, db = seen.b - faces[id].b;
            const int distance = dr * dr + dg * dg + db * db;
            if (distance < bestDistance) bestDistance = distance, best = id;
        }
        return best;
    }
    // Every board slot shows the stage's start colour and every target cell its solution colour.
    void ExpectStageOnScreen(const std::string& shotPath, const Game::StageModule& stage) const {
        std::string error;
        const auto shot = PixelProbe::Load(shotPath, &error);
        ASSERT_TRUE(shot) << error;
        for (int k = 0; k < kSize * kSize; ++k) {
            const int column = k % kSize, row = k / kSize;
            SCOPED_TRACE("cell " + std::to_string(column) + "," + std::to_string(row));
            const int start = stage.colors[static_cast<std::size_t>(stage.start[static_cast<std::size_t>(k)] - 1)];
            const int target = stage.colors[static_cast<std::size_t>(stage.solution[static_cast<std::size_t>(k)] - 1)];
            EXPECT_EQ(ShownColour(*shot, BoardSlot(column + 1, row + 1), Testing::StageScript::BoardCell()), start);
            EXPECT_EQ(ShownColour(*shot, TargetCell(column, row), Testing::StageScript::TargetCellSize()), target);
        }
    }
    int StoredLevelMax() const {
        Engine::PlayerPrefs prefs(std::filesystem::path(data) / "PlayerPrefs.json");
        const auto json = Engine::Base64Decode(prefs.GetString(Game::kSaveDataKey));
        if (!json) return -1;
        const auto record = Game::DataSaveModule::FromJson(*json);
        return record ? record.value->levelMax.GetValue() : -1;
    }

    static constexpr float kFaceOffset = -0.36f;  // share of a tile's width left of its centre
    TestSupport::TempDir dir;
    std::string data = (dir / "data").string();
    Rgba faces[8];
};

constexpr int kTutorialClose = kGridOpen + 64;  // the first level 1 opens with the tutorial; after the fade-in

std::string Tap(int frame, Vec2 p) {
    const std::string at =
        " " + std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y)) + "\n";
    return std::to_string(frame) + " down" + at + std::to_string(frame + 2) + " up" + at;
}

// A drag of board row `row` by `cells` (negative: to the left), starting on column 3.
std::string DragRow(int frame, int row, int cells) {
    const Vec2 from = BoardSlot(3, row);
    std::string lines = std::to_string(frame) + " down " + std::to_string(static_cast<int>(from.x)) + " " +
                        std::to_string(static_cast<int>(from.y)) + "\n";
    for (int step = 1; step <= 6; ++step) {
        const float x =
            from.x + static_cast<float>(cells) * Testing::StageScript::BoardCell() * static_cast<float>(step) / 6;
        lines += std::to_string(frame + step) + " move " + std::to_string(static_cast<int>(x)) + " " +
                 std::to_string(static_cast<int>(from.y)) + "\n";
    }
    const float end = from.x + static_cast<float>(cells) * Testing::StageScript::BoardCell();
    return lines + std::to_string(frame + 10) + " up " + std::to_string(static_cast<int>(end)) + " " +
           std::to_string(static_cast<int>(from.y)) + "\n";
}

TEST_F(GameSceneBinary, PlayThroughShowsTheStagesAndKeepsProgressAcrossRuns) {
    const Game::StageModule level1 = ShippedStage(1), level2 = ShippedStage(2);
    ASSERT_EQ(level1.steps.size(), 1u);
    ASSERT_EQ(level1.steps[0].direction, "left");
    ASSERT_EQ(level2.steps.size(), 1u);
    ASSERT_EQ(level2.steps[0].direction, "right");

    // Level 1 opens the first time with the tutorial, which a tap closes; solved by dragging, the win popup (2.5 s
    // after the board settles) unlocks level 2 and its next button starts level 2.
    constexpr int kDrag = kGridOpen + 70;
    constexpr int kNext = kDrag + 10 + 30 + 150 + 30;
    const std::string play = WriteScript(
        "play.txt", Tap(kGridOpen, LevelButton(1)) + Tap(kTutorialClose, {540, 300}) +
                        DragRow(kDrag, level1.steps[0].row, -level1.steps[0].positions) + Tap(kNext, {540, 880}));
    const std::string shot2 = (dir / "level2.png").string();
    ASSERT_EQ(Run(kNext + 20, play, shot2), 0);  // the stores are written on the way out
    EXPECT_EQ(StoredLevelMax(), 2);
    ExpectStageOnScreen(shot2, level2);

    // Reopened on the same data folder: level 2 is picked from the grid and won, which unlocks level 3
    // only because level 2 was still the highest unlocked level.
    const std::string again = WriteScript(
        "again.txt", Tap(kGridOpen, LevelButton(2)) + DragRow(kDrag, level2.steps[0].row, level2.steps[0].positions));
    const std::string shot3 = (dir / "again.png").string();
    ASSERT_EQ(Run(kNext, again, shot3), 0);
    EXPECT_EQ(StoredLevelMax(), 3);
}

#ifdef TILELOOP_SCORES_BINARY  // the reference server is built with the tools
// With a development record pointing at the reference back-end, the player is registered at start and the
// solved level's score is stored there.
TEST_F(GameSceneBinary, ASolvedLevelReachesTheReferenceBackEnd) {
    Testing::ScoresServerProcess scores(dir / "scores.db");
    ASSERT_TRUE(scores.running()) << "tileloop-scores did not start";
    std::filesystem::create_directories(data);
    std::ofstream(std::filesystem::path(data) / "BackEndSettings.json")
        << R"({"gameID": "tileloop", "serverURL": ")" << scores.url() << R"("})";
    const Game::StageModule level1 = ShippedStage(1);
    constexpr int kDrag = kGridOpen + 70;
    const std::string play =
        WriteScript("play.txt", Tap(kGridOpen, LevelButton(1)) + Tap(kTutorialClose, {540, 300}) +
                                    DragRow(kDrag, level1.steps[0].row, -level1.steps[0].positions));
    ASSERT_EQ(Testing::RunTileloop({"--headless", "--dev", "--frames", std::to_string(kDrag + 200), "--data-dir", data,
                                    "--script", play}),
              0);

    const std::string playerID =
        Engine::PlayerPrefs(std::filesystem::path(data) / "PlayerPrefs.json").GetString("BackEndManager.playerID");
    // The server's random id (32 characters of base32) passed the game's id check and was kept.
    ASSERT_EQ(playerID.size(), 32u) << playerID;
    EXPECT_EQ(playerID.find_first_not_of("abcdefghijklmnopqrstuvwxyz234567"), std::string::npos) << playerID;
    httplib::Client client(scores.url());
    const httplib::Params form{{"gameID", "tileloop"}, {"playerID", playerID}};
    const auto listing = client.Post("/game/scores", form);
    ASSERT_TRUE(listing);
    EXPECT_EQ(listing->status, 200);
    EXPECT_EQ(listing->body, R"({"result":[{"l":1,"s":1000,"x":3}]})");  // one move for a one-move stage
}

// A back-end that answers the registration with a page: the page is not stored as the player id, the
// solved level's score is kept, and the next run against a working back-end delivers it.
TEST_F(GameSceneBinary, AScoreWaitsOutABackEndThatAnswersWithAPage) {
    Testing::LoopbackServer maintenance;
    const auto page = [](const auto&) {
        return Testing::LoopbackServer::Reply{200, "<html><body>Down for maintenance</body></html>"};
    };
    for (const char* path : {"/game/add_game", "/game/add_player", "/game/add_score"}) maintenance.Post(path, page);
    ASSERT_TRUE(maintenance.Start());
    std::filesystem::create_directories(data);
    const auto pointAt = [this](const std::string& url) {
        std::ofstream(std::filesystem::path(data) / "BackEndSettings.json")
            << R"({"gameID": "tileloop", "serverURL": ")" << url << R"("})";
    };
    pointAt(maintenance.url());
    const Game::StageModule level1 = ShippedStage(1);
    constexpr int kDrag = kGridOpen + 70;
    const std::string play =
        WriteScript("play.txt", Tap(kGridOpen, LevelButton(1)) + Tap(kTutorialClose, {540, 300}) +
                                    DragRow(kDrag, level1.steps[0].row, -level1.steps[0].positions));
    const std::vector<std::string> args{"--headless", "--dev", "--frames", std::to_string(kDrag + 200),
                                        "--data-dir", data};
    std::vector<std::string> first = args;
    first.insert(first.end(), {"--script", play});
    ASSERT_EQ(Testing::RunTileloop(first), 0);
    const Engine::PlayerPrefs afterPage(std::filesystem::path(data) / "PlayerPrefs.json");
    EXPECT_EQ(afterPage.GetString("BackEndManager.playerID").find('<'), std::string::npos);
    // Kept with the solve's shifts (row 2 one cell left) and no hint steps, for the back-end to replay.
    EXPECT_EQ(afterPage.GetString("BackEndManager.pendingScores"), R"([[1,1000,3,"r2-1",0]])");
    for (const auto& request : maintenance.received()) EXPECT_NE(request.path, "/game/add_score");

    Testing::ScoresServerProcess scores(dir / "scores.db");
    ASSERT_TRUE(scores.running()) << "tileloop-scores did not start";
    pointAt(scores.url());
    ASSERT_EQ(Testing::RunTileloop(args), 0);
    const Engine::PlayerPrefs delivered(std::filesystem::path(data) / "PlayerPrefs.json");
    EXPECT_EQ(delivered.GetString("BackEndManager.pendingScores"), "[]");
    httplib::Client client(scores.url());
    const auto listing = client.Post(
        "/game/scores",
        httplib::Params{{"gameID", "tileloop"}, {"playerID", delivered.GetString("BackEndManager.playerID")}});
    ASSERT_TRUE(listing);
    EXPECT_EQ(listing->body, R"({"result":[{"l":1,"s":1000,"x":3}]})");
}
#endif

// Key lines of a script play as the keyboard does: the cursor starts on row 3, the line level 1's
// step shifts, and Shift+Left solves it in one move.
TEST_F(GameSceneBinary, ScriptedKeysSolveLevelOne) {
    const Game::StageModule level1 = ShippedStage(1);
    ASSERT_EQ(level1.steps.size(), 1u);
    ASSERT_EQ(level1.steps[0].row, 3);
    ASSERT_EQ(level1.steps[0].positions, 1);
    constexpr int kKeys = kGridOpen + 70;
    const std::string keys = WriteScript("keys.txt", Tap(kGridOpen, LevelButton(1)) + std::to_string(kTutorialClose) +
                                                         " key escape\n" + std::to_string(kKeys) + " key shift+left\n");
    ASSERT_EQ(Run(kKeys + 200, keys, (dir / "keys.png").string()), 0);
    EXPECT_EQ(StoredLevelMax(), 2);
    Engine::PlayerPrefs prefs(std::filesystem::path(data) / "PlayerPrefs.json");
    EXPECT_EQ(prefs.GetString(Game::kBestResultsKey), R"({"1":{"moves":1,"shortest":1,"stars":3}})");
}

}  // namespace
