// Feeds arbitrary bytes to the stage reader: a record or an error, never a crash; a record always builds a board.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/model/BoardModel.h"
#include "game/model/StageParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Game::ParseResult<Game::StageModule> stage = Game::ParseStage(text);
    if (static_cast<bool>(stage) == !stage.error.empty()) std::abort();
    if (!stage) return 0;
    std::optional<Game::BoardModel> board = Game::BoardModel::StartOf(*stage.value);
    if (!board || !Game::BoardModel::TargetOf(*stage.value)) std::abort();
    for (const Game::HintStepModule& step : stage.value->steps) {
        if (!board->Apply(step)) std::abort();  // the reader lets through only valid line shifts
    }
    return 0;
}
