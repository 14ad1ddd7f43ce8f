// The score back-end client: request building, reply handling, player id and bus observers.
#include "backend/BackEndManager.h"

#include <algorithm>
#include <utility>

#include "backend/BackEndReplies.h"
#include "backend/FacebookManager.h"
#include "framework/core/LeaderboardMessages.h"
#include "framework/core/MessageManager.h"
#include "framework/core/PlayerNameMessages.h"
#include "platform/app/Application.h"
#include "platform/log/Log.h"
#include "platform/net/FormBody.h"
#include "platform/net/UrlEncode.h"
#include "platform/registry/Services.h"
#include "platform/storage/Crypto.h"
#include "platform/storage/PlayerPrefs.h"

namespace Korvo {
namespace {

constexpr std::string_view kWwwError = "WWW Error: ";
// Reply size limit of 65536 bytes, set on the score, player and rank requests in Send and on both
// requests of LoadLeaderboard.
constexpr std::size_t kMaxReplyBytes = std::size_t{64} * 1024;
bool IsHttpAddress(std::string_view url) { return url.starts_with("http://") || url.starts_with("https://"); }

}  // namespace

// Builds the id a player has until the server answers with one: 16 bytes become 32 hex digits, cut
// 8-4-4-4-12 with hyphens, 36 characters in total.
std::string NewGuid() {
    std::string bytes = Engine::RandomBytes(16).value_or(std::string(16, '\0'));
    // Byte 6 supplies hex digits 12 and 13, so the third group starts with 4: 0xFF becomes 0x4F.
    bytes[6] = static_cast<char>((bytes[6] & 0x0F) | 0x40);  // version 4
    // Byte 8 opens the fourth group; keeping its low six bits and setting the top one makes that
    // digit 8, 9, a or b: 0xFF becomes 0xBF.
    bytes[8] = static_cast<char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    const std::string hex = Engine::HexEncode(bytes);
    return hex.substr(0, 8) + '-' + hex.substr(8, 4) + '-' + hex.substr(12, 4) + '-' + hex.substr(16, 4) + '-' +
           hex.substr(20, 12);
}

// Brings the client up once the address has passed both checks. Registration comes last; its reply
// reaches TakePlayerID, which then starts sending the scores loaded here.
void BackEndManager::Start() {
    // Asked for even without a back-end, so a leaderboard screen hears that it is offline.
    MessageManager::main().AddObserver(LeaderboardMessages::kFetch, fetchLeaderboardObserver);
    if (serverURL.empty()) {
        Engine::Log::Info("BackEndManager: no serverURL configured, the score back-end stays idle");
        return;
    }
    if (!IsHttpAddress(serverURL)) {
        Engine::Log::Error(
            "BackEndManager: serverURL must be an http:// or https:// address; the score back-end "
            "stays idle");
        return;
    }
    // From here on OnEnable resumes work and FetchLeaderboard asks the server. With an unusable
    // address it stays false and leaderboard requests are answered as offline.
    _configured = true;
    LoadPendingScores();
    AddObservers();
    AddGame();
    AddPlayer();
}

// An enable that comes before Start does nothing, since Start does the first set-up itself. A
// later one subscribes again and picks up the queue, registering first if that has not succeeded
// yet.
void BackEndManager::OnEnable() {
    if (!_configured) return;
    AddObservers();
    SendPendingScores();
}

// The leaderboard observer stays subscribed on purpose: FetchLeaderboard checks isActiveAndEnabled
// and still answers a disabled manager's callers with an offline board. The flags must be cleared,
// or SendPendingScores would wait for tasks that no longer run.
void BackEndManager::OnDisable() {
    RemoveObservers();
    // Deactivation stops the tasks: what they waited for starts afresh on enable.
    _registering = _scoreInFlight = _waiting = false;
}
void BackEndManager::OnDestroy() {
    RemoveObservers();
    MessageManager::main().RemoveObserver(LeaderboardMessages::kFetch, fetchLeaderboardObserver);
}

// Reached from both Start and OnEnable, hence the guard. A handler added here needs its
// counterpart in RemoveObservers.
void BackEndManager::AddObservers() {
    if (_observing) return;  // one subscription per handler
    MessageManager& bus = MessageManager::main();
    bus.AddObserver(FacebookManager::LoginMessageID, addPlayerMessageObserver);
    bus.AddObserver(FacebookManager::NameMessageID, updatePlayerMessageObserver);
    bus.AddObserver(AddScoreMessageID, addScoreMessageObserver);
    bus.AddObserver(SolveMessages::kStageSolved, stageSolvedMessageObserver);
    bus.AddObserver(PlayerNameMessages::kNameChanged, playerNameMessageObserver);
    _observing = true;
}

// OnDisable and OnDestroy both call this; the flag turns the second call into a no-op.
void BackEndManager::RemoveObservers() {
    if (!_observing) return;
    MessageManager& bus = MessageManager::main();
    bus.RemoveObserver(FacebookManager::LoginMessageID, addPlayerMessageObserver);
    bus.RemoveObserver(FacebookManager::NameMessageID, updatePlayerMessageObserver);
    bus.RemoveObserver(AddScoreMessageID, addScoreMessageObserver);
    bus.RemoveObserver(SolveMessages::kStageSolved, stageSolvedMessageObserver);
    bus.RemoveObserver(PlayerNameMessages::kNameChanged, playerNameMessageObserver);
    _observing = false;
}

void BackEndManager::AddGame() {
    Post(kAddGamePath, {{"gameID", gameID}, {"name", Engine::Application::Current().productName()}}, ReplyUse::Ignore);
}

// Registers the player, or registers again after a failure or an unknown-player answer. The
// outcome arrives in TakePlayerID or RegistrationFailed.
void BackEndManager::AddPlayer() {
    LoadPlayerID();
    // Set before the request goes out, so a score added meanwhile waits in the queue instead of
    // starting a second registration.
    _registering = true;
    Engine::HttpForm form{{"gameID", gameID}, {"playerID", playerID}};
    if (playerName.empty()) LoadPlayerName();
    // The field is left out when no name is known, rather than sent empty.
    if (!playerName.empty()) form.emplace_back("name", playerName);
    Post(kAddPlayerPath, std::move(form), ReplyUse::PlayerID);
}

void BackEndManager::LoadPlayerName() {
    const Engine::PlayerPrefs* prefs = Engine::PlayerPrefs::Current();
    if (prefs && prefs->HasKey(PlayerNameMessages::kNamePref)) playerName = prefs->GetString(PlayerNameMessages::kNamePref);
}

void BackEndManager::OnPlayerName(const Message& message) {
    const auto name = message.data ? ParamAs<std::string>(*message.data, PlayerNameMessages::kNameKey) : std::nullopt;
    // An empty or unchanged name costs no request.
    if (!name || name->empty() || *name == playerName) return;
    playerName = *name;
    // A player not yet registered sends the name with its registration.
    if (!_registered || _registering) return;
    Post(kAddPlayerPath, {{"gameID", gameID}, {"playerID", playerID}, {"name", playerName}}, ReplyUse::PlayerID);
}

void BackEndManager::AddScore(int level, int score, int stars) { AddScore(PendingScore{level, score, stars}); }

// Queue first, send second: the score is written to the prefs before any request, so quitting or
// losing the connection before the reply does not lose it.
void BackEndManager::AddScore(PendingScore score) {
    // The stored list has to be in memory before the save below, which would otherwise overwrite
    // older unsent scores with just this one.
    LoadPendingScores();
    _pending.Add(std::move(score));
    SavePendingScores();
    SendPendingScores();
}

// The local id and name are cleared only when the server confirms, through ForgetPlayer; after a
// failed request they stay as they are.
void BackEndManager::DeletePlayer() {
    Post(kDeletePlayerPath, {{"gameID", gameID}, {"playerID", playerID}}, ReplyUse::Deleted);
}

void BackEndManager::OnLogin(const Message&) {
    // An id already in use is kept. LoadPlayerID would make a new one if none is stored yet, and
    // the account would be tied to a different player.
    if (playerID.empty()) LoadPlayerID();
    Post(kAddPlayerPath,
         {{"gameID", gameID}, {"playerID", playerID}, {"facebookID", FacebookManager::userID.value_or("")}},
         ReplyUse::PlayerID);
}

void BackEndManager::OnName(const Message&) {
    playerName = FacebookManager::userName.value_or("");
    if (playerID.empty()) LoadPlayerID();
    Post(kAddPlayerPath,
         {{"gameID", gameID},
          {"playerID", playerID},
          {"facebookID", FacebookManager::userID.value_or("")},
          {"name", playerName}},
         ReplyUse::PlayerID);
}

void BackEndManager::OnAddScore(const Message& message) {
    const auto level = message.data ? ParamAs<int>(*message.data, kLevelKey) : std::nullopt;
    const auto score = message.data ? ParamAs<int>(*message.data, kScoreKey) : std::nullopt;
    const auto stars = message.data ? ParamAs<int>(*message.data, kStarsKey) : std::nullopt;
    // The three numbers are required together; a missing one drops the message before anything is
    // queued.
    if (!level || !score || !stars) {
        Engine::Log::Warning(
            "BackEndManager: \"BackEndManager.AddScore\" needs int data \"level\", \"score\" and "
            "\"stars\"; ignored");
        return;
    }
    _rankWanted = *level;  // the game's own solve: its rank is asked for once the score has landed
    PendingScore pending{*level, *score, *stars};
    // message.data cannot be null here, because the level was read from it above.
    pending.shifts = ParamAs<std::string>(*message.data, SolveMessages::kShiftsKey);
    // An oversized move list is dropped, but the score itself is still queued and goes out without
    // shifts and hints.
    if (pending.shifts && pending.shifts->size() > kMaxPendingShiftBytes) pending.shifts.reset();
    pending.hints = ParamAs<int>(*message.data, SolveMessages::kHintsKey).value_or(0);
    AddScore(std::move(pending));
}

// Builds its GET request directly instead of going through Post, so the "test" field of
// development builds is not added. The level travels along with the task because TakeRank needs it
// for its notification.
void BackEndManager::FetchRank(int level) {
    const Engine::HttpForm query{{"gameID", gameID}, {"level", std::to_string(level)}, {"playerID", playerID}};
    const std::string url = Engine::JoinUrlPath(serverURL, kRankPath) + "?" + Engine::FormBody(query);
    StartTask(Send(Engine::HttpRequest::Get(url), ReplyUse::Rank, level));
}

void BackEndManager::OnFetchLeaderboard(const Message& message) {
    const auto level = message.data ? ParamAs<int>(*message.data, LeaderboardMessages::kLevelKey) : std::nullopt;
    // Without a level there is no board to name in an answer, so the request is dropped silently.
    if (level) FetchLeaderboard(*level);
}

namespace {

// The common answer to a leaderboard request. Failure paths send empty rows with offline set, so a
// waiting screen can tell a failure from a board without scores.
void PostBoard(Engine::Object& sender, int level, std::vector<LeaderboardRow> rows, LeaderboardRow own, bool offline) {
    namespace Board = LeaderboardMessages;
    MessageManager::main().PostNotification(Board::kBoard, &sender,
                                            ParamMap{{std::string(Board::kLevelKey), level},
                                                     {std::string(Board::kRowsKey), std::move(rows)},
                                                     {std::string(Board::kOwnKey), std::move(own)},
                                                     {std::string(Board::kOfflineKey), offline}});
}

}  // namespace

void BackEndManager::FetchLeaderboard(int level) {
    // Answers at once instead of starting a task that could not run or has no server to ask.
    if (!_configured || !isActiveAndEnabled()) {
        PostBoard(object(), level, {}, {}, true);
        return;
    }
    StartTask(LoadLeaderboard(level));
}

// Fetches the top rows and the player's own rank, then posts one board. The board request decides
// between online and offline; a failed rank request only leaves the own row at its default.
Engine::Task BackEndManager::LoadLeaderboard(int level) {
    Engine::IHttpClient* http = Engine::Services::Current().http;
    if (!http) {
        PostBoard(object(), level, {}, {}, true);
        co_return;
    }
    // Captures by reference, which holds because it is called only within this coroutine, before
    // the wait.
    const auto get = [&](std::string_view path, Engine::HttpForm query) {
        Engine::HttpRequest request =
            Engine::HttpRequest::Get(Engine::JoinUrlPath(serverURL, path) + "?" + Engine::FormBody(query));
        request.maxBodyBytes = kMaxReplyBytes;
        return http->Send(std::move(request));
    };
    const std::string levelText = std::to_string(level);
    const std::shared_ptr<Engine::HttpCall> top =
        get(kLeaderboardPath, {{"gameID", gameID},
                               {"level", levelText},
                               {"limit", std::to_string(LeaderboardMessages::kTopRows)}});
    // Sent before waiting on the first request, so both are under way together and the wait lasts
    // as long as the slower one.
    const std::shared_ptr<Engine::HttpCall> mine =
        get(kRankPath, {{"gameID", gameID}, {"level", levelText}, {"playerID", playerID}});
    // The raw pointers stay valid during the wait because top and mine keep the calls alive in the
    // coroutine's frame.
    co_await Engine::Until([t = top.get(), m = mine.get()] { return t->done() && m->done(); });
    const Engine::HttpResult& board = top->result();
    std::optional<std::vector<LeaderboardRow>> rows =
        board.succeeded() ? LeaderboardFromReply(board.body) : std::nullopt;
    if (!rows) {
        Engine::Log::Error(std::string(kWwwError) +
                           (board.succeeded() ? "the leaderboard reply is no leaderboard" : board.failure()));
        PostBoard(object(), level, {}, {}, true);
        co_return;
    }
    const Engine::HttpResult& rank = mine->result();
    const std::optional<LeaderboardRow> own = rank.succeeded() ? RankRowFromReply(rank.body) : std::nullopt;
    PostBoard(object(), level, std::move(*rows), own.value_or(LeaderboardRow{}), false);
}

// A newly made id is not stored here; TakePlayerID writes the one the server answers with.
void BackEndManager::LoadPlayerID() {
    const Engine::PlayerPrefs* prefs = Engine::PlayerPrefs::Current();
    playerID = prefs && prefs->HasKey(playerIDPref) ? prefs->GetString(playerIDPref) : NewGuid();
}

void BackEndManager::Post(std::string_view path, Engine::HttpForm form, ReplyUse use) {
    // Marks requests from development builds, so the server can tell them from those of released
    // games.
    if (Engine::Application::Current().isDevelopmentBuild()) form.emplace_back("test", "1");
    StartTask(Send(Engine::HttpRequest::Post(Engine::JoinUrlPath(serverURL, path), std::move(form)), use));
}

// The shared path of the requests apart from the leaderboard's: sends, waits for the answer, then
// hands it on by use. The level matters only for a rank request.
Engine::Task BackEndManager::Send(Engine::HttpRequest request, ReplyUse use, int level) {
    Engine::IHttpClient* http = Engine::Services::Current().http;
    if (!http) {
        Engine::Log::Error(std::string(kWwwError) + "no HTTP client installed");
        // The busy flags are released without scheduling a retry; a later score or enable tries
        // again.
        if (use == ReplyUse::PlayerID) _registering = false;
        if (use == ReplyUse::Score) _scoreInFlight = false;  // kept for a later run
        co_return;
    }
    request.maxBodyBytes = kMaxReplyBytes;
    const std::shared_ptr<Engine::HttpCall> call = http->Send(std::move(request));
    co_await Engine::Until([c = call.get()] { return c->done(); });

    // An error status is no answer either: taking its page as one would store it as the player id.
    const Engine::HttpResult& reply = call->result();
    if (!reply.succeeded()) Engine::Log::Error(std::string(kWwwError) + reply.failure());
    // Runs before the general failure exit because a refused score needs its own handling: 400 and
    // 422 drop it, 404 leads to a new registration.
    if (use == ReplyUse::Score) TakeScoreReply(reply);
    if (!reply.succeeded()) {
        if (use == ReplyUse::PlayerID) RegistrationFailed();
        co_return;
    }
    if (use == ReplyUse::PlayerID) TakePlayerID(reply.body);
    if (use == ReplyUse::Deleted) ForgetPlayer();
    if (use == ReplyUse::Rank) TakeRank(level, reply.body);
}

void BackEndManager::TakeRank(int level, std::string_view body) {
    const std::optional<int> rank = RankFromReply(body);
    if (!rank) return;  // no score there (yet), or a server without leaderboards
    MessageManager::main().PostNotification(RankMessageID, &object(),
                                            ParamMap{{std::string(kLevelKey), level}, {std::string(kRankKey), *rank}});
}

// The server's id replaces the one sent, so later requests must use playerID as set here.
void BackEndManager::TakePlayerID(std::string_view body) {
    std::optional<std::string> id = PlayerIDFromReply(body);
    if (!id) {
        Engine::Log::Error(std::string(kWwwError) + "the reply is no player id (1 to " +
                           std::to_string(kMaxPlayerIDLength) +
                           " characters without spaces, markup or JSON punctuation); kept the stored one");
        RegistrationFailed();
        return;
    }
    playerID = std::move(*id);
    if (Engine::PlayerPrefs* prefs = Engine::PlayerPrefs::Current()) {
        prefs->SetString(playerIDPref, playerID);
        prefs->Save();
    }
    _registering = false;
    // Must be set before SendPendingScores below, which would otherwise start another registration
    // instead of sending.
    _registered = true;
    _retrySeconds = 0;
    MessageManager::main().PostNotification(AddPlayerMessageID, &object());
    SendPendingScores();
}

// Unsent scores stay queued; with _registered cleared, the next send registers a player first.
void BackEndManager::ForgetPlayer() {
    _registered = false;
    playerID.clear();
    playerName.clear();
    if (Engine::PlayerPrefs* prefs = Engine::PlayerPrefs::Current()) {
        prefs->SetString(playerIDPref, "");
        prefs->Save();
    }
}

// ---- unsent scores ----

void BackEndManager::LoadPendingScores() {
    // Loads once per object. A second load would replace scores queued in memory since the first.
    if (std::exchange(_pendingLoaded, true)) return;
    const Engine::PlayerPrefs* prefs = Engine::PlayerPrefs::Current();
    if (!prefs) return;
    std::string error;
    _pending = PendingScores::FromText(prefs->GetString(pendingScoresPref), &error);
    if (!error.empty())
        Engine::Log::Error("BackEndManager: the stored unsent scores are unreadable (" + error + "); none are kept");
}

void BackEndManager::SavePendingScores() {
    if (Engine::PlayerPrefs* prefs = Engine::PlayerPrefs::Current()) {
        prefs->SetString(pendingScoresPref, _pending.ToText());
        prefs->Save();
    }
}

// Sends one score, the oldest, and may be called at any time: it returns while a score is out, a
// retry is pending or nothing is queued. TakeScoreReply calls it again after each score settled,
// which empties the queue in order.
void BackEndManager::SendPendingScores() {
    if (_scoreInFlight || _waiting || _pending.empty() || !IsHttpAddress(serverURL)) return;
    if (!_registered) {
        // The scores are not lost by returning here, as TakePlayerID calls back once registration
        // succeeds.
        if (!_registering) AddPlayer();
        return;
    }
    const PendingScore& next = _pending.oldest();
    _scoreInFlight = true;
    Engine::HttpForm form{{"level", std::to_string(next.level)},
                          {"score", std::to_string(next.score)},
                          {"stars", std::to_string(next.stars)},
                          {"gameID", gameID},
                          {"playerID", playerID}};
    // Without shifts (a score an older run kept) the back-end stores it unverified.
    if (next.shifts) {
        form.emplace_back("shifts", *next.shifts);
        form.emplace_back("hints", std::to_string(next.hints));
    }
    Post(kAddScorePath, std::move(form), ReplyUse::Score);
}

// Settles the score in flight. Success or a refusal as invalid removes it, since resending an
// invalid score would block those behind it; other failures leave it at the front for a retry.
void BackEndManager::TakeScoreReply(const Engine::HttpResult& reply) {
    _scoreInFlight = false;
    const bool invalid = reply.transportOk && (reply.status == 400 || reply.status == 422);
    if (reply.succeeded() || invalid) {
        if (invalid)
            Engine::Log::Warning("BackEndManager: the back-end refused the score of level " +
                                 std::to_string(_pending.oldest().level) + " as invalid; dropped");
        // Read before DropOldest, after which the oldest entry is a different score. The reply is
        // matched by position, so the sent score must still be at the front.
        const int landed = _pending.oldest().level;
        _pending.DropOldest();
        SavePendingScores();
        _retrySeconds = 0;
        // Scores of earlier levels landing from the queue do not trigger a rank request, only the
        // level solved last; clearing the field keeps it to one request per solve.
        if (reply.succeeded() && landed == _rankWanted) {
            _rankWanted = 0;
            FetchRank(landed);
        }
        SendPendingScores();
        return;
    }
    if (reply.transportOk && reply.status == 404) _registered = false;  // unknown player: register first
    RetryLater();
}

void BackEndManager::RegistrationFailed() {
    _registering = false;
    // With nothing to send there is no timer; the next score or enable registers again.
    if (!_pending.empty()) RetryLater();
}

// Waits longer after each failure in a row, up to a limit. With a first wait of 5 seconds and a
// maximum of 60, for example, the waits would be 5, 10, 20, 40, 60 and then 60 again. A landed
// score or a registration resets it.
void BackEndManager::RetryLater() {
    if (_waiting) return;
    _retrySeconds = _retrySeconds <= 0 ? firstRetrySeconds : std::min(_retrySeconds * 2, maxRetrySeconds);
    _waiting = true;
    StartTask(WaitThenSend(_retrySeconds));
}

Engine::Task BackEndManager::WaitThenSend(float seconds) {
    co_await Engine::RealSeconds{seconds};
    // Cleared first, because SendPendingScores returns at once while it is set.
    _waiting = false;
    SendPendingScores();
}

}  // namespace Korvo
