// The stage file text, byte for byte as the shipped stages in assets/data were written.
#include "game/model/StageWriter.h"

namespace Game {
namespace {

// An empty layout yields just the two brackets on separate lines.
std::string LayoutText(const std::vector<std::int32_t>& layout) {
    std::string text = "[\n";
    for (std::size_t i = 0; i < layout.size(); ++i) {
        if (i % kStageSize == 0) text += "    ";
        text += std::to_string(layout[i]);
        // The last entry gets no separator, because JSON forbids a trailing comma. With six
        // entries per line, index 5 ends its line with a comma and a line break, while index 6 is
        // followed by a comma and a space.
        if (i + 1 < layout.size()) text += (i % kStageSize == kStageSize - 1) ? ",\n" : ", ";
    }
    return text + "\n  ]";
}

}  // namespace

// Key order and spacing are fixed by these literals, so changing one changes the bytes of every
// file written.
std::string StageFileText(const StageModule& stage) {
    std::string text = "{\n  \"colors\": [";
    for (std::size_t i = 0; i < stage.colors.size(); ++i) {
        text += (i ? ", " : "") + std::to_string(stage.colors[i]);
    }
    text += "],\n  \"solution\": " + LayoutText(stage.solution) + ",\n  \"start\": " + LayoutText(stage.start) +
            ",\n  \"steps\": [";
    for (std::size_t i = 0; i < stage.steps.size(); ++i) {
        const HintStepModule& step = stage.steps[i];
        // The comma comes before each step except the first, so none is left hanging after the
        // last.
        text += std::string(i ? "," : "") + "\n    {\"direction\": \"" + step.direction +
                "\", \"positions\": " + std::to_string(step.positions) + ", \"row\": " + std::to_string(step.row) +
                ", \"column\": " + std::to_string(step.column) + "}";
    }
    return text + "\n  ]\n}\n";
}

}  // namespace Game
