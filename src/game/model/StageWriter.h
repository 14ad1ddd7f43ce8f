// Writes a stage record in the shipped stage file format, the text the stage tool and the game's generated stages
// share.
#pragma once

#include <string>

#include "game/model/StageModule.h"

namespace Game {

// Layouts are written six entries per line so the picture shows in the file; ParseStage reads it back.
std::string StageFileText(const StageModule& stage);

}  // namespace Game
