// The score back-end client: request building, reply handling, player id and bus observers.
#include "backend/BackEndManager.h"

#include <algorithm>
#include <utility>

#include "backend/BackEndReplies.h"
#include "backend/FacebookManager.h"
#include "framework/core/MessageManager.h"
#include "platform/app/Application.h"
#include "platform/log/Log.h"
#include "platform/net/FormBody.h"
#include "platform/registry/Services.h"
#include "platform/storage/Crypto.h"
#include "platform/storage/PlayerPrefs.h"

namespace Korvo {
namespace {

constexpr std::string_view kWwwError = "WWW Error: ";
constexpr std::size_t kMaxReplyBytes = std::size_t{64} * 1024;
bool IsHttpAddress(std::string_view url) { return url.starts_with("http://") || url.starts_with("https://"); }

}  // namespace

std::string NewGuid() {
    std::string bytes = Engine::RandomBytes(16).value_or(std::string(16, '\0'));
    bytes[6] = static_cast<char>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    const std::string hex = Engine::HexEncode(bytes);
    return hex.substr(0, 8) + '-' + hex.substr(8, 4) + '-' + hex.substr(12, 4) + '-' + hex.substr(16, 4) + '-' +
           hex.substr(20, 12);
}

void BackEndManager::Start() {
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
    _configured = true;
    AddObservers();
    AddGame();
    AddPlayer();
}

void BackEndManager::OnEnable() {
    if (_configured) AddObservers();
}

void BackEndManager::OnDisable() { RemoveObservers(); }
void BackEndManager::OnDestroy() { RemoveObservers(); }

void BackEndManager::AddObservers() {
    if (_observing) return;  // one subscription per handler
    MessageManager& bus = MessageManager::main();
    bus.AddObserver(FacebookManager::LoginMessageID, addPlayerMessageObserver);
    bus.AddObserver(FacebookManager::NameMessageID, updatePlayerMessageObserver);
    bus.AddObserver(AddScoreMessageID, addScoreMessageObserver);
    _observing = true;
}

void BackEndManager::RemoveObservers() {
    if (!_observing) return;
    MessageManager& bus = MessageManager::main();
    bus.RemoveObserver(FacebookManager::LoginMessageID, addPlayerMessageObserver);
    bus.RemoveObserver(FacebookManager::NameMessageID, updatePlayerMessageObserver);
    bus.RemoveObserver(AddScoreMessageID, addScoreMessageObserver);
    _observing = false;
}

void BackEndManager::AddGame() {
    Post(kAddGamePath, {{"gameID", gameID}, {"name", Engine::Application::Current().productName()}}, ReplyUse::Ignore);
}

void BackEndManager::AddPlayer() {
    LoadPlayerID();
    Post(kAddPlayerPath, {{"gameID", gameID}, {"playerID", playerID}}, ReplyUse::PlayerID);
}

void BackEndManager::AddScore(int level, int score, int stars) { PostScore(level, score, stars, ReplyUse::Ignore); }

void BackEndManager::PostScore(int level, int score, int stars, ReplyUse use) {
    Post(kAddScorePath,
         {{"level", std::to_string(level)},
          {"score", std::to_string(score)},
          {"stars", std::to_string(stars)},
          {"gameID", gameID},
          {"playerID", playerID}},
         use, level);
}

void BackEndManager::DeletePlayer() {
    Post(kDeletePlayerPath, {{"gameID", gameID}, {"playerID", playerID}}, ReplyUse::Deleted);
}

void BackEndManager::OnLogin(const Message&) {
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
    if (!level || !score || !stars) {
        Engine::Log::Warning(
            "BackEndManager: \"BackEndManager.AddScore\" needs int data \"level\", \"score\" and "
            "\"stars\"; ignored");
        return;
    }
    // The game's own solves: their rank is asked for once the score has landed, so it counts.
    PostScore(*level, *score, *stars, ReplyUse::RankAfterScore);
}

void BackEndManager::FetchRank(int level) {
    Engine::HttpForm query{{"gameID", gameID}, {"level", std::to_string(level)}, {"playerID", playerID}};
    StartTask(Send(Engine::HttpRequest::Get(serverURL + std::string(kRankPath) + "?" + Engine::FormBody(query)),
                   ReplyUse::Rank, level));
}

void BackEndManager::LoadPlayerID() {
    const Engine::PlayerPrefs* prefs = Engine::PlayerPrefs::Current();
    playerID = prefs && prefs->HasKey(playerIDPref) ? prefs->GetString(playerIDPref) : NewGuid();
}

void BackEndManager::Post(std::string_view path, Engine::HttpForm form, ReplyUse use, int level) {
    if (Engine::Application::Current().isDevelopmentBuild()) form.emplace_back("test", "1");
    StartTask(Send(Engine::HttpRequest::Post(serverURL + std::string(path), std::move(form)), use, level));
}

Engine::Task BackEndManager::Send(Engine::HttpRequest request, ReplyUse use, int level) {
    Engine::IHttpClient* http = Engine::Services::Current().http;
    if (!http) {
        Engine::Log::Error(std::string(kWwwError) + "no HTTP client installed");
        co_return;
    }
    request.maxBodyBytes = kMaxReplyBytes;
    const std::shared_ptr<Engine::HttpCall> call = http->Send(std::move(request));
    co_await Engine::Until([c = call.get()] { return c->done(); });

    // An error status is no answer either: taking its page as one would store it as the player id.
    const Engine::HttpResult& reply = call->result();
    if (!reply.succeeded()) {
        Engine::Log::Error(std::string(kWwwError) + reply.failure());
        co_return;
    }
    if (use == ReplyUse::PlayerID) TakePlayerID(reply.body);
    if (use == ReplyUse::Deleted) ForgetPlayer();
    if (use == ReplyUse::RankAfterScore) FetchRank(level);
    if (use == ReplyUse::Rank) TakeRank(level, reply.body);
}

void BackEndManager::TakeRank(int level, std::string_view body) {
    const std::optional<int> rank = RankFromReply(body);
    if (!rank) return;  // no score there (yet), or a server without leaderboards
    MessageManager::main().PostNotification(RankMessageID, &object(),
                                            ParamMap{{std::string(kLevelKey), level}, {std::string(kRankKey), *rank}});
}

void BackEndManager::TakePlayerID(std::string_view body) {
    std::optional<std::string> id = PlayerIDFromReply(body);
    if (!id) {
        Engine::Log::Error(std::string(kWwwError) + "the player id in the reply is not printable text of 1 to " +
                           std::to_string(kMaxPlayerIDLength) + " characters; kept the stored one");
        return;
    }
    playerID = std::move(*id);
    if (Engine::PlayerPrefs* prefs = Engine::PlayerPrefs::Current()) {
        prefs->SetString(playerIDPref, playerID);
        prefs->Save();
    }
    MessageManager::main().PostNotification(AddPlayerMessageID, &object());
}

void BackEndManager::ForgetPlayer() {
    playerID.clear();
    playerName.clear();
    if (Engine::PlayerPrefs* prefs = Engine::PlayerPrefs::Current()) {
        prefs->SetString(playerIDPref, "");
        prefs->Save();
    }
}

}  // namespace Korvo
