// The stage index ("stageInfo"): level keys "stage1".."stageN" mapped to stage file names.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "game/model/ParseResult.h"

namespace Game {

using StageIndex = std::map<std::string, std::string>;

// A JSON object whose member values are all strings. Never throws.
ParseResult<StageIndex> ParseStageIndex(std::string_view json);

// "stage" + level in decimal: StageKey(7) == "stage7".
std::string StageKey(int level);

// The resource path of a stage file name: "data/" + the name with every ".json" removed.
std::string StagePath(std::string_view fileName);

// Error text when the index does not list exactly the levels 1..N (a missing level, or a key that
// is not "stage" + a level number), or when a file name is empty or could leave the data folder.
std::optional<std::string> FindIndexGap(const StageIndex& index);

}  // namespace Game
