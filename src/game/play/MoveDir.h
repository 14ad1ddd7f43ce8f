// Direction of a drag: a row moves sideways (H) or a column up and down (V).
#pragma once

namespace Game {

enum class MoveDir { H = 0, V = 1 };

}  // namespace Game
