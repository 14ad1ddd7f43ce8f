// [tileloop-scores] The reference back-end refuses bad requests and keeps outside text out of its SQL.
#include <gtest/gtest.h>
#include <httplib.h>

#include "support/ScoresServerProcess.h"
#include "support/TempDir.h"

namespace {

#ifdef TILELOOP_SCORES_BINARY  // the reference server is built with the tools
TEST(ScoresServerTest, BadRequestsAreRefusedAndChangeNothing) {
    TestSupport::TempDir dir;
    Testing::ScoresServerProcess scores(dir / "scores.db");
    ASSERT_TRUE(scores.running()) << "tileloop-scores did not start";
    httplib::Client client(scores.url());
    auto post = [&client](const char* path, const httplib::Params& form) {
        const auto reply = client.Post(path, form);
        return reply ? reply->status : -1;
    };
    const auto added = client.Post("/game/add_player", httplib::Params{{"gameID", "g"}, {"playerID", ""}});
    ASSERT_TRUE(added);
    ASSERT_EQ(added->body, "\"1\"");

    struct Case {
        const char* path;
        httplib::Params form;
        int status;
    };
    const std::string longText(200, 'x');
    const Case cases[] = {
        {"/game/add_score", {{"level", "1"}, {"score", "5"}, {"gameID", "g"}, {"playerID", "1"}}, 400},  // no stars
        {"/game/add_score", {{"level", "1"}, {"score", "5"}, {"stars", "4"}, {"gameID", "g"}, {"playerID", "1"}}, 400},
        {"/game/add_score", {{"level", "1x"}, {"score", "5"}, {"stars", "1"}, {"gameID", "g"}, {"playerID", "1"}}, 400},
        {"/game/add_score", {{"level", "1"}, {"score", "-1"}, {"stars", "1"}, {"gameID", "g"}, {"playerID", "1"}}, 400},
        {"/game/add_score",
         {{"level", "1"}, {"score", "5"}, {"stars", "1"}, {"gameID", "g"}, {"playerID", "1 OR 1=1"}},
         404},
        {"/game/delete_player", {{"gameID", "g"}, {"playerID", "1; DROP TABLE scores"}}, 404},
        {"/game/delete_player", {{"gameID", "other"}, {"playerID", "1"}}, 404},  // another game's player
        {"/game/add_player", {{"gameID", ""}, {"playerID", ""}}, 400},
        {"/game/add_player", {{"gameID", "g"}, {"playerID", "1"}, {"name", longText}}, 400},
        {"/game/add_game", {{"gameID", "g"}}, 400},  // no name
        {"/game/add_game", {{"gameID", "g"}, {"name", std::string(9000, 'n')}}, 413},
    };
    for (const Case& c : cases) EXPECT_EQ(post(c.path, c.form), c.status) << c.path;

    // The player and the database are as before: a score still lands.
    EXPECT_EQ(
        post("/game/add_score", {{"level", "2"}, {"score", "5"}, {"stars", "1"}, {"gameID", "g"}, {"playerID", "1"}}),
        200);
    const auto listing = client.Post("/game/scores", httplib::Params{{"gameID", "g"}, {"playerID", "1"}});
    ASSERT_TRUE(listing);
    EXPECT_EQ(listing->body, R"({"result":[{"l":2,"s":5,"x":1}]})");
}
#endif

}  // namespace
