// Arrow-key focus moves by the buttons' centres.
#include "game/ui/FocusOrder.h"

#include <cmath>
#include <limits>

namespace Game {

// Scores each button by its centre's offset from the current one, split into distance along the
// arrow and distance across it, and keeps the lowest score; a missing or out-of-range `current`
// gives index 0.
std::optional<std::size_t> NextFocus(const std::vector<Engine::Rect>& buttons, std::optional<std::size_t> current,
                                     FocusStep step) {
    if (buttons.empty()) return std::nullopt;
    if (!current || *current >= buttons.size()) return 0;
    const Engine::Vec2 from = buttons[*current].center();
    const Engine::Vec2 way = step == FocusStep::Left    ? Engine::Vec2{-1, 0}
                             : step == FocusStep::Right ? Engine::Vec2{1, 0}
                             : step == FocusStep::Up    ? Engine::Vec2{0, 1}
                                                        : Engine::Vec2{0, -1};
    std::optional<std::size_t> best;
    float bestScore = std::numeric_limits<float>::infinity();
    bool bestInCone = false;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (i == *current) continue;
        const Engine::Vec2 d = buttons[i].center() - from;
        const float along = d.x * way.x + d.y * way.y;
        // The one-pixel margin keeps buttons level with the current one from counting as ahead.
        if (along <= 1) continue;  // not that way
        const float across = std::fabs(d.x * way.y - d.y * way.x);
        const bool inCone = across <= along;
        const float score = along + 2 * across;
        // The cone outranks the score: going right, offset (200, 50) scores 300 inside the cone
        // and beats (60, 70), which scores 200 outside it. Equal scores keep the lower index.
        if ((inCone && !bestInCone) || (inCone == bestInCone && score < bestScore)) {
            best = i;
            bestScore = score;
            bestInCone = inCone;
        }
    }
    return best ? best : current;
}

}  // namespace Game
