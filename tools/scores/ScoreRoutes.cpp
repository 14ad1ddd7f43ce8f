// Form checks and answers of the score server's paths.
#include "ScoreRoutes.h"

#include "OutageLog.h"

#include <charconv>
#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace Scores {
namespace {

// Thrown by the field readers; answered as 400 with its text.
struct BadField {
    std::string why;
};

// Well-formed UTF-8 without NUL: what both stores keep as text (PostgreSQL refuses anything else).
bool IsStorableText(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const int length = byte < 0x80           ? 1
                           : (byte >> 5) == 0x6  ? 2
                           : (byte >> 4) == 0xe  ? 3
                           : (byte >> 3) == 0x1e ? 4
                                                 : 0;
        if (byte == 0 || length == 0 || i + static_cast<std::size_t>(length) > text.size()) return false;
        std::uint32_t code = length == 1 ? byte : byte & (0x7f >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next >> 6) != 0x2) return false;
            code = (code << 6) | (next & 0x3f);
        }
        const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return false;
        i += static_cast<std::size_t>(length);
    }
    return true;
}

std::optional<std::string> Optional(const HttpRequest& req, const char* name) {
    const std::string* value = req.Param(name);
    if (!value) return std::nullopt;
    if (value->size() > kMaxFieldLength)
        throw BadField{std::string(name) + " is longer than " + std::to_string(kMaxFieldLength) + " characters"};
    if (!IsStorableText(*value)) throw BadField{std::string(name) + " is not UTF-8 text"};
    return *value;
}

std::string Required(const HttpRequest& req, const char* name) {
    std::optional<std::string> value = Optional(req, name);
    if (!value) throw BadField{std::string(name) + " is missing"};
    return *value;
}

std::string RequiredGame(const HttpRequest& req) {
    std::string game = Required(req, "gameID");
    if (game.empty()) throw BadField{"gameID is empty"};
    return game;
}

int RequiredInt(const HttpRequest& req, const char* name, int low, int high) {
    const std::string text = Required(req, name);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < low || value > high)
        throw BadField{std::string(name) + " must be an integer from " + std::to_string(low) + " to " +
                       std::to_string(high)};
    return value;
}

HttpResponse Answer(int status, std::string body) {
    HttpResponse res;
    res.status = status;
    res.body = std::move(body);
    return res;
}

HttpResponse Json(const nlohmann::json& body) {
    HttpResponse res;
    res.contentType = "application/json";
    // A name from a file of an older server may not be UTF-8: shown as U+FFFD, never a failed reply.
    res.body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return res;
}

HttpResponse Answer(ScoreStore::Outcome outcome) {
    switch (outcome) {
        case ScoreStore::Outcome::Done:
            return Answer(200, "\"ok\"");
        case ScoreStore::Outcome::UnknownPlayer:
            return Answer(404, "unknown player");
        case ScoreStore::Outcome::Failed:
            break;
    }
    return Answer(500, "database error");
}

using Route = std::function<HttpResponse(ScoreStore&, const HttpRequest&)>;

const std::map<std::string, Route, std::less<>>& PostRoutes() {
    static const std::map<std::string, Route, std::less<>> routes{
        {"/game/add_game",
         [](ScoreStore& store, const HttpRequest& req) {
             return Answer(store.AddGame(RequiredGame(req), Required(req, "name")));
         }},
        {"/game/add_player",
         [](ScoreStore& store, const HttpRequest& req) {
             const std::string* test = req.Param("test");
             const std::optional<std::string> id =
                 store.AddPlayer(RequiredGame(req), Required(req, "playerID"), Optional(req, "facebookID"),
                                 Optional(req, "name"), test && *test == "1");
             return id ? Answer(200, "\"" + *id + "\"") : Answer(ScoreStore::Outcome::Failed);
         }},
        {"/game/add_score",
         [](ScoreStore& store, const HttpRequest& req) {
             const int level = RequiredInt(req, "level", 1, 1000000);
             const int score = RequiredInt(req, "score", 0, 1000000000);
             const int stars = RequiredInt(req, "stars", 0, 3);
             return Answer(store.AddScore(RequiredGame(req), Required(req, "playerID"), level, score, stars));
         }},
        {"/game/delete_player",
         [](ScoreStore& store, const HttpRequest& req) {
             return Answer(store.DeletePlayer(RequiredGame(req), Required(req, "playerID")));
         }},
        {"/game/scores",
         [](ScoreStore& store, const HttpRequest& req) {
             const auto scores = store.PlayerScores(RequiredGame(req), Required(req, "playerID"));
             if (!scores) return Answer(404, "unknown player");
             nlohmann::json result = nlohmann::json::array();
             for (const auto& s : *scores) result.push_back({{"l", s.level}, {"s", s.score}, {"x", s.stars}});
             return Json({{"result", result}});
         }},
    };
    return routes;
}

nlohmann::json RowJson(const ScoreStore::BoardRow& row) {
    return {{"rank", row.rank}, {"name", row.name}, {"score", row.score}, {"stars", row.stars}};
}

// Reads for leaderboards: no player's id is ever shown, only names (an id is what lets a client post
// scores for that player or delete them).
const std::map<std::string, Route, std::less<>>& GetRoutes() {
    static const std::map<std::string, Route, std::less<>> routes{
        {"/game/leaderboard",
         [](ScoreStore& store, const HttpRequest& req) {
             const int level = RequiredInt(req, "level", 1, 1000000);
             const int limit = req.Param("limit") ? RequiredInt(req, "limit", 1, kMaxLeaderboardRows) : 10;
             const auto rows = store.Leaderboard(RequiredGame(req), level, limit);
             if (!rows) return Answer(ScoreStore::Outcome::Failed);
             nlohmann::json result = nlohmann::json::array();
             for (const auto& row : *rows) result.push_back(RowJson(row));
             return Json({{"result", result}});
         }},
        {"/game/rank",
         [](ScoreStore& store, const HttpRequest& req) {
             const int level = RequiredInt(req, "level", 1, 1000000);
             const ScoreStore::PlayerRank rank = store.Rank(RequiredGame(req), level, Required(req, "playerID"));
             if (rank.outcome != ScoreStore::Outcome::Done) return Answer(rank.outcome);
             return Json(rank.row ? RowJson(*rank.row) : nlohmann::json{{"rank", nullptr}});
         }},
    };
    return routes;
}

// The database is away, busy or full: the client's queue tries again after Retry-After.
HttpResponse Unavailable(const StoreUnavailable& outage) {
    OutageLog::Note(outage.kind);
    HttpResponse res = Answer(503, outage.kind);
    res.headers.emplace_back("Retry-After", std::to_string(outage.retryAfterSeconds));
    return res;
}

}  // namespace

std::optional<HttpResponse> AnswerScoreRequest(ScoreStore& store, const HttpRequest& request) {
    const auto& posts = PostRoutes();
    const auto& gets = GetRoutes();
    const auto post = posts.find(request.path);
    const auto get = gets.find(request.path);
    if (post == posts.end() && get == gets.end()) return std::nullopt;
    if (post != posts.end() && request.method != "POST") return Answer(405, "POST only");
    if (get != gets.end() && request.method != "GET") return Answer(405, "GET only");
    try {
        return (post != posts.end() ? post->second : get->second)(store, request);
    } catch (const BadField& bad) {
        return Answer(400, bad.why);
    } catch (const StoreUnavailable& outage) {
        return Unavailable(outage);
    }
}

}  // namespace Scores
