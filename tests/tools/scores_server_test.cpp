// [tileloop-scores] The reference back-end refuses bad requests, keeps outside text out of its SQL and
// answers leaderboards, on SQLite and on PostgreSQL.
#include <gtest/gtest.h>
#include <httplib.h>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/model/ShiftText.h"
#include "game/model/SolveScore.h"
#include "support/ScoreStoreDatabase.h"
#include "support/ScoresServerProcess.h"
#include "support/ShippedSolution.h"

namespace {

#ifdef TILELOOP_SCORES_BINARY  // the reference server is built with the tools
using Testing::ScoreStoreKind;

// Runs SQL on a PostgreSQL database; the text of the first row's first column, or "" (and a test
// failure) on an error.
std::string PostgresQuery(const std::string& uri, const char* sql) {
    // Opens and closes a connection for each call. The text may hold several statements: PQexec
    // runs them together and returns the result of the last one, so a script ending in an INSERT
    // yields an empty string.
    PGconn* connection = PQconnectdb(uri.c_str());
    PGresult* result = PQexec(connection, sql);
    const ExecStatusType status = PQresultStatus(result);
    EXPECT_TRUE(status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) << PQerrorMessage(connection);
    // The value points into the result's memory, so it is copied into the string before PQclear
    // frees it. An SQL NULL also reads as an empty string.
    std::string first = status == PGRES_TUPLES_OK && PQntuples(result) > 0 ? PQgetvalue(result, 0, 0) : "";
    PQclear(result);
    PQfinish(connection);
    return first;
}

// Reads in binary mode so that no byte is altered. A file that does not exist yields an empty
// string, so a database without a log file needs no special case.
std::string FileBytes(const std::filesystem::path& file) {
    std::stringstream bytes;
    bytes << std::ifstream(file, std::ios::binary).rdbuf();
    return bytes.str();
}

// New ids are 32 characters from an alphabet of 32 lower-case letters and digits, which is 5 bits
// each or 160 in all. Decimal row numbers and upper-case copies fail this test.
bool IsNewPlayerId(const std::string& id) {
    return id.size() == 32 && id.find_first_not_of("abcdefghijklmnopqrstuvwxyz234567") == std::string::npos;
}

class ScoresServerTest : public testing::TestWithParam<ScoreStoreKind> {
  protected:
    // Each step needs the one before it: the server is started on the database's location, and the
    // client needs the URL of a running server. A fatal failure here keeps the test body from
    // running.
    void SetUp() override {
        TILELOOP_REQUIRE_STORE(_database);
        _server = std::make_unique<Testing::ScoresServerProcess>(_database.location());
        ASSERT_TRUE(_server->running()) << "tileloop-scores did not start: " << _server->output();
        _client = std::make_unique<httplib::Client>(_server->url());
    }
    // Returns only the status, or -1 when no reply came, so a dropped connection shows up as a
    // mismatch against the expected code.
    int Post(const char* path, const httplib::Params& form) {
        const auto reply = _client->Post(path, form);
        return reply ? reply->status : -1;
    }
    // Returns the id without its quotes, or an empty string on failure. The offered id goes to the
    // server as it is: a known one is returned unchanged, and an unknown one is replaced by a new
    // random id.
    std::string NewPlayer(const std::string& name, const std::string& game = "g", const std::string& offered = "") {
        const auto added =
            _client->Post("/game/add_player", httplib::Params{{"gameID", game}, {"playerID", offered}, {"name", name}});
        return added && added->status == 200 ? added->body.substr(1, added->body.size() - 2) : "";
    }
    // Posts to game g without a shifts field, so these scores are stored as unverified and show
    // only on boards asked for with unverified=1.
    int Score(const std::string& player, int level, int score, int stars) {
        return Post("/game/add_score", {{"level", std::to_string(level)},
                                        {"score", std::to_string(score)},
                                        {"stars", std::to_string(stars)},
                                        {"gameID", "g"},
                                        {"playerID", player}});
    }
    // Checks the status as well as fetching, so a caller interested only in the status can drop
    // the result. The checks are non-fatal because gtest's ASSERT macros need a function returning
    // void.
    nlohmann::json Get(const std::string& path, int expectStatus = 200) {
        const auto reply = _client->Get(path);
        EXPECT_TRUE(reply) << path;
        if (!reply) return {};
        EXPECT_EQ(reply->status, expectStatus) << path << ": " << reply->body;
        // Parses without exceptions: a body that is not JSON gives a discarded value, so
        // plain-text error replies do not end the test.
        return nlohmann::json::parse(reply->body, nullptr, false);
    }

