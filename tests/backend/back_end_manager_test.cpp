// The score back-end client against real loopback servers: fields and order, player id, failures, wiring.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <regex>
#include <thread>

#include "backend/BackEndManager.h"
#include "backend/FacebookManager.h"
#include "framework/core/MessageManager.h"
#include "framework/core/PlayerNameMessages.h"
#include "framework/core/SolveMessages.h"
#include "platform/app/Application.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/registry/Services.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/BackEndFixture.h"
#include "support/LoopbackServer.h"
#include "support/ScoresServerProcess.h"
#include "support/TempDir.h"

namespace {

using Korvo::BackEndManager;
using Korvo::FacebookManager;
using Testing::LoopbackServer;
using Form = Engine::HttpForm;

// Servers here run on real sockets, while the manager is driven frame by frame from the test. A
// test takes either a manager started with its server address, which registers and subscribes by
// itself, or an idle one whose operations it calls singly, so that the requests can be counted
// exactly.
class BackEndManagerTest : public Testing::BackEndFixture {
  protected:
    // A back-end that registers the game, answers `playerID` to add_player and takes every score.
    static void TakesScores(LoopbackServer& server, const std::string& playerID) {
        server.Post("/game/add_game", Answer(200, "\"ok\""));
        server.Post("/game/add_player", Answer(200, "\"" + playerID + "\""));
        server.Post("/game/add_score", Answer(200, "\"ok\""));
    }
    // The account fields are static and would carry over from one test to the next. The
    // development build is what adds the `test` field to the forms, so it is switched on for all
    // tests here.
    BackEndManagerTest() {
        application.SetDevelopmentBuildForTests(true);
        FacebookManager::userID.reset();
        FacebookManager::userName.reset();
    }
    // A manager whose Start has run without a back-end, then pointed at `url`: operations run one by one.
    BackEndManager& IdleManager(const std::string& url) {
        auto& manager = world.CreateObject("BackEndManager").AddComponent<BackEndManager>();
        manager.gameID = "tileloop";
        // This frame runs Start while serverURL is still empty, so nothing is registered and no
        // observers are added. With the address set afterwards, the server sees just what the test
        // asks for.
        Frame();
        manager.serverURL = url;
        return manager;
    }

