// Reading and writing the stage index and stage files of an assets folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "game/model/StageModule.h"

namespace StageTool {

// Tile pictures exist for colour ids 0..7.
constexpr int kPictureCount = 8;

struct LoadedStage {
    int level = 0;
    std::filesystem::path file;
    Game::StageModule stage;
};

struct LoadedStages {
    std::vector<LoadedStage> stages;  // levels 1..N in order, those that parsed
    std::vector<std::string> errors;  // one line per problem found
};

// Reads assets/stageInfo.json and every stage file it lists, with the game's own parsers.
LoadedStages LoadStages(const std::filesystem::path& assets);

std::string IndexFileText(int levels);

bool WriteTextFile(const std::filesystem::path& file, const std::string& text);

}  // namespace StageTool
