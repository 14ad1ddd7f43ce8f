// What the score back-end's replies carry.
#include "backend/BackEndReplies.h"

#include <algorithm>

#include "platform/json/Json.h"

namespace Korvo {

std::optional<std::string> PlayerIDFromReply(std::string_view body) {
    const std::size_t first = body.find_first_not_of('"');
    if (first == std::string_view::npos) return std::nullopt;  // empty, or quotes only
    body = body.substr(first, body.find_last_not_of('"') + 1 - first);
    const bool printable = std::all_of(body.begin(), body.end(),
                                       [](char c) { return static_cast<unsigned char>(c) >= 0x20 && c != 0x7f; });
    if (!printable || body.size() > kMaxPlayerIDLength) return std::nullopt;
    return std::string(body);
}

std::optional<int> RankFromReply(std::string_view body) {
    const std::optional<Engine::Json> reply = Engine::ParseJson(body);
    const std::optional<int> rank = reply ? Engine::ReadJsonInt(*reply, "rank") : std::nullopt;
    if (!rank || *rank < 1) return std::nullopt;
    return rank;
}

}  // namespace Korvo