    // Everything the store keeps: the SQLite file and its log, or PostgreSQL's player rows as text.
    std::string StoredBytes() {
        // The row cast to text shows a binary column in hex by default, which would hide an id
        // stored there as it is. The escape encoding adds the hash column with its printable bytes
        // readable, so a plain id would be found.
        if (GetParam() == ScoreStoreKind::Postgres)
            return PostgresQuery(_database.location(),
                                 "SELECT string_agg(p::text || encode(p.id_hash, 'escape'), ' ') FROM players p");
        // In write-ahead mode recent commits may exist only in the -wal file, so both files are
        // searched. Reading the main file alone could miss what the test has just written.
        return FileBytes(_database.location()) + FileBytes(_database.location() + "-wal");
    }

    // Members are destroyed in reverse order: the client first, then the server process, and the
    // database last, when nothing uses it any more.
    Testing::ScoreStoreDatabase _database{GetParam()};
    std::unique_ptr<Testing::ScoresServerProcess> _server;
    std::unique_ptr<httplib::Client> _client;
};

TEST_P(ScoresServerTest, BadRequestsAreRefusedAndChangeNothing) {
    const std::string id = NewPlayer("");
    ASSERT_FALSE(id.empty());

    struct Case {
        const char* path;
        httplib::Params form;
        int status;
    };
    const std::string longText(200, 'x');
    // Malformed or missing fields expect 400, while a well-formed request whose id matches no
    // player expects 404. The SQL fragments fall in the second group because they are just looked
    // up as ids. The name with a zero byte gives its length, 3, since the literal would otherwise
    // end at the zero. The 9000-character name goes over the size limit and gets 413.
    const Case cases[] = {
        {"/game/add_score", {{"level", "1"}, {"score", "5"}, {"gameID", "g"}, {"playerID", id}}, 400},  // no stars
        {"/game/add_score", {{"level", "1"}, {"score", "5"}, {"stars", "4"}, {"gameID", "g"}, {"playerID", id}}, 400},
        {"/game/add_score", {{"level", "1x"}, {"score", "5"}, {"stars", "1"}, {"gameID", "g"}, {"playerID", id}}, 400},
        {"/game/add_score", {{"level", "1"}, {"score", "-1"}, {"stars", "1"}, {"gameID", "g"}, {"playerID", id}}, 400},
        {"/game/add_score",
         {{"level", "1"}, {"score", "5"}, {"stars", "1"}, {"gameID", "g"}, {"playerID", id + "' OR 1=1 --"}},
         404},
        {"/game/add_score", {{"level", "1"}, {"score", "5"}, {"stars", "1"}, {"gameID", "g"}, {"playerID", "99"}}, 404},
        {"/game/delete_player", {{"gameID", "g"}, {"playerID", id + "; DROP TABLE scores"}}, 404},
        {"/game/delete_player", {{"gameID", "other"}, {"playerID", id}}, 404},  // another game's player
        {"/game/add_player", {{"gameID", ""}, {"playerID", ""}}, 400},
        {"/game/add_player", {{"gameID", "g"}, {"playerID", id}, {"name", longText}}, 400},
        {"/game/add_player", {{"gameID", "g"}, {"playerID", ""}, {"name", "bad\xff"}}, 400},  // not UTF-8
        {"/game/add_player", {{"gameID", "g"}, {"playerID", ""}, {"name", std::string("a\0b", 3)}}, 400},
        {"/game/add_player", {{"gameID", "g"}, {"playerID", ""}, {"name", "\xed\xa0\x80"}}, 400},  // a surrogate
        {"/game/add_game", {{"gameID", "g"}}, 400},                                                // no name
        {"/game/add_game", {{"gameID", "g"}, {"name", std::string(9000, 'n')}}, 413},
    };
    // The cases run in order against one server and one player, so a refused request that still
    // changed something would be visible in the checks after the loop.
    for (const Case& c : cases) EXPECT_EQ(Post(c.path, c.form), c.status) << c.path;

    // The player and the database are as before: a score still lands.
    EXPECT_EQ(Score(id, 2, 5, 1), 200);
    // Nearly every refused score was for level 1, so a listing with level 2 alone shows that none
    // of them was stored. It also shows that neither delete attempt removed the player.
    const auto listing = _client->Post("/game/scores", httplib::Params{{"gameID", "g"}, {"playerID", id}});
    ASSERT_TRUE(listing);
    EXPECT_EQ(listing->body, R"({"result":[{"l":2,"s":5,"x":1}]})");
}

TEST_P(ScoresServerTest, BestIsKeptPerLevelAndDeletesCascade) {
    const std::string ann = NewPlayer("Ann");
    ASSERT_FALSE(ann.empty());
    EXPECT_EQ(Score(ann, 3, 100, 1), 200);
    // The two maxima are independent: after 100 points with 1 star and then 80 points with 3
    // stars, the row holds 100 and 3, a pair that was never posted together.
    EXPECT_EQ(Score(ann, 3, 80, 3), 200);  // a lower score, more stars: best of each is kept
    EXPECT_EQ(Score(ann, 1, 10, 2), 200);
    const auto listing = _client->Post("/game/scores", httplib::Params{{"gameID", "g"}, {"playerID", ann}});
    ASSERT_TRUE(listing);
    // Level 3 was posted before level 1, so this order also shows that the listing is sorted by
    // level.
    EXPECT_EQ(listing->body, R"({"result":[{"l":1,"s":10,"x":2},{"l":3,"s":100,"x":3}]})");
    // Re-registering keeps the id and renames.
    const auto again =
        _client->Post("/game/add_player", httplib::Params{{"gameID", "g"}, {"playerID", ann}, {"name", "Anna"}});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->body, "\"" + ann + "\"");
    EXPECT_EQ(Get("/game/leaderboard?gameID=g&level=3&unverified=1")["result"][0]["name"], "Anna");

