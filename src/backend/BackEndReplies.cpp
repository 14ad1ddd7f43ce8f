// What the score back-end's replies carry.
#include "backend/BackEndReplies.h"

#include <algorithm>
#include <string_view>

#include "platform/json/Json.h"

namespace Korvo {

// Reduces a reply body to one checked value, an id or a rank, and gives nullopt for anything else,
// so the caller needs a single test before using it.
std::optional<std::string> PlayerIDFromReply(std::string_view body) {
    const std::size_t first = body.find_first_not_of('"');
    if (first == std::string_view::npos) return std::nullopt;  // empty, or quotes only
    // For "abc" in quotes, first is 1 and the last other character is at 3, so 3 + 1 - 1 = 3
    // characters remain.
    body = body.substr(first, body.find_last_not_of('"') + 1 - first);
    const bool token = std::all_of(body.begin(), body.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte > 0x20 && byte != 0x7f && std::string_view("<>&{}[]:,\"'\\").find(c) == std::string_view::npos;
    });
    if (!token || body.size() > kMaxPlayerIDLength) return std::nullopt;
    return std::string(body);
}

std::optional<int> RankFromReply(std::string_view body) {
    const std::optional<Engine::Json> reply = Engine::ParseJson(body);
    const std::optional<int> rank = reply ? Engine::ReadJsonInt(*reply, "rank") : std::nullopt;
    // Ranks count from 1, so 0 or a negative number is treated as no rank.
    if (!rank || *rank < 1) return std::nullopt;
    return rank;
}

}  // namespace Korvo
