// Client of the score back-end: registers the game and the player, posts level scores (with the solve's
// kept shifts and hint steps, as the game's "SolveRecorder.StageSolved" carries them), deletes the player.
//
// Each operation is one form POST to serverURL + path (one "/" between them), run as a task that resumes
// when the reply has arrived; several may be in flight and their replies are handled as they arrive. A
// transport failure or an HTTP error status logs one "WWW Error: " line and changes nothing.
//
// Scores are never sent under an id the back-end has not confirmed: each one is kept in the engine
// preference store (pendingScoresPref, at most kMaxPendingScores, the oldest dropped first) and sent,
// oldest first and one at a time, once an add-player reply of this run has registered the player. A send
// that fails (no connection, an error status) is retried after a delay that doubles up to
// maxRetrySeconds; an unknown player ("404") registers again first. A score leaves the store only when
// the back-end took it or refused it as invalid (400, 422).
//
// Lifecycle: Start subscribes the observers and registers the game and the player when serverURL is
// an http(s) address; without one it logs once and stays idle. OnDisable and OnDestroy remove the
// observers and OnEnable puts them back; deactivating the object stops the requests in flight (their
// replies are dropped).
// Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "backend/PendingScores.h"
#include "framework/core/Message.h"
#include "framework/core/SolveMessages.h"
#include "platform/net/IHttpClient.h"
#include "platform/objects/Component.h"
#include "platform/objects/Task.h"

namespace Korvo {

class BackEndManager : public Engine::Component {
  public:
    // Message IDs and the stored key. Keep in step with the reference server (tools/scores) for paths.
    static constexpr std::string_view AddPlayerMessageID = "BackEndManager.AddPlayer";
    static constexpr std::string_view AddScoreMessageID = "BackEndManager.AddScore";
    static constexpr std::string_view ScoresMessageID = "BackEndManager.Scores";
    static constexpr std::string_view FBScoreMessageID = "BackEndManager.FBScoreMessageID";
    static constexpr std::string_view BestScoresMessageID = "BackEndManager.BestScores";
    static constexpr std::string_view playerIDPref = "BackEndManager.playerID";
    static constexpr std::string_view pendingScoresPref = "BackEndManager.pendingScores";
    // Posted with int data "level" and "rank" when the back-end has told the player's rank on the level
    // of the game's last solve, asked for once that score has landed.
    static constexpr std::string_view RankMessageID = SolveMessages::kRank;

    // Data keys of "BackEndManager.AddScore" and of the game's "SolveRecorder.StageSolved" (int values;
    // the latter adds the text "shifts" and the int "hints"): both ask for AddScore.
    static constexpr std::string_view kLevelKey = SolveMessages::kLevelKey;
    static constexpr std::string_view kScoreKey = SolveMessages::kScoreKey;
    static constexpr std::string_view kStarsKey = SolveMessages::kStarsKey;
    static constexpr std::string_view kRankKey = SolveMessages::kRankKey;  // of "BackEndManager.Rank", beside kLevelKey

    static constexpr std::string_view kAddGamePath = "/game/add_game";
    static constexpr std::string_view kAddPlayerPath = "/game/add_player";
    static constexpr std::string_view kAddScorePath = "/game/add_score";
    static constexpr std::string_view kDeletePlayerPath = "/game/delete_player";
    static constexpr std::string_view kRankPath = "/game/rank";  // GET, with the fields as a query
    static constexpr std::string_view kLeaderboardPath = "/game/leaderboard";  // GET, as kRankPath

    // Authored on the manager's object.
    std::string gameID;
    std::string serverURL;  // base address; each path follows it after one "/"
    // Delays between attempts of an unsent score, in real seconds: the first, doubled up to the last.
    float firstRetrySeconds = 2;
    float maxRetrySeconds = 300;

    std::string playerID;
    std::string playerName;

    void AddGame();
    void AddPlayer();
    void AddScore(int level, int score, int stars);
    // A verifiable score: the kept shifts (ShiftText.h) and the hint steps shown go with it.
    void AddScore(PendingScore score);
    void DeletePlayer();
    // GET of the player's rank on the level; a rank in the reply is posted as "BackEndManager.Rank".
    void FetchRank(int level);
    // GETs of the level's top rows and the player's row, posted as "BackEndManager.Leaderboard"
    // (LeaderboardMessages.h); offline (no back-end, no answer) that says so at once or when it fails.
    void FetchLeaderboard(int level);
    void AddObservers();
    // Scores kept for the back-end, oldest first (tests, diagnostics).
    const PendingScores& pendingScores() const { return _pending; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    enum class ReplyUse { Ignore, PlayerID, Deleted, Score, Rank };

    void OnLogin(const Message& message);
    void OnName(const Message& message);
    void OnAddScore(const Message& message);
    void OnFetchLeaderboard(const Message& message);
    Engine::Task LoadLeaderboard(int level);
    // The game's "PlayerName.Changed": the name goes to the back-end with add_player.
    void OnPlayerName(const Message& message);
    void LoadPlayerName();  // the stored name (PlayerNameMessages.h), when there is one
    void RemoveObservers();

    // playerID from the engine preference store, or a fresh GUID (not stored) when the key is absent.
    void LoadPlayerID();
    void Post(std::string_view path, Engine::HttpForm form, ReplyUse use);
    // `level`: the level of a rank request.
    Engine::Task Send(Engine::HttpRequest request, ReplyUse use, int level = 0);
    void TakeRank(int level, std::string_view body);
    void TakePlayerID(std::string_view body);
    void ForgetPlayer();

    // Unsent scores: the next step of the one-at-a-time send loop, a reply, a failed attempt.
    void LoadPendingScores();
    void SavePendingScores();
    void SendPendingScores();
    void TakeScoreReply(const Engine::HttpResult& reply);
    void RegistrationFailed();
    void RetryLater();
    Engine::Task WaitThenSend(float seconds);

    MessageObserver addPlayerMessageObserver{this, &BackEndManager::OnLogin};
    MessageObserver updatePlayerMessageObserver{this, &BackEndManager::OnName};
    MessageObserver addScoreMessageObserver{this, &BackEndManager::OnAddScore};
    MessageObserver stageSolvedMessageObserver{this, &BackEndManager::OnAddScore};
    MessageObserver playerNameMessageObserver{this, &BackEndManager::OnPlayerName};
    MessageObserver fetchLeaderboardObserver{this, &BackEndManager::OnFetchLeaderboard};
    bool _observing = false;
    bool _configured = false;  // Start found a usable serverURL

    PendingScores _pending;
    bool _pendingLoaded = false;
    bool _registered = false;   // an add-player reply of this run confirmed playerID
    bool _registering = false;  // an add-player request is in flight
    bool _scoreInFlight = false;
    bool _waiting = false;  // a retry delay runs
    float _retrySeconds = 0;
    int _rankWanted = 0;  // level of the game's last solve ("BackEndManager.AddScore"); 0 when none
};

// A GUID text: 36 characters, 8-4-4-4-12 groups of lower-case hexadecimal (random, version 4).
std::string NewGuid();

}  // namespace Korvo