    // The delete is followed by three views of it: the id is unknown to the listing, the score has
    // left the board, and a second delete finds nobody.
    EXPECT_EQ(Post("/game/delete_player", {{"gameID", "g"}, {"playerID", ann}}), 200);
    EXPECT_EQ(Post("/game/scores", {{"gameID", "g"}, {"playerID", ann}}), 404);
    EXPECT_EQ(Get("/game/leaderboard?gameID=g&level=3&unverified=1")["result"].size(), 0u);
    EXPECT_EQ(Post("/game/delete_player", {{"gameID", "g"}, {"playerID", ann}}), 404);
}

// The id is the only credential: ids are random, kept only as hashes, and no guess reaches a player.
TEST_P(ScoresServerTest, IdsCannotBeGuessedAndAreKeptOnlyAsHashes) {
    const std::string ann = NewPlayer("Ann");
    const std::string bob = NewPlayer("Bob");
    const std::string cy = NewPlayer("Cy", "h");  // a player of another game
    for (const std::string& id : {ann, bob, cy}) EXPECT_TRUE(IsNewPlayerId(id)) << id;
    EXPECT_NE(ann, bob);
    ASSERT_EQ(Score(ann, 1, 100, 3), 200);
    ASSERT_EQ(Score(bob, 1, 50, 1), 200);
    // Posted through the general helper because Score works only in game g. It gives Cy a row that
    // the end of the test can find untouched.
    ASSERT_EQ(
        Post("/game/add_score", {{"level", "1"}, {"score", "70"}, {"stars", "2"}, {"gameID", "h"}, {"playerID", cy}}),
        200);
    // Deleted before the guesses start, so Bob's former id can be tried as one that used to be
    // valid.
    ASSERT_EQ(Post("/game/delete_player", {{"gameID", "g"}, {"playerID", bob}}), 200);

    std::string neighbour = ann;
    // Swaps the last character for an a, or for a b when it already is an a. The result always
    // differs from the real id and stays within the id alphabet, so it is refused as unknown and
    // not for its form.
    neighbour.back() = neighbour.back() == 'a' ? 'b' : 'a';
    std::string upper = ann;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    // The first guess ends by registering another player, so a row numbered 4 can exist by the
    // time 4 is tried. It must still not work as an id.
    const std::pair<const char*, std::string> guesses[] = {
        {"a row number", "1"},          {"the next row number", "4"},   {"a neighbour of a real id", neighbour},
        {"an id in upper case", upper}, {"a deleted player's id", bob}, {"an id of another game", cy},
    };
    for (const auto& [what, id] : guesses) {
        // Each guess is tried on every operation that takes an id: posting, deleting, listing and
        // rank. All must give 404, so the reply does not reveal that an id exists in another game.
        EXPECT_EQ(Score(id, 1, 999, 3), 404) << what;
        EXPECT_EQ(Post("/game/delete_player", {{"gameID", "g"}, {"playerID", id}}), 404) << what;
        EXPECT_EQ(Post("/game/scores", {{"gameID", "g"}, {"playerID", id}}), 404) << what;
        Get("/game/rank?gameID=g&level=1&playerID=" + id, 404);
        // Registering with it makes someone new, never the player it was (or is elsewhere).
        const std::string registered = NewPlayer("", "g", id);
        // A client cannot choose its own id: offering an unknown one must produce a fresh random
        // id. The players created here have no score, so they do not disturb the board checked
        // after the loop.
        EXPECT_TRUE(IsNewPlayerId(registered)) << what << ": " << registered;
        EXPECT_NE(registered, id) << what;
    }
    // Nobody was reached: Ann's score stands alone on the board and Cy keeps theirs in the other game.
    EXPECT_EQ(Get("/game/leaderboard?gameID=g&level=1&unverified=1"),
              nlohmann::json::parse(
                  R"({"result":[{"rank":1,"name":"Ann","score":100,"stars":3,"verified":false,"hinted":false}]})"));
    const auto cys = _client->Post("/game/scores", httplib::Params{{"gameID", "h"}, {"playerID", cy}});
    ASSERT_TRUE(cys);
    EXPECT_EQ(cys->body, R"({"result":[{"l":1,"s":70,"x":2}]})");

    // A copy of the database gives away no id.
    const std::string stored = StoredBytes();
    // Without this check the search for ids would also pass on an empty or unreadable copy.
    ASSERT_NE(stored.find("Ann"), std::string::npos);  // the copy is readable
    for (const std::string& id : {ann, cy}) EXPECT_EQ(stored.find(id), std::string::npos) << id;
}

