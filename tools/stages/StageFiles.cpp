// Stage index and stage files on disk, read through the game's parsers.
#include "StageFiles.h"

#include <fstream>
#include <optional>
#include <sstream>

#include "game/model/StageIndex.h"
#include "game/model/StageParser.h"

namespace StageTool {
namespace {

std::optional<std::string> ReadTextFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string LayoutText(const std::vector<std::int32_t>& layout) {
    std::string text = "[\n";
    for (std::size_t i = 0; i < layout.size(); ++i) {
        if (i % Game::kStageSize == 0) text += "    ";
        text += std::to_string(layout[i]);
        if (i + 1 < layout.size()) text += (i % Game::kStageSize == Game::kStageSize - 1) ? ",\n" : ", ";
    }
    return text + "\n  ]";
}

}  // namespace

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
        if (const std::optional<std::string> missing = Game::FindColorWithoutPicture(*stage.value, kPictureCount)) {
            result.errors.push_back(where + *missing);
            continue;
        }
        result.stages.push_back({level, file, std::move(*stage.value)});
    }
    return result;
}

std::string StageFileText(const Game::StageModule& stage) {
    std::string text = "{\n  \"colors\": [";
    for (std::size_t i = 0; i < stage.colors.size(); ++i) {
        text += (i ? ", " : "") + std::to_string(stage.colors[i]);
    }
    text += "],\n  \"solution\": " + LayoutText(stage.solution) + ",\n  \"start\": " + LayoutText(stage.start) +
            ",\n  \"steps\": [";
    for (std::size_t i = 0; i < stage.steps.size(); ++i) {
        const Game::HintStepModule& step = stage.steps[i];
        text += std::string(i ? "," : "") + "\n    {\"direction\": \"" + step.direction +
                "\", \"positions\": " + std::to_string(step.positions) + ", \"row\": " + std::to_string(step.row) +
                ", \"column\": " + std::to_string(step.column) + "}";
    }
    return text + "\n  ]\n}\n";
}

std::string IndexFileText(int levels) {
    std::string text = "{\n";
    for (int level = 1; level <= levels; ++level) {
        text += "  \"stage" + std::to_string(level) + "\": \"stage" + std::to_string(level) + ".json\"" +
                (level < levels ? ",\n" : "\n");
    }
    return text + "}\n";
}

bool WriteTextFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out.flush());
}

}  // namespace StageTool
