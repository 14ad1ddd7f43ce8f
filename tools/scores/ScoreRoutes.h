// The score server's HTTP paths: form POSTs answered from the score store.
#pragma once

#include "HttpMessage.h"
#include "ScoreStore.h"

namespace Scores {

// Texts longer than this (ids, names) are refused (400).
inline constexpr std::size_t kMaxFieldLength = 128;
// A leaderboard answers at most this many rows.
inline constexpr int kMaxLeaderboardRows = 100;

// "/game/add_game", "/game/add_player" (answers the player id in double quotes), "/game/add_score",
// "/game/delete_player", and "/game/scores" (the player's best per level as {"result": [{"l","s","x"}]});
// GET "/game/leaderboard?gameID&level[&limit]" ({"result": [{"rank","name","score","stars"}]}, best
// first, equal scores by who reached them first) and "/game/rank?gameID&level&playerID" (one such row,
// or {"rank": null} when the player has no score there).
// Bad fields answer 400, an unknown player 404, a database fault 500, a database that is away, busy or
// full 503 with Retry-After (counted into the OutageLog); the body then says why.
// Returns nullopt for a path that is not one of these (the caller may serve files there).
std::optional<HttpResponse> AnswerScoreRequest(ScoreStore& store, const HttpRequest& request);

}  // namespace Scores
