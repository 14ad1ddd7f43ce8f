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

#include "game/model/ShiftText.h"
#include "game/model/StageIds.h"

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

// The code points of text that IsStorableText accepted, each with the byte it starts at.
std::vector<std::pair<std::uint32_t, std::size_t>> CodePoints(std::string_view text) {
    std::vector<std::pair<std::uint32_t, std::size_t>> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const std::size_t length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xe ? 3 : 4;
        std::uint32_t code = length == 1 ? byte : byte & (0x7f >> length);
        for (std::size_t k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3f);
        points.emplace_back(code, i);
        i += length;
    }
    return points;
}

bool IsSpace(std::uint32_t code) {
    return code == ' ' || (code >= 0x09 && code <= 0x0d) || code == 0xa0 || code == 0x1680 ||
           (code >= 0x2000 && code <= 0x200a) || code == 0x202f || code == 0x205f || code == 0x3000;
}

// Control characters, and the invisible format characters that reorder or hide what a leaderboard shows
// (bidirectional overrides, zero-width space); the joiners that emoji and scripts need stay allowed.
bool IsControl(std::uint32_t code) {
    return code < 0x20 || (code >= 0x7f && code <= 0x9f) || code == 0x200b || code == 0x200e || code == 0x200f ||
           (code >= 0x2028 && code <= 0x202e) || (code >= 0x2060 && code <= 0x2069) || code == 0xfeff ||
           (code >= 0xfff9 && code <= 0xfffb);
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

// Level ids of every stage kind: shipped, days, endless (StageIds.h).
int RequiredLevel(const HttpRequest& req) {
    static const int highest = Game::EndlessStageRef(Game::kEndlessSeedLimit - 1, Game::Difficulty::Hard)->levelId;
    return RequiredInt(req, "level", 1, highest);
}

std::optional<std::string> PlayerName(const HttpRequest& req) {
    const std::optional<std::string> name = Optional(req, "name");
    if (!name) return name;
    std::string why;
    std::optional<std::string> stored = StorableName(*name, why);
    if (!stored) throw BadField{why};
    return stored;
}

std::optional<HttpResponse> TooMany(PostLimit& limit, std::string_view key) {
    const int wait = limit.Take(key);
    if (wait == 0) return std::nullopt;
    HttpResponse res = Answer(429, "too many posts: try again in " + std::to_string(wait) + " s");
    res.headers.emplace_back("Retry-After", std::to_string(wait));
    return res;
}

// With `shifts` the server replays the solve and keeps its own judgement (which must match the claim);
// without, the claim is kept as unverified, ranked after every verified score.
HttpResponse AddScore(const ScoreServices& services, const HttpRequest& req) {
    const int level = RequiredLevel(req);
    const int score = RequiredInt(req, "score", 0, 1000000000);
    const int stars = RequiredInt(req, "stars", 0, 3);
    const int hints = req.Param("hints") ? RequiredInt(req, "hints", 0, 1000000) : 0;
    const std::string game = RequiredGame(req);
    const std::string player = Required(req, "playerID");
    if (auto limited = TooMany(services.perPlayer, game + '\n' + player)) return *limited;
    const Game::CivilDate today = services.today();
    if (IsFutureDay(level, today)) return Answer(422, "level " + std::to_string(level) + " is a day still to come");
    ScoreStore::ScoreMarks marks{.verified = false, .hinted = hints > 0};
    if (const std::string* shifts = req.Param("shifts")) {
        const SolveVerdict verdict = services.solves.Judge(level, *shifts, score, stars, today);
        if (verdict.kind != SolveVerdict::Kind::Solved) return Answer(422, verdict.why);
        marks.verified = true;
    }
    return Answer(services.store.AddScore(game, player, level, score, stars, marks));
}

using Route = std::function<HttpResponse(const ScoreServices&, const HttpRequest&)>;

const std::map<std::string, Route, std::less<>>& PostRoutes() {
    static const std::map<std::string, Route, std::less<>> routes{
        {"/game/add_game",
         [](const ScoreServices& services, const HttpRequest& req) {
             return Answer(services.store.AddGame(RequiredGame(req), Required(req, "name")));
         }},
        {"/game/add_player",
         [](const ScoreServices& services, const HttpRequest& req) {
             const std::string* test = req.Param("test");
             const std::optional<std::string> id =
                 services.store.AddPlayer(RequiredGame(req), Required(req, "playerID"), Optional(req, "facebookID"),
                                          PlayerName(req), test && *test == "1");
             return id ? Answer(200, "\"" + *id + "\"") : Answer(ScoreStore::Outcome::Failed);
         }},
        {"/game/add_score", AddScore},
        {"/game/delete_player",
         [](const ScoreServices& services, const HttpRequest& req) {
             return Answer(services.store.DeletePlayer(RequiredGame(req), Required(req, "playerID")));
         }},
        {"/game/scores",
         [](const ScoreServices& services, const HttpRequest& req) {
             const auto scores = services.store.PlayerScores(RequiredGame(req), Required(req, "playerID"));
             if (!scores) return Answer(404, "unknown player");
             nlohmann::json result = nlohmann::json::array();
             for (const auto& s : *scores) result.push_back({{"l", s.level}, {"s", s.score}, {"x", s.stars}});
             return Json({{"result", result}});
         }},
    };
    return routes;
}

nlohmann::json RowJson(const ScoreStore::BoardRow& row) {
    return {{"rank", row.rank},   {"name", row.name},
            {"score", row.score}, {"stars", row.stars},
            {"verified", row.marks.verified}, {"hinted", row.marks.hinted}};
}

// Reads for leaderboards: no player's id is ever shown, only names (an id is what lets a client post
// scores for that player or delete them).
const std::map<std::string, Route, std::less<>>& GetRoutes() {
    static const std::map<std::string, Route, std::less<>> routes{
        {"/game/leaderboard",
         [](const ScoreServices& services, const HttpRequest& req) {
             const int level = RequiredLevel(req);
             const int limit = req.Param("limit") ? RequiredInt(req, "limit", 1, kMaxLeaderboardRows) : 10;
             // The board shows replayed solves only: a post without shifts is kept for its player but
             // proves nothing. "unverified=1" lists those too, after every verified row (the board's order
             // puts them last, so the verified rows are the first of the `limit`).
             const std::string* unverified = req.Param("unverified");
             const bool withUnverified = unverified && *unverified == "1";
             const auto rows = services.store.Leaderboard(RequiredGame(req), level, limit);
             if (!rows) return Answer(ScoreStore::Outcome::Failed);
             nlohmann::json result = nlohmann::json::array();
             for (const auto& row : *rows) {
                 if (!row.marks.verified && !withUnverified) break;
                 result.push_back(RowJson(row));
             }
             return Json({{"result", result}});
         }},
        {"/game/rank",
         [](const ScoreServices& services, const HttpRequest& req) {
             const int level = RequiredLevel(req);
             const ScoreStore::PlayerRank rank = services.store.Rank(RequiredGame(req), level, Required(req, "playerID"));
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

std::optional<std::string> StorableName(std::string_view name, std::string& why) {
    const auto points = CodePoints(name);
    std::size_t first = 0;
    std::size_t last = points.size();
    while (first < last && IsSpace(points[first].first)) ++first;
    while (last > first && IsSpace(points[last - 1].first)) --last;
    if (last - first > kMaxNameCharacters) {
        why = "name is longer than " + std::to_string(kMaxNameCharacters) + " characters";
        return std::nullopt;
    }
    for (std::size_t i = first; i < last; ++i) {
        if (IsControl(points[i].first)) {
            why = "name holds a control character";
            return std::nullopt;
        }
        if (points[i].first == '<' || points[i].first == '>') {
            why = "name holds markup";
            return std::nullopt;
        }
    }
    if (first == last) return std::string();
    const std::size_t end = last < points.size() ? points[last].second : name.size();
    return std::string(name.substr(points[first].second, end - points[first].second));
}

std::optional<HttpResponse> AnswerScoreRequest(const ScoreServices& services, const HttpRequest& request) {
    const auto& posts = PostRoutes();
    const auto& gets = GetRoutes();
    const auto post = posts.find(request.path);
    const auto get = gets.find(request.path);
    if (post == posts.end() && get == gets.end()) return std::nullopt;
    if (post != posts.end() && request.method != "POST") return Answer(405, "POST only");
    if (get != gets.end() && request.method != "GET") return Answer(405, "GET only");
    if (post != posts.end())
        if (auto limited = TooMany(services.perAddress, request.peer)) return *limited;
    try {
        return (post != posts.end() ? post->second : get->second)(services, request);
    } catch (const BadField& bad) {
        return Answer(400, bad.why);
    } catch (const StoreUnavailable& outage) {
        return Unavailable(outage);
    }
}

}  // namespace Scores
