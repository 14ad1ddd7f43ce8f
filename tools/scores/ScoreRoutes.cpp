// Form checks and answers of the reference back-end's paths.
#include "ScoreRoutes.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace Scores {
namespace {

constexpr char kText[] = "text/plain; charset=utf-8";

// Thrown by the field readers; answered as 400 with its text.
struct BadField {
    std::string why;
};

std::optional<std::string> Optional(const httplib::Request& req, const char* name) {
    if (!req.has_param(name)) return std::nullopt;
    std::string value = req.get_param_value(name);
    if (value.size() > kMaxFieldLength)
        throw BadField{std::string(name) + " is longer than " + std::to_string(kMaxFieldLength) + " characters"};
    return value;
}

std::string Required(const httplib::Request& req, const char* name) {
    std::optional<std::string> value = Optional(req, name);
    if (!value) throw BadField{std::string(name) + " is missing"};
    return *value;
}

std::string RequiredGame(const httplib::Request& req) {
    std::string game = Required(req, "gameID");
    if (game.empty()) throw BadField{"gameID is empty"};
    return game;
}

int RequiredInt(const httplib::Request& req, const char* name, int low, int high) {
    const std::string text = Required(req, name);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < low || value > high)
        throw BadField{std::string(name) + " must be an integer from " + std::to_string(low) + " to " +
                       std::to_string(high)};
    return value;
}

void Answer(httplib::Response& res, int status, const std::string& body) {
    res.status = status;
    res.set_content(body, kText);
}

void Answer(httplib::Response& res, ScoreStore::Outcome outcome) {
    switch (outcome) {
        case ScoreStore::Outcome::Done:
            return Answer(res, 200, "\"ok\"");
        case ScoreStore::Outcome::UnknownPlayer:
            return Answer(res, 404, "unknown player");
        case ScoreStore::Outcome::Failed:
            return Answer(res, 500, "database error");
    }
}

// Runs a handler with the field errors answered as 400.
template <class F>
httplib::Server::Handler Checked(F handler) {
    return [handler](const httplib::Request& req, httplib::Response& res) {
        try {
            handler(req, res);
        } catch (const BadField& bad) {
            Answer(res, 400, bad.why);
        }
    };
}

}  // namespace

void AddScoreRoutes(httplib::Server& server, ScoreStore& store) {
    server.set_payload_max_length(kMaxRequestBytes);
    server.Post("/game/add_game", Checked([&store](const httplib::Request& req, httplib::Response& res) {
                    Answer(res, store.AddGame(RequiredGame(req), Required(req, "name")));
                }));
    server.Post("/game/add_player", Checked([&store](const httplib::Request& req, httplib::Response& res) {
                    const std::optional<std::string> id =
                        store.AddPlayer(RequiredGame(req), Required(req, "playerID"), Optional(req, "facebookID"),
                                        Optional(req, "name"), req.get_param_value("test") == "1");
                    if (id)
                        Answer(res, 200, "\"" + *id + "\"");
                    else
                        Answer(res, ScoreStore::Outcome::Failed);
                }));
    server.Post("/game/add_score", Checked([&store](const httplib::Request& req, httplib::Response& res) {
                    const int level = RequiredInt(req, "level", 1, 1000000);
                    const int score = RequiredInt(req, "score", 0, 1000000000);
                    const int stars = RequiredInt(req, "stars", 0, 3);
                    Answer(res, store.AddScore(RequiredGame(req), Required(req, "playerID"), level, score, stars));
                }));
    server.Post("/game/delete_player", Checked([&store](const httplib::Request& req, httplib::Response& res) {
                    Answer(res, store.DeletePlayer(RequiredGame(req), Required(req, "playerID")));
                }));
    server.Post("/game/scores", Checked([&store](const httplib::Request& req, httplib::Response& res) {
                    const auto scores = store.PlayerScores(RequiredGame(req), Required(req, "playerID"));
                    if (!scores) return Answer(res, 404, "unknown player");
                    nlohmann::json result = nlohmann::json::array();
                    for (const auto& s : *scores) result.push_back({{"l", s.level}, {"s", s.score}, {"x", s.stars}});
                    res.status = 200;
                    res.set_content(nlohmann::json{{"result", result}}.dump(), "application/json");
                }));
}

}  // namespace Scores
