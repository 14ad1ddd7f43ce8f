// [tileloop-scores] Scores are the server's own: a posted solve is replayed on its stage, a forged or
// unreplayable claim never outranks a replayed one, hinted solves rank after unaided ones, posts are
// limited, names are checked, and the store keeps ties, games and player ids apart. Over plain sockets,
// on SQLite and on PostgreSQL.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/model/CivilDate.h"
#include "game/model/ShiftText.h"
#include "game/model/SolveScore.h"
#include "support/RawHttp.h"
#include "support/ScoreStoreDatabase.h"
#include "support/ScoresServerProcess.h"
#include "support/ShippedSolution.h"

namespace {

#ifdef TILELOOP_SCORES_BINARY
using Testing::RawReply;
using Testing::ScoreStoreKind;
using Fields = std::vector<std::pair<std::string, std::string>>;

using Testing::ShippedSolution;

class ScoresVerifyTest : public testing::TestWithParam<ScoreStoreKind> {
  protected:
    // A skip in SetUp skips the test body too (a skip inside a helper would only leave the helper).
    void SetUp() override { TILELOOP_REQUIRE_STORE(_database); }
    void Start(std::vector<std::string> extra = {}) {
        _server = std::make_unique<Testing::ScoresServerProcess>(_database.location(), 0, std::move(extra));
        ASSERT_TRUE(_server->running()) << "tileloop-scores did not start: " << _server->output();
    }
    RawReply Post(const std::string& path, const Fields& fields) {
        return Testing::RawPost(_server->port(), path, fields);
    }
    std::string NewPlayer(const std::string& name, const std::string& game = "g") {
        const RawReply added = Post("/game/add_player", {{"gameID", game}, {"playerID", ""}, {"name", name}});
        EXPECT_EQ(added.status, 200) << added.body;
        return added.status == 200 ? added.body.substr(1, added.body.size() - 2) : "";
    }
    int Score(const std::string& player, int level, int score, int stars, const Fields& more = {},
              const std::string& game = "g") {
        Fields fields{{"level", std::to_string(level)},
                      {"score", std::to_string(score)},
                      {"stars", std::to_string(stars)},
                      {"gameID", game},
                      {"playerID", player}};
        fields.insert(fields.end(), more.begin(), more.end());
        const RawReply reply = Post("/game/add_score", fields);
        return reply.status;
    }
    nlohmann::json Get(const std::string& target) {
        const RawReply reply = Testing::RawGet(_server->port(), target);
        EXPECT_EQ(reply.status, 200) << target << ": " << reply.body;
        return nlohmann::json::parse(reply.body, nullptr, false);
    }
    // Every stored row, the unverified ones after the others.
    nlohmann::json Board(int level, const std::string& game = "g") {
        return Get("/game/leaderboard?gameID=" + game + "&level=" + std::to_string(level) + "&unverified=1")["result"];
    }
    // The board as the game shows it: replayed solves only.
    nlohmann::json ShownBoard(int level) {
        return Get("/game/leaderboard?gameID=g&level=" + std::to_string(level))["result"];
    }
    nlohmann::json RankOf(const std::string& player, int level, const std::string& game = "g") {
        return Get("/game/rank?gameID=" + game + "&level=" + std::to_string(level) + "&playerID=" + player);
    }
    // Each board row as "name score stars [v][h]".
    static std::vector<std::string> RowTexts(const nlohmann::json& board) {
        std::vector<std::string> rows;
        for (const auto& row : board)
            rows.push_back(row["name"].get<std::string>() + " " + std::to_string(row["score"].get<int>()) + " " +
                           std::to_string(row["stars"].get<int>()) + (row["verified"].get<bool>() ? " v" : "") +
                           (row["hinted"].get<bool>() ? " h" : ""));
        return rows;
    }

