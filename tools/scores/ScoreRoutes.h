// The reference back-end's HTTP paths: form POSTs answered from the score store.
#pragma once

#include <httplib.h>

#include "ScoreStore.h"

namespace Scores {

// Request bodies larger than this are refused (413) before they are read.
inline constexpr std::size_t kMaxRequestBytes = 8 * 1024;
// Texts longer than this (ids, names) are refused (400).
inline constexpr std::size_t kMaxFieldLength = 128;

// "/game/add_game", "/game/add_player" (answers the player id in double quotes), "/game/add_score",
// "/game/delete_player", and "/game/scores" (the player's best per level as {"result": [{"l","s","x"}]}).
// Bad fields answer 400, an unknown player 404, a database fault 500; the body then says why.
void AddScoreRoutes(httplib::Server& server, ScoreStore& store);

}  // namespace Scores