TEST_P(ScoresServerTest, LeaderboardRanksByScoreThenByWhoReachedItFirst) {
    const std::string first = NewPlayer("first");
    // The name mixes a two-byte and a four-byte UTF-8 character and must come back byte for byte.
    // It is posted to level 9 so that it stays off the level 5 board.
    ASSERT_EQ(Score(NewPlayer("Zo\xc3\xab \xf0\x9f\x8e\xb2"), 9, 1, 1), 200);
    EXPECT_EQ(Get("/game/leaderboard?gameID=g&level=9&unverified=1")["result"][0]["name"],
              "Zo\xc3\xab \xf0\x9f\x8e\xb2");
    const std::string second = NewPlayer("second");
    const std::string best = NewPlayer("best");
    const std::string other = NewPlayer("");
    // The order of these posts is part of the test. Both 700s tie on score, and the earlier one
    // must win even though the later one has more stars.
    ASSERT_EQ(Score(first, 5, 700, 2), 200);
    ASSERT_EQ(Score(second, 5, 700, 3), 200);  // same score, later
    ASSERT_EQ(Score(best, 5, 900, 1), 200);
    ASSERT_EQ(Score(other, 5, 100, 0), 200);
    // If a lower score refreshed the time, first would now count as later than second and the two
    // would swap places.
    ASSERT_EQ(Score(first, 5, 600, 2), 200);   // not better: the time of the 700 stands
    ASSERT_EQ(Score(other, 6, 5000, 3), 200);  // another level

    // Four players have a score on level 5, so a limit of 3 must cut off the one with 100 points.
    const nlohmann::json board = Get("/game/leaderboard?gameID=g&level=5&limit=3&unverified=1");
    const nlohmann::json expected = nlohmann::json::parse(R"({"result":[
        {"rank":1,"name":"best","score":900,"stars":1,"verified":false,"hinted":false},
        {"rank":2,"name":"first","score":700,"stars":2,"verified":false,"hinted":false},
        {"rank":3,"name":"second","score":700,"stars":3,"verified":false,"hinted":false}]})");
    EXPECT_EQ(board, expected);
    EXPECT_EQ(Get("/game/leaderboard?gameID=g&level=5&unverified=1")["result"].size(), 4u);  // default limit 10

    // A game nobody has registered gives an empty board with status 200, not an error.
    EXPECT_EQ(Get("/game/leaderboard?gameID=other&level=5&unverified=1")["result"].size(), 0u);

    EXPECT_EQ(
        Get("/game/rank?gameID=g&level=5&playerID=" + second),
        nlohmann::json::parse(R"({"rank":3,"name":"second","score":700,"stars":3,"verified":false,"hinted":false})"));
    // Rank 4 lies beyond the 3 rows asked for above: a rank is counted over the whole level and
    // not over a page of the board.
    EXPECT_EQ(Get("/game/rank?gameID=g&level=5&playerID=" + other)["rank"], 4);
    // A known player without a score on the level gets 200 and a null rank, while an unknown id,
    // as in the next two requests, gets 404.
    EXPECT_EQ(Get("/game/rank?gameID=g&level=7&playerID=" + other), nlohmann::json::parse(R"({"rank":null})"));
    Get("/game/rank?gameID=g&level=5&playerID=12345", 404);
    Get("/game/rank?gameID=g&level=5&playerID=1%20OR%201%3D1", 404);
    // In turn: no level, a level below 1, a limit above 100, no game and no player.
    for (const char* bad :
         {"/game/leaderboard?gameID=g", "/game/leaderboard?gameID=g&level=0",
          "/game/leaderboard?gameID=g&level=5&limit=101", "/game/leaderboard?level=5", "/game/rank?gameID=g&level=5"}) {
        const auto reply = _client->Get(bad);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 400) << bad;
    }
    // The page and the API keep their methods.
    EXPECT_EQ(Post("/game/leaderboard", {{"gameID", "g"}, {"level", "5"}}), 405);
    const auto page = _client->Get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("<title>Tileloop leaderboard</title>"), std::string::npos);
}

