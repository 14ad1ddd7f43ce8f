// The UTC day the game plays as today; the one place the clock (or a test's fixed date) is read.
#pragma once

#include <string_view>

#include "game/model/CivilDate.h"

namespace Game {

// Names a fixed day, YYYY-MM-DD, for tests and scripted runs; read once, at the first Today().
inline constexpr std::string_view kTodayEnvironmentVariable = "TILELOOP_DATE";

// The fixed day of TILELOOP_DATE when it is set and valid (a bad value is logged once and ignored),
// else the clock's UTC day.
CivilDate Today();

}  // namespace Game
