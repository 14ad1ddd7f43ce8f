// What the score back-end's replies carry.
#include "backend/BackEndReplies.h"

#include <algorithm>
#include <string_view>

#include "platform/json/Json.h"

namespace Korvo {

// Strips the quotes at both ends, then accepts the rest only if each byte may stand in a token and
// the length is within the limit. A quote inside the id is not stripped, so it fails the byte
// check.
std::optional<std::string> PlayerIDFromReply(std::string_view body) {
    const std::size_t first = body.find_first_not_of('"');
    if (first == std::string_view::npos) return std::nullopt;  // empty, or quotes only
    // A non-quote character was found above, so the search from the end cannot miss and the length
    // is at least 1. For ab1 in quotes, first is 1 and the last match is 3, giving 3 + 1 - 1 = 3
    // characters.
    body = body.substr(first, body.find_last_not_of('"') + 1 - first);
    const bool token = std::all_of(body.begin(), body.end(), [](char c) {
        // Where char is signed, bytes from 0x80 up would be negative and fail the test against
        // 0x20; as unsigned values they pass.
        const auto byte = static_cast<unsigned char>(c);
        return byte > 0x20 && byte != 0x7f && std::string_view("<>&{}[]:,\"'\\").find(c) == std::string_view::npos;
    });
    if (!token || body.size() > kMaxPlayerIDLength) return std::nullopt;
    return std::string(body);
}

std::optional<int> RankFromReply(std::string_view body) {
    const std::optional<Engine::Json> reply = Engine::ParseJson(body);
    const std::optional<int> rank = reply ? Engine::ReadJsonInt(*reply, "rank") : std::nullopt;
    if (!rank || *rank < 1) return std::nullopt;
    return rank;
}

namespace {

std::optional<LeaderboardRow> RowOf(const Engine::Json& entry) {
    if (!entry.is_object()) return std::nullopt;
    const std::optional<int> rank = Engine::ReadJsonInt(entry, "rank");
    const std::optional<int> score = Engine::ReadJsonInt(entry, "score");
    const std::optional<int> stars = Engine::ReadJsonInt(entry, "stars");
    if (!rank || !score || !stars || *rank < 1) return std::nullopt;
    LeaderboardRow row{*rank, "", *score, *stars};
    // Name and hinted are optional: when either is missing or of another type, the row keeps its
    // default and is still returned.
    if (const auto name = entry.find("name"); name != entry.end() && name->is_string())
        row.name = name->get<std::string>().substr(0, kMaxShownNameBytes);
    if (const auto hinted = entry.find("hinted"); hinted != entry.end() && hinted->is_boolean())
        row.hinted = hinted->get<bool>();
    return row;
}

}  // namespace

std::optional<std::vector<LeaderboardRow>> LeaderboardFromReply(std::string_view body) {
    const std::optional<Engine::Json> reply = Engine::ParseJson(body);
    if (!reply || !reply->is_object()) return std::nullopt;
    const auto result = reply->find("result");
    if (result == reply->end() || !result->is_array()) return std::nullopt;
    std::vector<LeaderboardRow> rows;
    for (const Engine::Json& entry : *result)
        if (std::optional<LeaderboardRow> row = RowOf(entry)) rows.push_back(std::move(*row));
    return rows;
}

std::optional<LeaderboardRow> RankRowFromReply(std::string_view body) {
    const std::optional<Engine::Json> reply = Engine::ParseJson(body);
    if (!reply || !reply->is_object()) return std::nullopt;
    const auto rank = reply->find("rank");
    // A null rank is a valid answer and gets the default row, while a missing rank goes on to
    // RowOf, which gives nullopt.
    if (rank != reply->end() && rank->is_null()) return LeaderboardRow{};
    return RowOf(*reply);
}

}  // namespace Korvo
