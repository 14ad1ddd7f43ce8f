// The stored solution of a shipped stage (assets/data/stageN.json) as the game posts its kept shifts.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/model/LineShift.h"
#include "game/model/StageParser.h"

namespace Testing {

// Empty when the stage file does not read.
inline std::vector<Game::LineShift> ShippedSolution(int level) {
    std::ifstream in(std::string(TILELOOP_SOURCE_ASSETS) + "/data/stage" + std::to_string(level) + ".json");
    std::stringstream text;
    text << in.rdbuf();
    const auto stage = Game::ParseStage(text.str());
    std::vector<Game::LineShift> shifts;
    if (stage)
        for (const auto& step : stage.value->steps) shifts.push_back(*Game::FromHintStep(step));
    return shifts;
}

}  // namespace Testing
