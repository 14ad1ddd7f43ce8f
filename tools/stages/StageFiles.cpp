// Stage index and stage files on disk, read through the game's parsers.
#include "StageFiles.h"

#include <fstream>
#include <optional>
#include <sstream>

#include "game/model/StageIndex.h"
#include "game/model/StageParser.h"

namespace StageTool {
namespace {

// Binary mode keeps the bytes as they are on disk, with no line-end conversion. Nullopt means the
// file could not be opened.
std::optional<std::string> ReadTextFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// Problems with the index end the load at once, since no level can be looked up without it. A
// problem with one stage adds a line to `errors` and moves on, so one call reports every broken
// stage and still returns the good ones.
LoadedStages LoadStages(const std::filesystem::path& assets) {
    LoadedStages result;
    const std::filesystem::path indexFile = assets / "stageInfo.json";
    const std::optional<std::string> indexText = ReadTextFile(indexFile);
    if (!indexText) {
        result.errors.push_back(indexFile.string() + ": cannot be read");
        return result;
    }
    const Game::ParseResult<Game::StageIndex> index = Game::ParseStageIndex(*indexText);
    if (!index) {
        result.errors.push_back(indexFile.string() + ": " + index.error);
        return result;
    }
    // Must run before the loop, which looks up each level from 1 to the index size with at(); a
    // missing key would throw there.
    if (const std::optional<std::string> gap = Game::FindIndexGap(*index.value)) {
        result.errors.push_back(indexFile.string() + ": " + *gap);
        return result;
    }
    const int levels = static_cast<int>(index.value->size());
    for (int level = 1; level <= levels; ++level) {
        const std::string& name = index.value->at(Game::StageKey(level));
        const std::filesystem::path file = assets / "data" / name;
        const std::string where = "level " + std::to_string(level) + " (" + file.string() + "): ";
        if (file.extension() != ".json") {
            result.errors.push_back(where + "the file name does not end in .json");
            continue;
        }
        const std::optional<std::string> text = ReadTextFile(file);
        if (!text) {
            result.errors.push_back(where + "cannot be read");
            continue;
        }
        Game::ParseResult<Game::StageModule> stage = Game::ParseStage(*text);
        if (!stage) {
            result.errors.push_back(where + stage.error);
            continue;
        }
        // A stage can parse and still use a colour that has no tile picture, so this is checked
        // separately. It must come before the move below, which empties the parsed value.
        if (const std::optional<std::string> missing = Game::FindColorWithoutPicture(*stage.value, kPictureCount)) {
            result.errors.push_back(where + *missing);
            continue;
        }
        result.stages.push_back({level, file, std::move(*stage.value)});
    }
    return result;
}

// For 2 levels the entries are "stage1": "stage1.json" and "stage2": "stage2.json". The last one
// gets no comma, which JSON does not allow there.
std::string IndexFileText(int levels) {
    std::string text = "{\n";
    for (int level = 1; level <= levels; ++level) {
        text += "  \"stage" + std::to_string(level) + "\": \"stage" + std::to_string(level) + ".json\"" +
                (level < levels ? ",\n" : "\n");
    }
    return text + "}\n";
}

// Replaces an existing file. The folder must already exist, because ofstream does not create it; a
// failed open leaves the stream in a failed state, and the result is false.
bool WriteTextFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushing before the check brings out write errors, such as a full disk, that would otherwise
    // appear only when the destructor closes the file, where nobody could see them.
    return static_cast<bool>(out.flush());
}

}  // namespace StageTool
