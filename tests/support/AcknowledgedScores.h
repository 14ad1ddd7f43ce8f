// What the score server's kill and failover trials check at the end: every score a server acknowledged
// (player -> level -> score) is what the server now lists for that player.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <cstddef>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace Testing {

using AcknowledgedScores = std::map<std::string, std::map<int, int>>;

// Fails the test for every acknowledged score that `url` does not list; returns how many were checked.
inline std::size_t ExpectAcknowledgedScoresStored(const std::string& url, const AcknowledgedScores& acked) {
    httplib::Client server(url);
    std::size_t checked = 0;
    for (const auto& [id, levels] : acked) {
        const auto listing = server.Post("/game/scores", httplib::Params{{"gameID", "g"}, {"playerID", id}});
        if (!listing || listing->status != 200) {
            ADD_FAILURE() << "player " << id << " is gone";
            continue;
        }
        std::map<int, int> stored;
        const nlohmann::json reply = nlohmann::json::parse(listing->body);
        for (const auto& s : reply["result"]) stored[s["l"]] = s["s"];
        for (const auto& [level, score] : levels) {
            EXPECT_EQ(stored[level], score) << "player " << id << " level " << level;
            ++checked;
        }
    }
    return checked;
}

}  // namespace Testing
