// Stage file reader: every member is type- and range-checked before it reaches the record.
#include "game/model/StageParser.h"

#include <limits>
#include <vector>

#include "game/model/LineShift.h"
#include "platform/json/Json.h"

namespace Game {
namespace {

using Engine::Json;

// The full int range stands for "no limit": ReadInt still insists on an integer that fits an int,
// but its low and high tests cannot fail.
constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();

std::string Quote(std::string_view name) { return "\"" + std::string(name) + "\""; }

// Reads an integer in [low, high]; on failure sets error to "<where> ..." and returns nullopt.
std::optional<int> ReadInt(const Json& value, const std::string& where, int low, int high, std::string& error) {
    if (!value.is_number()) {
        error = where + " is not an integer";
        return std::nullopt;
    }
    const std::optional<int> number = Engine::JsonToInt(value);
    // A number that JsonToInt gives no int for gets the same message as one out of range, so the
    // text shows the value itself beside the limits.
    if (!number || *number < low || *number > high) {
        error = where + " is " + value.dump() + ", expected " + std::to_string(low) + ".." + std::to_string(high);
        return std::nullopt;
    }
    return number;
}

// Here `where` is a ready prefix, ending in ": " for a step and empty for the top level; in
// ReadInt it names the value itself.
const Json* RequireMember(const Json& object, std::string_view key, const std::string& where, std::string& error) {
    const Json* member = Engine::JsonMember(object, key);
    if (!member) error = where + "member " + Quote(key) + " is missing";
    return member;
}

// Stops at the first bad entry and names it by its index from 0, as in "start"[3] is 9, expected
// 1..4. An empty array passes, so callers must check the count themselves.
std::optional<std::vector<std::int32_t>> ReadIntArray(const Json& object, std::string_view key, int low, int high,
                                                      std::string& error) {
    const Json* array = RequireMember(object, key, "", error);
    if (!array) return std::nullopt;
    if (!array->is_array()) {
        error = "member " + Quote(key) + " is not an array";
        return std::nullopt;
    }
    std::vector<std::int32_t> values;
    values.reserve(array->size());
    for (std::size_t i = 0; i < array->size(); ++i) {
        const std::optional<int> value =
            ReadInt((*array)[i], Quote(key) + "[" + std::to_string(i) + "]", low, high, error);
        if (!value) return std::nullopt;
        values.push_back(*value);
    }
    return values;
}

// Limiting entries to 1..paletteSize means that an entry minus one is a valid index into the
// palette. The count is tested after the entries, so a layout with both faults reports the bad
// entry.
std::optional<std::vector<std::int32_t>> ReadLayout(const Json& object, std::string_view key, int paletteSize,
                                                    std::string& error) {
    std::optional<std::vector<std::int32_t>> layout = ReadIntArray(object, key, 1, paletteSize, error);
    if (!layout) return std::nullopt;
    if (layout->size() != static_cast<std::size_t>(kStageCells)) {
        error = "member " + Quote(key) + " has " + std::to_string(layout->size()) + " entries, expected " +
                std::to_string(kStageCells);
        return std::nullopt;
    }
    return layout;
}

// Direction has to be read before the line members, because it decides whether "row" or "column"
// must be a board line.
std::optional<HintStepModule> ReadStep(const Json& value, const std::string& where, std::string& error) {
    if (!value.is_object()) {
        error = where + " is not an object";
        return std::nullopt;
    }
    const std::string prefix = where + ": ";
    const Json* direction = RequireMember(value, "direction", prefix, error);
    if (!direction) return std::nullopt;
    const std::optional<std::string> name = Engine::JsonToString(*direction);
    // A value that gives no text and a word that is no direction both leave `parsed` empty, so one
    // message covers both. Once `parsed` is set, `name` is set too, which is why *name can be read
    // below without a test.
    const std::optional<ShiftDirection> parsed = name ? ParseDirection(*name) : std::nullopt;
    if (!parsed) {
        error = prefix + "\"direction\" is " + direction->dump() + ", expected \"up\", \"down\", \"left\" or \"right\"";
        return std::nullopt;
    }
    HintStepModule step;
    step.direction = *name;

    const Json* positions = RequireMember(value, "positions", prefix, error);
    if (!positions) return std::nullopt;
    // Both ends of the range are accepted although neither moves a tile: a line shifted by its
    // full length wraps back onto itself.
    const std::optional<int> amount = ReadInt(*positions, prefix + "\"positions\"", 0, kStageSize, error);
    if (!amount) return std::nullopt;
    step.positions = *amount;

    // The member that names the shifted line must be a board line; the other is not used by the game.
    const bool isRow = IsRowDirection(*parsed);
    for (const std::string_view key : {std::string_view("row"), std::string_view("column")}) {
        // For "left" isRow is true, so "row" is the used member and "column" the spare one; for
        // "up" the comparison turns this round.
        const bool used = (key == "row") == isRow;
        const Json* member = used ? RequireMember(value, key, prefix, error) : Engine::JsonMember(value, key);
        if (!member) {
            // RequireMember has already written the error text. A spare member that is absent
            // leaves its field at 0.
            if (used) return std::nullopt;
            continue;
        }
        const std::optional<int> line = used ? ReadInt(*member, prefix + Quote(key), 1, kStageSize, error)
                                             : ReadInt(*member, prefix + Quote(key), kIntMin, kIntMax, error);
        // A spare member may be absent, but when present it must still be an integer, or the step
        // is refused.
        if (!line) return std::nullopt;
        (key == "row" ? step.row : step.column) = *line;
    }
    return step;
}

}  // namespace

// Colours are read first because their count limits the layout entries. The first failure ends the
// reading, and the local record is returned only after every member has passed, so a caller does
// not get a half-filled stage.
ParseResult<StageModule> ParseStage(std::string_view json, int maxDepth) {
    std::string error;
    const std::optional<Json> document = Engine::ParseJson(json, &error, maxDepth);
    if (!document) return ParseResult<StageModule>::Fail("not JSON: " + error);
    if (!document->is_object()) return ParseResult<StageModule>::Fail("the stage is not a JSON object");

    StageModule stage;
    std::optional<std::vector<std::int32_t>> colors = ReadIntArray(*document, "colors", kIntMin, kIntMax, error);
    if (!colors) return ParseResult<StageModule>::Fail(error);
    stage.colors = std::move(*colors);
    // Without this stop the layouts would be checked against the range 1..0, which no entry can
    // meet, and the error would blame them instead of the palette.
    if (stage.colors.empty()) return ParseResult<StageModule>::Fail("member \"colors\" is empty");
    const int paletteSize = static_cast<int>(stage.colors.size());

    // Each pair carries a pointer into the local stage, so both layouts go through the same checks
    // and are stored in place.
    for (const auto& [key, target] : {std::pair{"solution", &stage.solution}, std::pair{"start", &stage.start}}) {
        std::optional<std::vector<std::int32_t>> layout = ReadLayout(*document, key, paletteSize, error);
        if (!layout) return ParseResult<StageModule>::Fail(error);
        *target = std::move(*layout);
    }

    const Json* steps = RequireMember(*document, "steps", "", error);
    if (!steps) return ParseResult<StageModule>::Fail(error);
    if (!steps->is_array()) return ParseResult<StageModule>::Fail("member \"steps\" is not an array");
    // An empty array passes and leaves the stage with no stored steps.
    for (std::size_t i = 0; i < steps->size(); ++i) {
        std::optional<HintStepModule> step = ReadStep((*steps)[i], "\"steps\"[" + std::to_string(i) + "]", error);
        if (!step) return ParseResult<StageModule>::Fail(error);
        stage.steps.push_back(std::move(*step));
    }
    return ParseResult<StageModule>::Ok(std::move(stage));
}

// ParseStage takes any int as a colour id, negative ones included, so run this before ids are used
// to index the pictures. With pictureCount 5 and colors {0, 5}, entry 1 is reported, as the ids
// end at 4.
std::optional<std::string> FindColorWithoutPicture(const StageModule& stage, int pictureCount) {
    for (std::size_t i = 0; i < stage.colors.size(); ++i) {
        const std::int32_t id = stage.colors[i];
        if (id < 0 || id >= pictureCount) {
            return "\"colors\"[" + std::to_string(i) + "] is colour id " + std::to_string(id) +
                   ", which has no tile picture (ids 0.." + std::to_string(pictureCount - 1) + ")";
        }
    }
    return std::nullopt;
}

}  // namespace Game