// A player of an older server keeps their decimal id: it still reaches their scores, and new players
// get random ids.
void ExpectTheOldPlayerKeepsTheirId(const Testing::ScoresServerProcess& server) {
    // A fatal failure returns only from this function, not from the test that called it. Both
    // callers make this their last statement, so nothing runs on after it.
    ASSERT_TRUE(server.running()) << server.output();
    httplib::Client client(server.url());
    const auto board = client.Get("/game/leaderboard?gameID=g&level=4&unverified=1");
    ASSERT_TRUE(board);
    // Compared as raw text, so the alphabetical order of the keys matters here, unlike where
    // parsed JSON is compared.
    EXPECT_EQ(board->body,
              R"({"result":[{"hinted":false,"name":"old","rank":1,"score":321,"stars":2,"verified":false}]})");
    const auto score = client.Post(
        "/game/add_score",
        httplib::Params{{"level", "5"}, {"score", "9"}, {"stars", "1"}, {"gameID", "g"}, {"playerID", "1"}});
    ASSERT_TRUE(score);
    EXPECT_EQ(score->status, 200);
    const auto listing = client.Post("/game/scores", httplib::Params{{"gameID", "g"}, {"playerID", "1"}});
    ASSERT_TRUE(listing);
    // Level 4 comes from the old database and level 5 was added through the new server. Seeing
    // both in one listing shows that the old id and the new writes reach the same player.
    EXPECT_EQ(listing->body, R"({"result":[{"l":4,"s":321,"x":2},{"l":5,"s":9,"x":1}]})");
    const auto again = client.Post("/game/add_player", httplib::Params{{"gameID", "g"}, {"playerID", "1"}});
    ASSERT_TRUE(again);
    // Registering again with the old id returns it unchanged, so an old client is not moved to a
    // random id.
    EXPECT_EQ(again->body, "\"1\"");
    const auto added = client.Post("/game/add_player", httplib::Params{{"gameID", "g"}, {"playerID", ""}});
    ASSERT_TRUE(added);
    EXPECT_TRUE(IsNewPlayerId(added->body.substr(1, added->body.size() - 2))) << added->body;
    // The player just added may well hold row 2, but only migrated players are reached by a row
    // number, so this must be unknown.
    const auto guess = client.Post("/game/scores", httplib::Params{{"gameID", "g"}, {"playerID", "2"}});
    ASSERT_TRUE(guess);
    EXPECT_EQ(guess->status, 404);
    // The old score was never replayed: it stays off the board, and a replayed solve, even a slower one,
    // ranks above it.
    EXPECT_EQ(client.Get("/game/leaderboard?gameID=g&level=4")->body, R"({"result":[]})");
    const std::vector<Game::LineShift> solution = Testing::ShippedSolution(4);
    const int shortest = static_cast<int>(solution.size());
    // The score claimed must belong to the number of shifts sent. The two extra ones below, r0+1
    // and r0-1, cancel each other, so if the shipped solution took 6 shifts, this solve would
    // still end solved after 8.
    const Game::LevelScore slower = Game::ScoreOfSolve(shortest + 2, shortest);
    // Uses the random id handed out above, so the replayed score belongs to a different player
    // than the migrated one.
    const std::string fresh = added->body.substr(1, added->body.size() - 2);
    const auto replayed =
        client.Post("/game/add_score", httplib::Params{{"level", "4"},
                                                       {"score", std::to_string(slower.score)},
                                                       {"stars", std::to_string(slower.stars)},
                                                       {"gameID", "g"},
                                                       {"playerID", fresh},
                                                       {"shifts", "r0+1 r0-1 " + Game::FormatShifts(solution)}});
    ASSERT_TRUE(replayed);
    EXPECT_EQ(replayed->status, 200) << replayed->body;
    const nlohmann::json all =
        nlohmann::json::parse(client.Get("/game/leaderboard?gameID=g&level=4&unverified=1")->body);
    // Fatal because the next lines index both rows.
    ASSERT_EQ(all["result"].size(), 2u);
    EXPECT_EQ(all["result"][0]["verified"], true);
    EXPECT_EQ(all["result"][1]["name"], "old");
}

