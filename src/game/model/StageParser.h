// Reads a stage file into a StageModule, refusing anything the board could not be built from.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/model/ParseResult.h"
#include "game/model/StageModule.h"

namespace Game {

// A stage nests three levels (object, "steps" array, step object); anything much deeper is refused.
constexpr int kStageMaxDepth = 8;

// Checks: a JSON object with arrays "colors" (integers), "solution" and "start" (kStageCells palette
// positions 1..colors.size() each) and "steps" (objects with "direction" one of up/down/left/right,
// "positions" 0..kStageSize, and "row" for left/right or "column" for up/down within 1..kStageSize;
// the other one may be absent).
// Other members are ignored. Never throws.
ParseResult<StageModule> ParseStage(std::string_view json, int maxDepth = kStageMaxDepth);

// The caller knows the tile pictures: ids 0..pictureCount-1 have one. Returns an error text naming the
// first palette entry without a picture, or nullopt when every entry has one.
std::optional<std::string> FindColorWithoutPicture(const StageModule& stage, int pictureCount);

}  // namespace Game
