// The score server's HTTP paths: form POSTs answered from the score store.
#pragma once

#include <functional>

#include "HttpMessage.h"
#include "PostLimit.h"
#include "ScoreStore.h"
#include "SolveCheck.h"
#include "game/model/CivilDate.h"

namespace Scores {

// Texts longer than this (ids, names) are refused (400).
inline constexpr std::size_t kMaxFieldLength = 128;
// A leaderboard answers at most this many rows.
inline constexpr int kMaxLeaderboardRows = 100;
// Player names are at most this many characters (code points), surrounding space stripped.
inline constexpr std::size_t kMaxNameCharacters = 24;

// What the paths answer from. The routes run on the server's workers, never on its event loop: a post
// may build a stage (the solver) before it is answered.
struct ScoreServices {
    ScoreStore& store;
    SolveCheck& solves;
    PostLimit& perPlayer;   // add_score posts per playerID
    PostLimit& perAddress;  // every POST per client address
    std::function<Game::CivilDate()> today = [] { return Game::UtcDateOf(std::chrono::system_clock::now()); };
};

// The add_player name as stored: surrounding space stripped; nullopt with `why` set for a name that is
// too long or holds control characters or markup.
std::optional<std::string> StorableName(std::string_view name, std::string& why);

// "/game/add_game", "/game/add_player" (answers the player id in double quotes), "/game/add_score"
// (with `shifts` the solve is replayed and judged here: 422 when it does not solve or claims another
// score or stars; without, it is kept as unverified; `hints` > 0 marks it hinted),
// "/game/delete_player", and "/game/scores" (the player's best per level as {"result": [{"l","s","x"}]});
// GET "/game/leaderboard?gameID&level[&limit]" ({"result": [{"rank","name","score","stars","verified",
// "hinted"}]}, verified first, then by score, unaided before hinted, then who reached it first) and
// "/game/rank?gameID&level&playerID" (one such row, or {"rank": null} when the player has no score there).
// Bad fields answer 400, an unknown player 404, too many posts 429 (with Retry-After), a database fault
// 500, a database that is away, busy or full 503 with Retry-After (counted into the OutageLog); the body
// then says why.
// Returns nullopt for a path that is not one of these (the caller may serve files there).
std::optional<HttpResponse> AnswerScoreRequest(const ScoreServices& services, const HttpRequest& request);

}  // namespace Scores
