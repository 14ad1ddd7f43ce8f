// Replays stored steps with the board model; recodes colours so any palette fits the solver's 3-bit cells.
#include "game/model/StageProof.h"

#include <algorithm>

namespace Game {

std::string StepsText(const std::vector<HintStepModule>& steps) {
    std::string text;
    for (const HintStepModule& step : steps) {
        const std::optional<ShiftDirection> direction = ParseDirection(step.direction);
        const bool isRow = direction && IsRowDirection(*direction);
        text += (text.empty() ? "" : ", ") + std::string(isRow ? "row " : "column ") +
                std::to_string(isRow ? step.row : step.column) + " " + step.direction + " " +
                std::to_string(step.positions);
    }
    return text.empty() ? "(none)" : text;
}

// Problems with the stored steps of one parsed stage; empty when they solve it.
std::optional<std::string> CheckSteps(const StageModule& stage) {
    std::optional<BoardModel> board = BoardModel::StartOf(stage);
    const std::optional<BoardModel> target = BoardModel::TargetOf(stage);
    if (!board || !target) return "the layouts do not fit the palette";
    if (*board == *target) return "the start already shows the solution";
    if (stage.steps.empty()) return "there are no steps";
    for (std::size_t i = 0; i < stage.steps.size(); ++i) {
        const HintStepModule& step = stage.steps[i];
        if (step.positions < 1 || step.positions >= kStageSize) {
            return "step " + std::to_string(i + 1) + " moves its line by " + std::to_string(step.positions) +
                   " cells, expected 1.." + std::to_string(kStageSize - 1);
        }
        if (!board->Apply(step)) return "step " + std::to_string(i + 1) + " is not a line shift";
    }
    if (*board != *target) return "the steps do not reach the solution (" + StepsText(stage.steps) + ")";
    return std::nullopt;
}

// Colour ids recoded to 0..7 in order of first use, so distinct colours stay distinct when packed.
std::optional<PackedBoard> PackByColor(const BoardModel& board, std::vector<std::int32_t>& codes) {
    BoardModel coded;
    for (int k = 0; k < kStageCells; ++k) {
        const std::int32_t id = board.Cells()[k];
        auto it = std::find(codes.begin(), codes.end(), id);
        if (it == codes.end()) it = codes.insert(codes.end(), id);
        coded.Set(k % kStageSize, k / kStageSize, static_cast<std::int32_t>(it - codes.begin()));
    }
    return coded.Pack();
}

}  // namespace Game
