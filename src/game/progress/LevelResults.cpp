// Stars, best results and their stored JSON form.
#include "game/progress/LevelResults.h"

#include "platform/json/Json.h"

namespace Game {
namespace {

// Holds one best result per level in a map and carries it to and from a JSON object keyed by level
// number. Offer is the gate for new solves, while FromJson fills the map directly from stored
// text. It builds a local set and hands it over after the last entry passes, so one bad entry
// gives a failure rather than a partial set.
constexpr int kResultsMaxDepth = 3;  // the object, a level's entry, its numbers

// Nine digits at most keep the sum at 999,999,999 or less, which fits a 32-bit int without
// overflow. Refusing a leading zero rules out level 0 and leaves one spelling per level: "12"
// gives 1, then 12, while "012" is refused.
std::optional<int> LevelNumber(const std::string& key) {
    if (key.empty() || key.size() > 9 || key.front() == '0') return std::nullopt;
    int level = 0;
    for (const char c : key) {
        if (c < '0' || c > '9') return std::nullopt;
        level = level * 10 + (c - '0');
    }
    return level;
}

}  // namespace

bool LevelResults::Offer(int level, const LevelResult& result) {
    const auto it = _best.find(level);
    if (it != _best.end()) {
        const LevelResult& best = it->second;
        // With a hinted best of 4 moves, an unaided 4 replaces it, but another hinted 4 does not.
        // Stars and shortest play no part in the choice.
        const bool unaidedTie = best.moves == result.moves && best.hinted && !result.hinted;
        if (best.moves < result.moves || (best.moves == result.moves && !unaidedTie)) return false;
    }
    _best[level] = {result.moves, result.shortest, result.stars, 0, result.hinted};  // as stored: no made count
    return true;
}

std::optional<LevelResult> LevelResults::Best(int level) const {
    const auto it = _best.find(level);
    if (it == _best.end()) return std::nullopt;
    return it->second;
}

std::string LevelResults::ToJson() const {
    Engine::Json json = Engine::Json::object();
    for (const auto& [level, result] : _best) {
        Engine::Json& entry = json[std::to_string(level)];
        entry = {{"moves", result.moves}, {"shortest", result.shortest}, {"stars", result.stars}};
        if (result.hinted) entry["hinted"] = true;  // absent on unaided solves, as older versions stored them
    }
    return json.dump();
}

ParseResult<LevelResults> LevelResults::FromJson(std::string_view text) {
    using Result = ParseResult<LevelResults>;
    std::string error;
    const std::optional<Engine::Json> document = Engine::ParseJson(text, &error, kResultsMaxDepth);
    if (!document) return Result::Fail("not JSON: " + error);
    if (!document->is_object()) return Result::Fail("the results are not a JSON object");
    LevelResults results;
    for (const auto& [key, entry] : document->items()) {
        const std::optional<int> level = LevelNumber(key);
        if (!level) return Result::Fail("\"" + key + "\" is not a level number");
        const std::optional<int> moves = Engine::ReadJsonInt(entry, "moves");
        const std::optional<int> shortest = Engine::ReadJsonInt(entry, "shortest");
        const std::optional<int> stars = Engine::ReadJsonInt(entry, "stars");
        // The presence tests come first, so no empty optional is dereferenced.
        if (!moves || !shortest || !stars || *moves < 0 || *shortest < 0 || *stars < 1 || *stars > 3)
            return Result::Fail("level " + key + " has no moves, shortest and stars (1 to 3)");
        const auto hinted = entry.find("hinted");
        if (hinted != entry.end() && !hinted->is_boolean())
            return Result::Fail("level " + key + " has a \"hinted\" that is not true or false");
        // A missing "hinted" reads as false, matching what ToJson leaves out.
        results._best[*level] = {*moves, *shortest, *stars, 0, hinted != entry.end() && hinted->get<bool>()};
    }
    return Result::Ok(std::move(results));
}

}  // namespace Game