    // Steps frames until `done` holds (bounded by wall time): retries wait real seconds between requests.
    bool Until(const std::function<bool()>& done) {
        // The short sleep lets the server's thread work between frames, and the 10 s limit turns a
        // reply that never comes into a failed assertion instead of a hang. The condition is read
        // once more at the end, so success on the last frame still counts.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < end) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    std::string StoredScores() { return prefs.GetString(BackEndManager::pendingScoresPref); }

    static LoopbackServer::Responder Answer(int status, std::string body) {
        // Status and body are captured by value, because the responder runs long after this call
        // has returned.
        return [status, body](const auto&) { return LoopbackServer::Reply{status, body}; };
    }
    int WwwErrors() const {
        int n = 0;
        for (const auto& line : log.Lines()) n += line.text.starts_with("WWW Error: ") ? 1 : 0;
        return n;
    }
};

TEST_F(BackEndManagerTest, AddScoreSendsItsFieldsInOrderWithTheTestFieldInDevelopment) {
    LoopbackServer server;
    server.Post(std::string(BackEndManager::kAddScorePath), Answer(200, "\"ok\""));
    server.Post(std::string(BackEndManager::kAddPlayerPath), Answer(200, "\"p-1\""));
    ASSERT_TRUE(server.Start());
    auto& manager = IdleManager(server.url());
    // Registering first makes p-1 the confirmed id, so the score need not wait and add_player is
    // the first of the three requests.
    manager.AddPlayer();
    UntilAnswered();

    manager.AddScore(5, 1200, 3);
    // The first score is already on its way with the field `test`. The second waits in the queue
    // and its form is made up only after the switch, so it ends with playerID.
    application.SetDevelopmentBuildForTests(false);
    manager.AddScore(6, 800, 2);  // sent once the first is answered
    ASSERT_TRUE(Until([&] { return manager.pendingScores().empty(); }));

    const auto received = server.received();
    ASSERT_EQ(received.size(), 3u);
    const auto& dev = received[1];
    const auto& release = received[2];
    EXPECT_EQ(dev.path, "/game/add_score");
    EXPECT_EQ(dev.form, (Form{{"level", "5"},
                              {"score", "1200"},
                              {"stars", "3"},
                              {"gameID", "tileloop"},
                              {"playerID", "p-1"},
                              {"test", "1"}}));
    EXPECT_EQ(release.form.back(), (std::pair<std::string, std::string>{"playerID", "p-1"}));
    EXPECT_EQ(WwwErrors(), 0);
}

TEST_F(BackEndManagerTest, AQuotedReplyBecomesTheStoredPlayerIDAndIsAnnounced) {
    LoopbackServer server;
    // The body is ""42"" with two quotes on either side, and both pairs must go for the stored id
    // to be 42.
    server.Post("/game/add_player", Answer(200, "\"\"42\"\""));
    ASSERT_TRUE(server.Start());
    auto& manager = IdleManager(server.url());
    int announced = 0;
    const Korvo::MessageObserver counter(this, "count", [&announced, &manager](const Korvo::Message& m) {
        ++announced;
        EXPECT_EQ(m.sender.get(), &manager.object());
        EXPECT_FALSE(m.data.has_value());
    });
    Korvo::MessageManager::main().AddObserver(BackEndManager::AddPlayerMessageID, counter);

    // The offered id is readable as soon as the call returns, before any reply, but is not yet
    // stored. The pattern is that of a version 4 GUID: a 4 opens the third group and 8, 9, a or b
    // the fourth.
    manager.AddPlayer();
    // Nothing stored yet: the first registration offers a fresh GUID.
    EXPECT_TRUE(std::regex_match(manager.playerID,
                                 std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")));
    EXPECT_FALSE(prefs.HasKey(BackEndManager::playerIDPref));
    // Copied because the reply overwrites playerID, and the form sent has to be compared with what
    // was offered.
    const std::string offered = manager.playerID;
    UntilAnswered();
    // The observer refers to locals of this test, so it leaves the shared bus before they go out
    // of scope.
    Korvo::MessageManager::main().RemoveObserver(BackEndManager::AddPlayerMessageID, counter);

    ASSERT_EQ(server.received().size(), 1u);
    EXPECT_EQ(server.received()[0].form, (Form{{"gameID", "tileloop"}, {"playerID", offered}, {"test", "1"}}));
    EXPECT_EQ(manager.playerID, "42");
    EXPECT_EQ(prefs.GetString(BackEndManager::playerIDPref), "42");
    // A second PlayerPrefs reads the file again, which shows that the id reached the disk and not
    // just the object in memory.
    EXPECT_EQ(Engine::PlayerPrefs(dir / "PlayerPrefs.json").GetString(BackEndManager::playerIDPref), "42");  // saved
    EXPECT_EQ(announced, 1);
}

TEST_F(BackEndManagerTest, ADeletedPlayerRegistersAgainWithAnEmptyID) {
    LoopbackServer server;
    server.Post("/game/delete_player", Answer(200, "\"ok\""));
    server.Post("/game/add_player", Answer(200, "\"43\""));
    ASSERT_TRUE(server.Start());
    prefs.SetString(BackEndManager::playerIDPref, "42");
    auto& manager = IdleManager(server.url());
    manager.playerID = "42";
    manager.playerName = "Ana";

    manager.DeletePlayer();
    UntilAnswered();
    EXPECT_EQ(manager.playerID, "");
    EXPECT_EQ(manager.playerName, "");
    EXPECT_TRUE(prefs.HasKey(BackEndManager::playerIDPref));  // the key stays, holding the empty text
    EXPECT_EQ(prefs.GetString(BackEndManager::playerIDPref, "absent"), "");

    // Deleting stored an empty id instead of removing the key. A stored id, even an empty one, is
    // what AddPlayer offers, so no GUID is made up here and the server chooses 43.
    manager.AddPlayer();
    UntilAnswered();
    const auto received = server.received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].form, (Form{{"gameID", "tileloop"}, {"playerID", "42"}, {"test", "1"}}));
    EXPECT_EQ(received[1].form, (Form{{"gameID", "tileloop"}, {"playerID", ""}, {"test", "1"}}));
    EXPECT_EQ(manager.playerID, "43");
}

TEST_F(BackEndManagerTest, WithNoServerEveryOperationLogsOneErrorAndChangesNothing) {
    prefs.SetString(BackEndManager::playerIDPref, "42");
    // Nothing listens on this port, so each request fails at the connection.
    auto& manager = IdleManager("http://127.0.0.1:" + std::to_string(Testing::ClosedLoopbackPort()));
    manager.playerID = "42";
    manager.playerName = "Ana";

    manager.AddGame();
    manager.AddPlayer();
    manager.AddScore(1, 100, 1);
    manager.DeletePlayer();
    UntilAnswered();

    // The game, the player and the deletion fail with one error each. The score is not sent,
    // although an id is known, because no registration was confirmed in this run; it is kept in
    // the preferences as level, score and stars.
    EXPECT_EQ(WwwErrors(), 3);  // the score waits for a registration instead of going out unconfirmed
    EXPECT_TRUE(log.ContainsPart("WWW Error: "));
    EXPECT_EQ(manager.playerID, "42");
    EXPECT_EQ(manager.playerName, "Ana");
    EXPECT_EQ(prefs.GetString(BackEndManager::playerIDPref), "42");
    EXPECT_EQ(StoredScores(), "[[1,100,1]]");
}

TEST_F(BackEndManagerTest, AnErrorStatusIsNotAnAnswer) {
    LoopbackServer server;
    // The error page arrives as a full reply with a body, so the status has to be looked at before
    // the body is taken for an id.
    server.Post("/game/add_player", Answer(500, "<html>Internal Server Error</html>"));
    server.Post("/game/delete_player", Answer(503, "down"));
    ASSERT_TRUE(server.Start());
    prefs.SetString(BackEndManager::playerIDPref, "42");
    auto& manager = IdleManager(server.url());

    manager.AddPlayer();
    UntilAnswered();
    EXPECT_EQ(manager.playerID, "42");
    EXPECT_EQ(prefs.GetString(BackEndManager::playerIDPref), "42");
    EXPECT_TRUE(log.Contains("WWW Error: HTTP 500"));

    manager.DeletePlayer();
    UntilAnswered();
    EXPECT_EQ(manager.playerID, "42");  // the server did not delete: neither do we
    EXPECT_EQ(prefs.GetString(BackEndManager::playerIDPref), "42");
    EXPECT_TRUE(log.Contains("WWW Error: HTTP 503"));
}

TEST_F(BackEndManagerTest, AReplyThatIsNoPlayerIDIsRefused) {
    // These replies come with status 200, so only their content can give them away: a line break
    // inside the id, a page, a JSON object, and a sentence with spaces.
    for (const char* page : {"\"4\n2\"", "<html><body>Maintenance</body></html>", "{\"error\":\"maintenance\"}",
                             "Service Unavailable - try later"}) {
        LoopbackServer server;
        server.Post("/game/add_player", Answer(200, page));
        ASSERT_TRUE(server.Start());
        prefs.SetString(BackEndManager::playerIDPref, "42");
        auto& manager = IdleManager(server.url());
        // Clearing the log makes the error count that of this page alone; destroying the manager
        // at the end of the turn keeps it out of the next one.
        log.Clear();
        manager.AddPlayer();
        UntilAnswered();
        EXPECT_EQ(prefs.GetString(BackEndManager::playerIDPref), "42") << page;
        EXPECT_EQ(manager.playerID, "42") << page;
        EXPECT_EQ(WwwErrors(), 1) << page;
        world.Destroy(manager.object());
        Frame();
    }
}

TEST_F(BackEndManagerTest, AServerURLEndingInASlashGetsNoDoubleSlash) {
    LoopbackServer server;
    server.Post("/game/add_game", Answer(200, "\"ok\""));
    server.Post("/game/add_player", Answer(200, "\"9\""));
    ASSERT_TRUE(server.Start());
    // The answers are bound to paths with one slash, so an address joined as //game/add_player
    // would not reach them and playerID would not become 9.
    auto& manager = StartedManager(server.url() + "/");
    Frame();
    UntilAnswered();
    EXPECT_EQ(WwwErrors(), 0);
    EXPECT_EQ(manager.playerID, "9");
}

TEST_F(BackEndManagerTest, AScorePostedBeforeTheRegistrationReplyGoesOutUnderTheRegisteredID) {
    LoopbackServer server;
    TakesScores(server, "srv-7");
    ASSERT_TRUE(server.Start());
    auto& manager = StartedManager(server.url());
    Frame();  // Start: add_game and add_player are in flight
    // The reply can be taken in only by a later frame, so at this point no id is confirmed. The
    // score has to be held back until then instead of going out under the GUID offered at the
    // start.
    Korvo::MessageManager::main().PostNotification(BackEndManager::AddScoreMessageID, nullptr,
                                                   Korvo::ParamMap{{"level", 2}, {"score", 500}, {"stars", 3}});
    ASSERT_TRUE(Until([&] { return manager.pendingScores().empty(); }));
    const auto received = server.received();
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[2].path, "/game/add_score");
    // The playerID comes fifth, after level, score, stars and gameID. It must be the id the server
    // gave.
    EXPECT_EQ(received[2].form[4], (std::pair<std::string, std::string>{"playerID", "srv-7"}));
    for (const auto& [name, value] : received[2].form) EXPECT_NE(name, "shifts") << "a score without shifts";
    EXPECT_EQ(StoredScores(), "[]");
}

// The stored name goes with the registration; a new one is sent once the player is registered.
TEST_F(BackEndManagerTest, ThePlayersNameGoesWithAddPlayer) {
    namespace Names = Korvo::PlayerNameMessages;
    // Stored before the manager starts, so the registration made by Start already carries it.
    prefs.SetString(Names::kNamePref, "Brave Otter 42");
    LoopbackServer server;
    server.Post("/game/add_game", Answer(200, "\"ok\""));
    server.Post("/game/add_player", Answer(200, "\"srv-7\""));
    ASSERT_TRUE(server.Start());
    StartedManager(server.url());
    Frame();
    UntilAnswered();
    // A changed name makes a second add_player, now under the confirmed srv-7, so the server
    // renames that player rather than getting a new one.
    Korvo::MessageManager::main().PostNotification(Names::kNameChanged, nullptr,
                                                   Korvo::ParamMap{{std::string(Names::kNameKey), std::string("Ada")}});
    UntilAnswered();
    const auto received = server.received();
    ASSERT_EQ(received.size(), 3u);
    const auto field = [](const auto& form, const std::string& name) {
        for (const auto& [key, value] : form)
            if (key == name) return value;
        return std::string("(none)");
    };
    // add_game and the registration travel side by side; the renaming comes after the registration.
    std::vector<std::string> names;
    for (const auto& request : received)
        if (request.path == "/game/add_player") names.push_back(field(request.form, "name"));
    EXPECT_EQ(names, (std::vector<std::string>{"Brave Otter 42", "Ada"}));
    EXPECT_EQ(received[2].path, "/game/add_player");
    EXPECT_EQ(field(received[2].form, "playerID"), "srv-7");
}

// The game's solve: its kept shifts and hint steps go with the score, for the back-end to replay.
TEST_F(BackEndManagerTest, AStageSolvedGoesOutWithItsShiftsAndHintSteps) {
    LoopbackServer server;
    TakesScores(server, "srv-7");
    ASSERT_TRUE(server.Start());
    auto& manager = StartedManager(server.url());
    Frame();
    // This is the message the game itself posts, not the manager's own AddScore message; it
    // carries more data, and the manager must listen to it as well.
    Korvo::MessageManager::main().PostNotification(Korvo::SolveMessages::kStageSolved, nullptr,
                                                   Korvo::ParamMap{{"level", 10'000'123},
                                                                   {"score", 1000},
                                                                   {"stars", 3},
                                                                   {"moves", 2},
                                                                   {"shifts", std::string("r3+1 c0-2")},
                                                                   {"hints", 2}});
    ASSERT_TRUE(Until([&] { return manager.pendingScores().empty(); }));
    const auto received = server.received();
    ASSERT_EQ(received.size(), 3u);
    ASSERT_GE(received[2].form.size(), 7u);
    EXPECT_EQ(received[2].form[0], (std::pair<std::string, std::string>{"level", "10000123"}));
    // The five fields of a plain score come first, at 0 to 4, so the shifts stand at 5 and the
    // hint steps at 6.
    EXPECT_EQ(received[2].form[5], (std::pair<std::string, std::string>{"shifts", "r3+1 c0-2"}));
    EXPECT_EQ(received[2].form[6], (std::pair<std::string, std::string>{"hints", "2"}));
}

TEST_F(BackEndManagerTest, ScoresOfARunWithoutTheServerAreSentInTheNextRun) {
    {
        auto& offline = StartedManager("http://127.0.0.1:" + std::to_string(Testing::ClosedLoopbackPort()));
        // With a minute before the first retry, none falls within this test, and both scores are
        // certain to be waiting when the manager is destroyed.
        offline.firstRetrySeconds = 60;
        Frame();
        offline.AddScore(1, 100, 3);
        offline.AddScore(2, 90, 2);
        UntilAnswered();
        EXPECT_EQ(offline.pendingScores().size(), 2u);
        world.Destroy(offline.object());
        Frame();
    }
    EXPECT_EQ(Engine::PlayerPrefs(dir / "PlayerPrefs.json").GetString(BackEndManager::pendingScoresPref),
              "[[1,100,3],[2,90,2]]");  // on disk

    LoopbackServer server;
    TakesScores(server, "5");
    ASSERT_TRUE(server.Start());
    // A new manager with the same preferences plays the next run: it picks up the two stored
    // scores without being told. They follow the game's and the player's registration, so they are
    // requests 2 and 3.
    auto& online = StartedManager(server.url());
    Frame();
    ASSERT_TRUE(Until([&] { return online.pendingScores().empty(); }));
    const auto received = server.received();
    ASSERT_EQ(received.size(), 4u);
    EXPECT_EQ(received[2].form[0].second, "1");  // oldest first
    EXPECT_EQ(received[3].form[0].second, "2");
    EXPECT_EQ(StoredScores(), "[]");
}

TEST_F(BackEndManagerTest, FailedSendsAreRetriedAndOnlyAnInvalidScoreIsDropped) {
    // Atomic because the responders count on the server's thread while the test reads on its own.
    std::atomic<int> scoreRequests{0};
    std::atomic<int> registrations{0};
    LoopbackServer server;
    server.Post("/game/add_player", [&registrations](const auto&) {
        ++registrations;
        return LoopbackServer::Reply{200, "\"3\""};
    });
    // The first level-1 attempt finds the server down, the second an unknown player; levels 2 and 3 are
    // refused as invalid, by both statuses that mean it.
    server.Post("/game/add_score", [&scoreRequests](const LoopbackServer::Received& r) {
        // The number counts requests of all levels. Level 1 stays at the head of the queue until
        // it is accepted, so it takes numbers 1 to 3, and levels 2 and 3 follow as 4 and 5.
        const int n = ++scoreRequests;
        if (r.form[0].second == "2") return LoopbackServer::Reply{400, "stars must be an integer from 0 to 3"};
        if (r.form[0].second == "3") return LoopbackServer::Reply{422, "score out of range"};
        if (n == 1) return LoopbackServer::Reply{503, "down"};
        if (n == 2) return LoopbackServer::Reply{404, "unknown player"};
        return LoopbackServer::Reply{200, "\"ok\""};
    });
    ASSERT_TRUE(server.Start());
    auto& manager = IdleManager(server.url());
    // Short, so that the waits after the failures take little real time.
    manager.firstRetrySeconds = 0.05f;
    manager.AddScore(1, 100, 3);
    // Nine stars and the score of -5 below are sent as they are: it is the server's refusal, not a
    // check in the client, that takes them off the queue.
    manager.AddScore(2, 100, 9);
    manager.AddScore(3, -5, 1);
    ASSERT_TRUE(Until([&] { return manager.pendingScores().empty(); }));
    EXPECT_EQ(scoreRequests.load(), 5);  // 503, 404, 200 for level 1; 400 for level 2; 422 for level 3
    EXPECT_EQ(registrations.load(), 2);  // at the first score, and again after the 404
    EXPECT_TRUE(log.Contains("BackEndManager: the back-end refused the score of level 2 as invalid; dropped"));
    EXPECT_TRUE(log.Contains("BackEndManager: the back-end refused the score of level 3 as invalid; dropped"));
    EXPECT_EQ(StoredScores(), "[]");
}

// Six failures in a row: the delays double from the first to the cap and stay there. Time is the
// world's clock, advanced only while no request is in flight, so the sum of the waits is exact.
TEST_F(BackEndManagerTest, RetryDelaysDoubleUpToTheirCap) {
    std::atomic<int> scoreRequests{0};
    LoopbackServer server;
    server.Post(std::string(BackEndManager::kAddPlayerPath), Answer(200, "\"3\""));
    server.Post(std::string(BackEndManager::kAddScorePath), [&scoreRequests](const auto&) {
        // Six refusals and then an acceptance make seven requests, with six waits between them.
        return ++scoreRequests <= 6 ? LoopbackServer::Reply{503, "down"} : LoopbackServer::Reply{200, "\"ok\""};
    });
    ASSERT_TRUE(server.Start());
    auto& manager = IdleManager(server.url());
    manager.firstRetrySeconds = 1;
    manager.maxRetrySeconds = 4;
    manager.AddScore(1, 100, 3);
    float waited = 0;
    const auto wallEnd = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Three ways out: the score is accepted, 60 s of world time have passed, or 20 s of real time.
    // The last one matters because world time stands still while a request is in flight and could
    // not end the loop by itself.
    while (!manager.pendingScores().empty() && waited < 60 && std::chrono::steady_clock::now() < wallEnd) {
        // A step of 0 still runs a frame, which can take in the reply, without adding to the wait.
        // Each of the six delays can end up to one step of 0.05 s late, 0.3 s together, which the
        // tolerance of 0.5 s covers.
        const float step = http.InFlight() == 0 ? 0.05f : 0.0f;
        Frame(step);
        waited += step;
        if (step == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(manager.pendingScores().empty());
    EXPECT_EQ(scoreRequests.load(), 7);
    // 1 + 2 + 4 + 4 + 4 + 4 s (uncapped: 1 + 2 + 4 + 8 + 16 + 32)
    EXPECT_NEAR(waited, 19.0f, 0.5f);
}

// The rank of the game's own solve is asked for once its score has landed, and not for a refused score.
TEST_F(BackEndManagerTest, TheRankIsAskedForOnlyAfterTheSolvesScoreLanded) {
    std::atomic<int> rankRequests{0};
    LoopbackServer server;
    server.Post(std::string(BackEndManager::kAddPlayerPath), Answer(200, "\"3\""));
    server.Post(std::string(BackEndManager::kAddScorePath), [](const LoopbackServer::Received& r) {
        // The level decides the outcome: 5 is refused for good, any other is accepted.
        return r.form[0].second == "5" ? LoopbackServer::Reply{400, "stars must be an integer from 0 to 3"}
                                       : LoopbackServer::Reply{200, "\"ok\""};
    });
    server.Get(std::string(BackEndManager::kRankPath), [&rankRequests](const auto&) {
        ++rankRequests;
        return LoopbackServer::Reply{200, R"({"rank": 1})"};
    });
    ASSERT_TRUE(server.Start());
    auto& manager = StartedManager(server.url());
    Frame();
    UntilAnswered();
    const auto solve = [&](int level) {
        Korvo::MessageManager::main().PostNotification(BackEndManager::AddScoreMessageID, nullptr,
                                                       Korvo::ParamMap{{std::string(BackEndManager::kLevelKey), level},
                                                                       {std::string(BackEndManager::kScoreKey), 900},
                                                                       {std::string(BackEndManager::kStarsKey), 3}});
        // An empty queue means the score was settled either way. The wait after it gives a rank
        // request that followed the score time to reach the server before the count is read.
        ASSERT_TRUE(Until([&] { return manager.pendingScores().empty(); }));
        UntilAnswered();
    };
    solve(5);  // refused
    EXPECT_EQ(rankRequests.load(), 0);
    solve(6);
    EXPECT_EQ(rankRequests.load(), 1);
}

TEST_F(BackEndManagerTest, SocialAccountMessagesRegisterThePlayerWithTheAccount) {
    LoopbackServer server;
    server.Post("/game/add_player", Answer(200, "\"7\""));
    ASSERT_TRUE(server.Start());
    prefs.SetString(BackEndManager::playerIDPref, "7");
    auto& manager = StartedManager(server.url());
    Frame();  // Start: observers, then the game and the player are registered
    UntilAnswered();
    // The two messages are judged by what arrives after this point, so the requests made by Start
    // do not have to be listed.
    const size_t atStart = server.received().size();

    auto& bus = Korvo::MessageManager::main();
    bus.PostNotification(FacebookManager::LoginMessageID);  // no account yet: an empty facebookID
    FacebookManager::userID = "fb-1";
    // The name holds a letter outside ASCII and an ampersand, which would split the form if it
    // were sent unescaped.
    FacebookManager::userName = "Zoë & Co";
    bus.PostNotification(FacebookManager::NameMessageID);
    UntilAnswered();

    const auto received = server.received();
    // Without an account the login still registers, with an empty facebookID and no name: four
    // fields. The later one has the name as well, which makes five, and this difference tells the
    // two apart below.
    ASSERT_EQ(received.size(), atStart + 2);
    // Two connections: the server may take them in either order.
    const bool inOrder = received[atStart].form.size() == 4;
    EXPECT_EQ(received[inOrder ? atStart : atStart + 1].form,
              (Form{{"gameID", "tileloop"}, {"playerID", "7"}, {"facebookID", ""}, {"test", "1"}}));
    EXPECT_EQ(
        received[inOrder ? atStart + 1 : atStart].form,
        (Form{{"gameID", "tileloop"}, {"playerID", "7"}, {"facebookID", "fb-1"}, {"name", "Zoë & Co"}, {"test", "1"}}));
    EXPECT_EQ(manager.playerName, "Zoë & Co");
}

TEST_F(BackEndManagerTest, StartSubscribesAndRegistersOnlyWithAServer) {
    auto& bus = Korvo::MessageManager::main();
    // Sums the three messages the manager listens to. Tests compare with the count before any
    // manager exists, because the bus is shared and may have other observers.
    auto observers = [&bus] {
        return bus.ObserverCount(FacebookManager::LoginMessageID) + bus.ObserverCount(FacebookManager::NameMessageID) +
               bus.ObserverCount(BackEndManager::AddScoreMessageID);
    };
    const size_t before = observers();
    {
        auto& idle = StartedManager("");
        Frame();
        // A second frame shows that the idle notice is logged once and not again on each frame.
        Frame();
        EXPECT_EQ(observers(), before);
        EXPECT_EQ(http.InFlight(), 0u);
        EXPECT_EQ(log.Count("BackEndManager: no serverURL configured, the score back-end stays idle"), 1);
        world.Destroy(idle.object());
        Frame();
    }
    // This manager is left in the world: having refused its address it has no observers, so the
    // counts below are unaffected.
    StartedManager("file:///etc/passwd");
    Frame();
    EXPECT_EQ(observers(), before);
    EXPECT_TRUE(log.ContainsPart("serverURL must be an http:// or https:// address"));

    LoopbackServer server;
    server.Post("/game/add_game", Answer(200, "\"ok\""));
    server.Post("/game/add_player", Answer(200, "\"1\""));
    ASSERT_TRUE(server.Start());
    auto& live = StartedManager(server.url());
    Frame();
    EXPECT_EQ(observers(), before + 3);
    UntilAnswered();
    const auto received = server.received();
    ASSERT_EQ(received.size(), 2u);
    // The game and the player are registered side by side, so either may arrive first and the path
    // has to pick out the right one.
    const auto& addGame = received[0].path == "/game/add_game" ? received[0] : received[1];
    EXPECT_EQ(addGame.form, (Form{{"gameID", "tileloop"}, {"name", "Tileloop"}, {"test", "1"}}));

    // A solved level posted on the bus reaches the back-end; a message without its data does not.
    // One score at a time: a second waits in the queue for the first's answer.
    Korvo::ParamMap score{{"level", 3}, {"score", 900}, {"stars", 2}};
    bus.PostNotification(BackEndManager::AddScoreMessageID, nullptr, score);
    bus.PostNotification(BackEndManager::AddScoreMessageID, nullptr,
                         Korvo::ParamMap{{"level", 4}, {"score", 800}, {"stars", 1}});
    // A message with a level but no score and stars is logged and ignored. It adds nothing to the
    // single request in flight.
    bus.PostNotification(BackEndManager::AddScoreMessageID, nullptr, Korvo::ParamMap{{"level", 3}});
    EXPECT_EQ(http.InFlight(), 1u);
    EXPECT_TRUE(log.ContainsPart("needs int data"));

    // Switching the object off takes its three observers away and switching it on brings them
    // back, once each: a double subscription would give more than 3 and send a score twice.
    live.object().SetActive(false);
    EXPECT_EQ(observers(), before);
    live.object().SetActive(true);
    EXPECT_EQ(observers(), before + 3);
    world.Destroy(live.object());
    Frame();
    EXPECT_EQ(observers(), before);
}

#ifdef TILELOOP_SCORES_BINARY  // the reference server is built with the tools
TEST_F(BackEndManagerTest, TheReferenceServerKeepsTheBestScoreAndForgetsADeletedPlayer) {
    Testing::ScoresServerProcess scores(dir / "scores.db");
    ASSERT_TRUE(scores.running()) << "tileloop-scores did not start";
    auto& manager = StartedManager(scores.url());
    Frame();
    UntilAnswered();
    // The server's random id passes the client's id check and is what the client keeps.
    ASSERT_EQ(manager.playerID.size(), 32u) << manager.playerID;
    // npos means that no character falls outside a to z and 2 to 7.
    EXPECT_EQ(manager.playerID.find_first_not_of("abcdefghijklmnopqrstuvwxyz234567"), std::string::npos);
    EXPECT_EQ(prefs.GetString(BackEndManager::playerIDPref), manager.playerID);
    // Kept because DeletePlayer empties playerID, while the listing is asked for again afterwards
    // under the old id.
    const std::string id = manager.playerID;

    manager.AddScore(5, 1200, 3);
    UntilAnswered();
    // Lower than the first score for the same level. The listing below must still show 1200 points
    // and 3 stars: the server accepts the request but keeps the better result.
    manager.AddScore(5, 700, 1);
    UntilAnswered();
    EXPECT_EQ(WwwErrors(), 0);

    // The reference server's listing path answers in the reply record's form.
    auto listing =
        http.Send(Engine::HttpRequest::Post(scores.url() + "/game/scores", {{"gameID", "tileloop"}, {"playerID", id}}));
    UntilAnswered();
    EXPECT_EQ(listing->result().body, R"({"result":[{"l":5,"s":1200,"x":3}]})");

    manager.DeletePlayer();
    UntilAnswered();
    EXPECT_EQ(manager.playerID, "");
    auto gone =
        http.Send(Engine::HttpRequest::Post(scores.url() + "/game/scores", {{"gameID", "tileloop"}, {"playerID", id}}));
    UntilAnswered();
    // The same request that gave the listing before now finds no such player, so the deletion took
    // effect on the server and not just in the client.
    EXPECT_EQ(gone->result().status, 404);
}
#endif

class FacebookManagerTest : public Testing::WorldFixture {};

TEST_F(FacebookManagerTest, HoldsTheAccountStateButNeverLogsIn) {
    // Both managers exist before the first frame. The first becomes the instance; the other finds
    // the place taken and removes its whole object, so a scene loaded twice would still have one
    // manager.
    auto& first = world.CreateObject("FacebookManager").AddComponent<FacebookManager>();
    Engine::Object& second = world.CreateObject("FacebookManager2");
    second.AddComponent<FacebookManager>();
    Frame();
    EXPECT_EQ(FacebookManager::Instance(), &first);
    EXPECT_EQ(world.Find("FacebookManager2"), nullptr);  // a duplicate removes its own object

    first.Login();
    // Login returns without changing the state, so callers can rely on these two flags and go on
    // without an account.
    EXPECT_FALSE(FacebookManager::IsLoggedIn());
    EXPECT_FALSE(FacebookManager::IsInitialized());
    EXPECT_EQ(first.pictureSize, 256);
    EXPECT_TRUE(first.emailPermission && first.friendsPermission);
    world.Destroy(first.object());
    Frame();
    // Destroying the instance clears the static pointer, so a later manager can take its place and
    // nobody is left with a dangling one.
    EXPECT_EQ(FacebookManager::Instance(), nullptr);
}

}  // namespace