// A file of the first server (schema without leaderboard columns, user_version 0) is migrated at start
// and keeps its players and scores, as unverified ones.
TEST(ScoresServerMigrationTest, FirstSchemaFileIsMigratedAndKeepsItsScores) {
    Testing::ScoreStoreDatabase database(ScoreStoreKind::Sqlite);
    // The file is written directly through SQLite before any server sees it. sqlite3_open creates
    // it, and user_version is left at its default of 0.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.location().c_str(), &db), SQLITE_OK);
    // The first row inserted into players gets id 1, which the score row then refers to and which
    // the old player uses as their id.
    ASSERT_EQ(sqlite3_exec(db, R"sql(
        CREATE TABLE games (game_id TEXT PRIMARY KEY, name TEXT NOT NULL DEFAULT '');
        CREATE TABLE players (id INTEGER PRIMARY KEY AUTOINCREMENT, game_id TEXT NOT NULL REFERENCES games(game_id),
          facebook_id TEXT NOT NULL DEFAULT '', name TEXT NOT NULL DEFAULT '', test INTEGER NOT NULL DEFAULT 0);
        CREATE TABLE scores (player INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,
          level INTEGER NOT NULL, score INTEGER NOT NULL, stars INTEGER NOT NULL, PRIMARY KEY (player, level));
        INSERT INTO games VALUES ('g', 'G');
        INSERT INTO players (game_id, name) VALUES ('g', 'old');
        INSERT INTO scores VALUES (1, 4, 321, 2);)sql",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Closed before the server starts, so the migration does not compete with a second open
    // connection to the file.
    sqlite3_close(db);
    // The temporary server lives until the end of this full expression, so it is running for the
    // whole of the called function.
    ExpectTheOldPlayerKeepsTheirId(Testing::ScoresServerProcess(database.location()));
}

// A PostgreSQL database of the leaderboard schema (version 2, ids from the identity column) likewise.
TEST(ScoresServerMigrationTest, PostgresDatabaseWithRowNumberIdsIsMigratedAndKeepsItsScores) {
    Testing::ScoreStoreDatabase database(ScoreStoreKind::Postgres);
    TILELOOP_REQUIRE_STORE(database);
    // The version row of 2 is what marks this as an older schema. The first player again gets 1
    // from the identity column, so the same checks fit both stores.
    PostgresQuery(database.location(), R"sql(
        CREATE TABLE schema_version (version INTEGER NOT NULL);
        INSERT INTO schema_version VALUES (2);
        CREATE TABLE games (game_id TEXT PRIMARY KEY, name TEXT NOT NULL DEFAULT '');
        CREATE TABLE players (id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
          game_id TEXT NOT NULL REFERENCES games(game_id), facebook_id TEXT NOT NULL DEFAULT '',
          name TEXT NOT NULL DEFAULT '', test BOOLEAN NOT NULL DEFAULT false);
        CREATE TABLE scores (player BIGINT NOT NULL REFERENCES players(id) ON DELETE CASCADE,
          level INTEGER NOT NULL, score INTEGER NOT NULL, stars INTEGER NOT NULL, game_id TEXT NOT NULL DEFAULT '',
          achieved_at BIGINT NOT NULL DEFAULT 0, PRIMARY KEY (player, level));
        CREATE INDEX scores_board ON scores (game_id, level, score DESC, achieved_at, player);
        INSERT INTO games VALUES ('g', 'G');
        INSERT INTO players (game_id, name) VALUES ('g', 'old');
        INSERT INTO scores VALUES (1, 4, 321, 2, 'g', 1);)sql");
    ExpectTheOldPlayerKeepsTheirId(Testing::ScoresServerProcess(database.location()));
}

// --web DIR serves the folder's files at / and keeps every path inside it; the page moves to /leaderboard.
TEST(ScoresServerWebTest, AWebFolderIsServedAndNothingOutsideIt) {
    Testing::ScoreStoreDatabase database(ScoreStoreKind::Sqlite);
    // The served folder lies inside the database's own directory, so secret.txt sits one level
    // above it, exactly where a single step up would lead.
    const std::filesystem::path web = database.dir() / "web";
    std::filesystem::create_directories(web / "sub");
    // Each temporary stream is flushed and closed at the end of its statement, so the files are
    // complete before the server starts.
    std::ofstream(web / "index.html") << "<p>game</p>";
    std::ofstream(web / "sub" / "a b.js") << "let a;";
    std::ofstream(database.dir() / "secret.txt") << "secret";
    std::filesystem::create_symlink(database.dir() / "secret.txt", web / "link.txt");
    Testing::ScoresServerProcess server(database.location(), 0, {"--web", web.string()});
    ASSERT_TRUE(server.running()) << server.output();
    httplib::Client client(server.url());
    // Several paths try to leave the folder: plainly, with %2e for a dot, with %5c for a
    // backslash, and through a link. Each expects the same 404 and text as a file that is missing,
    // so the reply does not tell whether the target exists.
    struct Case {
        const char* path;
        int status;
        const char* body;  // the start of it
    } const cases[] = {
        {"/", 200, "<p>game</p>"},
        {"/index.html", 200, "<p>game</p>"},
        {"/sub/a%20b.js", 200, "let a;"},
        {"/leaderboard", 200, "<!DOCTYPE html>"},
        {"/missing.js", 404, "not found"},
        {"/sub/", 404, "not found"},  // no index.html there
        {"/../secret.txt", 404, "not found"},
        {"/%2e%2e/secret.txt", 404, "not found"},
        {"/sub/%2E%2E/%2E%2E/secret.txt", 404, "not found"},
        {"/link.txt", 404, "not found"},  // a link that points outside
        {"/sub%5c..%5c..%5csecret.txt", 404, "not found"},
    };
    for (const Case& c : cases) {
        const auto reply = client.Get(c.path);
        ASSERT_TRUE(reply) << c.path;
        EXPECT_EQ(reply->status, c.status) << c.path;
        // rfind with position 0 matches only at the start of the body, so the leaderboard page can
        // be recognised by its first line.
        EXPECT_EQ(reply->body.rfind(c.body, 0), 0u) << c.path << ": " << reply->body.substr(0, 40);
    }
    const auto script = client.Get("/sub/a%20b.js");
    ASSERT_TRUE(script);
    EXPECT_EQ(script->get_header_value("Content-Type"), "text/javascript; charset=utf-8");
}

TEST(ScoresServerPostgresTest, PasswordIsNeverPrinted) {
    Testing::ScoreStoreDatabase database(ScoreStoreKind::Postgres);
    TILELOOP_REQUIRE_STORE(database);
    const std::string& uri = database.location();
    const std::string password = uri.substr(uri.find(':', 13) + 1, uri.find('@') - uri.find(':', 13) - 1);
    // Guards the extraction: an empty or very short piece could be found in the output by chance,
    // which would make the searches below meaningless.
    ASSERT_GT(password.size(), 8u) << uri;
    Testing::ScoresServerProcess running(uri);
    ASSERT_TRUE(running.running()) << running.output();
    EXPECT_EQ(running.output().find(password), std::string::npos) << running.output();
    // A database that is not there: the error names it, not the password.
    Testing::ScoresServerProcess failed(uri + "_missing");
    EXPECT_EQ(failed.exitCode(), 1);
    // Requires the error message to be present, so the search for the password is not passed by
    // empty output.
    EXPECT_NE(failed.output().find("cannot open"), std::string::npos) << failed.output();
    EXPECT_EQ(failed.output().find(password), std::string::npos) << failed.output();
}

// Runs each test of the fixture once per store. The migration, web folder and password tests stand
// outside it, as each names the store it needs.
INSTANTIATE_TEST_SUITE_P(Stores, ScoresServerTest, testing::Values(ScoreStoreKind::Sqlite, ScoreStoreKind::Postgres),
                         [](const auto& info) { return Testing::ScoreStoreName(info.param); });
#endif

}  // namespace
