// The level grid's rules that its screen and its buttons share: page size and the unlocked levels.
#pragma once

namespace Game {

inline constexpr int kLevelsPerPage = 16;

// The highest unlocked level as the grid sees it: levelMax, or every level in a development build.
int GridLevelMax();

}  // namespace Game