    Testing::ScoreStoreDatabase _database{GetParam()};
    std::unique_ptr<Testing::ScoresServerProcess> _server;
};

using Rows = std::vector<std::string>;

TEST_P(ScoresVerifyTest, AForgedPostNeverOutranksAReplayedSolve) {
    Start();
    const std::vector<Game::LineShift> solution = ShippedSolution(5);
    ASSERT_GE(solution.size(), 2u);
    const std::string shortest = Game::FormatShifts(solution);
    const std::string wrong = Game::FormatShifts(std::span(solution).first(solution.size() - 1));
    const std::string longer = "r0+1 r0-1 " + shortest;
    const int shortestMoves = static_cast<int>(solution.size());
    const Game::LevelScore slower = Game::ScoreOfSolve(shortestMoves + 2, shortestMoves);
    const std::string mallory = NewPlayer("Mallory");
    const std::string ann = NewPlayer("Ann");

    // Refused, and nothing is kept of any of them.
    const std::string dayAfterTomorrow =
        std::to_string(Game::DateLevelId(Game::AddDays(Game::UtcDateOf(std::chrono::system_clock::now()), 2)));
    const Fields forged[] = {
        {{"shifts", wrong}},
        {{"shifts", "junk"}},
        {{"shifts", Game::FormatShifts(ShippedSolution(6))}},  // another stage's solution
        {{"shifts", longer}},                                  // solves, but earns less than claimed
        {{"shifts", ""}},
    };
    for (const Fields& more : forged) EXPECT_EQ(Score(mallory, 5, 1000, 3, more), 422) << more[0].second;
    EXPECT_EQ(Score(mallory, 5, slower.score, 3, {{"shifts", longer}}), 422);  // right score, wrong stars
    EXPECT_EQ(
        Post("/game/add_score",
             {{"level", dayAfterTomorrow}, {"score", "1000"}, {"stars", "3"}, {"gameID", "g"}, {"playerID", mallory}})
            .status,
        422);
    EXPECT_EQ(Post("/game/scores", {{"gameID", "g"}, {"playerID", mallory}}).body, R"({"result":[]})");
    EXPECT_TRUE(Board(5).empty());

    // A replayed solve is kept with the server's own figures.
    ASSERT_EQ(Score(ann, 5, slower.score, slower.stars, {{"shifts", longer}}), 200);
    // A claim without shifts (an older client) is kept, but after every replayed score.
    ASSERT_EQ(Score(mallory, 5, 1000, 3), 200);
    const std::string annRow = "Ann " + std::to_string(slower.score) + " " + std::to_string(slower.stars) + " v";
    EXPECT_EQ(RowTexts(Board(5)), (Rows{annRow, "Mallory 1000 3"}));
    EXPECT_EQ(RowTexts(ShownBoard(5)), (Rows{annRow}));  // the forged claim never reaches the board shown
    EXPECT_EQ(RankOf(mallory, 5)["rank"], 2);
    EXPECT_EQ(RankOf(mallory, 5)["verified"], false);
    EXPECT_EQ(RankOf(ann, 5)["rank"], 1);

    // Once Mallory's own solve replays, it ranks as it deserves; a later unverified post cannot undo it.
    ASSERT_EQ(Score(mallory, 5, 1000, 3, {{"shifts", shortest}}), 200);
    ASSERT_EQ(Score(mallory, 5, 999999, 3), 200);
    EXPECT_EQ(RowTexts(Board(5)), (Rows{"Mallory 1000 3 v", annRow}));
    // A replayed solve replaces an unverified claim even when it scores less.
    ASSERT_EQ(Score(ann, 7, 1000, 3), 200);
    const std::vector<Game::LineShift> seven = ShippedSolution(7);
    const std::string sevenLonger = "c0+1 c0-1 " + Game::FormatShifts(seven);
    const Game::LevelScore sevenSlower =
        Game::ScoreOfSolve(static_cast<int>(seven.size()) + 2, static_cast<int>(seven.size()));
    ASSERT_EQ(Score(ann, 7, sevenSlower.score, sevenSlower.stars, {{"shifts", sevenLonger}}), 200);
    EXPECT_EQ(RowTexts(Board(7)),
              (Rows{"Ann " + std::to_string(sevenSlower.score) + " " + std::to_string(sevenSlower.stars) + " v"}));
}

TEST_P(ScoresVerifyTest, AHintedSolveRanksAfterAnUnaidedOneOfTheSameScore) {
    Start();
    const std::string shortest = Game::FormatShifts(ShippedSolution(3));
    const std::string helped = NewPlayer("helped");
    const std::string alone = NewPlayer("alone");
    ASSERT_EQ(Score(helped, 3, 1000, 3, {{"shifts", shortest}, {"hints", "2"}}), 200);  // first, but hinted
    ASSERT_EQ(Score(alone, 3, 1000, 3, {{"shifts", shortest}, {"hints", "0"}}), 200);
    EXPECT_EQ(RowTexts(Board(3)), (Rows{"alone 1000 3 v", "helped 1000 3 v h"}));
    EXPECT_EQ(RankOf(helped, 3)["rank"], 2);
    EXPECT_EQ(RankOf(helped, 3)["hinted"], true);
    // Another hinted solve keeps the mark; an unaided one takes it away.
    ASSERT_EQ(Score(helped, 3, 1000, 3, {{"shifts", shortest}, {"hints", "1"}}), 200);
    EXPECT_EQ(RankOf(helped, 3)["hinted"], true);
    ASSERT_EQ(Score(helped, 3, 1000, 3, {{"shifts", shortest}}), 200);
    EXPECT_EQ(RowTexts(Board(3)), (Rows{"alone 1000 3 v", "helped 1000 3 v"}));
    EXPECT_EQ(Score(helped, 3, 1000, 3, {{"shifts", shortest}, {"hints", "-1"}}), 400);
}

// Tie order stands on an equal re-post; a rank counts only its own game's level.
TEST_P(ScoresVerifyTest, AnEqualRepostKeepsItsPlaceAndOtherGamesDoNotCount) {
    Start();
    const std::string first = NewPlayer("first");
    const std::string second = NewPlayer("second");
    ASSERT_EQ(Score(first, 4, 700, 2), 200);
    ASSERT_EQ(Score(second, 4, 700, 2), 200);
    ASSERT_EQ(Score(first, 4, 700, 2), 200);  // the same again: first reached it first
    EXPECT_EQ(RowTexts(Board(4)), (Rows{"first 700 2", "second 700 2"}));
    EXPECT_EQ(RankOf(first, 4)["rank"], 1);

    const std::string other = NewPlayer("other", "h");
    ASSERT_EQ(Score(other, 4, 900, 3, {}, "h"), 200);
    EXPECT_EQ(RankOf(first, 4)["rank"], 1);
    EXPECT_EQ(RankOf(second, 4)["rank"], 2);
    EXPECT_EQ(RankOf(other, 4, "h")["rank"], 1);
}

// Whatever form ids take: one game's player cannot be taken or renamed through another game, and a
// deleted player's id is never handed out again.
TEST_P(ScoresVerifyTest, PlayerIdsStayWithTheirGameAndAreNeverReused) {
    Start();
    const std::string ann = NewPlayer("Ann");
    ASSERT_EQ(Score(ann, 2, 500, 2), 200);
    const RawReply taken = Post("/game/add_player", {{"gameID", "h"}, {"playerID", ann}, {"name", "Mallory"}});
    ASSERT_EQ(taken.status, 200);
    EXPECT_NE(taken.body, "\"" + ann + "\"");
    EXPECT_EQ(RowTexts(Board(2)), (Rows{"Ann 500 2"}));
    EXPECT_EQ(Score(ann, 2, 600, 2, {}, "h"), 404);

    const std::string newest = NewPlayer("newest");
    ASSERT_EQ(Score(newest, 2, 100, 1), 200);
    ASSERT_EQ(Post("/game/delete_player", {{"gameID", "g"}, {"playerID", newest}}).status, 200);
    for (int i = 0; i < 3; ++i) {
        const std::string next = NewPlayer("next");
        EXPECT_NE(next, newest);
        EXPECT_NE(next, ann);
    }
    EXPECT_EQ(Score(newest, 2, 100, 1), 404);
    EXPECT_EQ(RowTexts(Board(2)), (Rows{"Ann 500 2"}));
}

TEST_P(ScoresVerifyTest, PostsPastTheLimitWaitAndChangeNothing) {
    Start({"--player-posts-per-minute", "3", "--address-posts-per-minute", "8"});
    const std::string ann = NewPlayer("Ann");                                // 1 of the address's 8
    const std::string bob = NewPlayer("Bob");                                // 2
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(Score(ann, 1, 100 * i, 1), 200);  // 5
    const RawReply limited =
        Post("/game/add_score",
             {{"level", "1"}, {"score", "900"}, {"stars", "1"}, {"gameID", "g"}, {"playerID", ann}});  // 6
    EXPECT_EQ(limited.status, 429);
    const int wait = std::atoi(limited.Header("retry-after").c_str());
    EXPECT_GE(wait, 1);
    EXPECT_LE(wait, 20);                   // one post of three a minute comes back within 20 s
    EXPECT_EQ(Score(bob, 1, 50, 1), 200);  // 7: another player is not held up
    EXPECT_EQ(Score(bob, 1, 60, 1), 200);  // 8
    const RawReply flooded = Post("/game/add_game", {{"gameID", "g"}, {"name", "G"}});
    EXPECT_EQ(flooded.status, 429);  // the address is past its limit
    EXPECT_FALSE(flooded.Header("retry-after").empty());
    EXPECT_EQ(RowTexts(Board(1)), (Rows{"Ann 300 1", "Bob 60 1"}));  // reads are not limited
}

TEST_P(ScoresVerifyTest, NamesAreTrimmedAndCheckedBeforeTheyAreStored) {
    Start();
    const std::string longest = "\xc3\xa9" + std::string(22, 'x') + "\xf0\x9f\x8e\xb2";  // 24 characters, 27 bytes
    struct Case {
        std::string name;
        int status;
        std::string stored;
    } const cases[] = {
        {"  Ann\t ", 200, "Ann"},
        {longest, 200, longest},
        {" " + longest + " ", 200, longest},
        {"\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x92\xbb", 200,
         "\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x92\xbb"},  // ZWJ emoji
        {"Tom & Jerry", 200, "Tom & Jerry"},
        {"   ", 200, ""},
        {longest + "y", 400, ""},
        {"a\tb", 400, ""},
        {"a\nb", 400, ""},
        {"a\x7f", 400, ""},
        {"a\xc2\x85", 400, ""},  // NEL, a C1 control
        {"\xe2\x80\xae"
         "evil",
         400, ""},  // right-to-left override
        {"<b>Ann</b>", 400, ""},
        {"1 < 2", 400, ""},
        {"Ann<script>", 400, ""},
    };
    int level = 1;
    for (const Case& c : cases) {
        const RawReply added = Post("/game/add_player", {{"gameID", "g"}, {"playerID", ""}, {"name", c.name}});
        EXPECT_EQ(added.status, c.status) << c.name << ": " << added.body;
        if (added.status != 200) continue;
        const std::string id = added.body.substr(1, added.body.size() - 2);
        ASSERT_EQ(Score(id, level, 1, 1), 200);
        EXPECT_EQ(Board(level)[0]["name"], c.stored) << c.name;
        ++level;
    }
    // A rename goes through the same checks.
    const std::string ann = NewPlayer("Ann");
    EXPECT_EQ(Post("/game/add_player", {{"gameID", "g"}, {"playerID", ann}, {"name", "<i>"}}).status, 400);
    EXPECT_EQ(Post("/game/add_player", {{"gameID", "g"}, {"playerID", ann}, {"name", " Anna "}}).status, 200);
    ASSERT_EQ(Score(ann, 99, 1, 1), 200);
    EXPECT_EQ(Board(99)[0]["name"], "Anna");
}

INSTANTIATE_TEST_SUITE_P(Stores, ScoresVerifyTest, testing::Values(ScoreStoreKind::Sqlite, ScoreStoreKind::Postgres),
                         [](const auto& info) { return Testing::ScoreStoreName(info.param); });
#endif

}  // namespace
