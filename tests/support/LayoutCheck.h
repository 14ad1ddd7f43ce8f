// The layout check: what the player sees and touches on the current frame, judged the same way on every
// screen, popup and dialog. A text runs past its box or the panel or button behind it; a text lies under
// a control it is not part of; two controls a touch can reach overlap; a reachable control sits under the
// banner strip or off the screen, or stands on a see-through backdrop over a control of the screen below.
// The text widths come from the installed font metrics.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/objects/Math.h"

namespace Engine {
class World;
}

namespace Testing {

// What a phone asks beyond the rest: a finger's smallest target, in logical screen pixels (one logical pixel
// is one CSS px in the browser and one point on a phone, however many device pixels draw it); 0 asks nothing.
struct TouchRules {
    float minTarget = 0;
};

// Each problem as one line naming the objects ("Panel/Switch_Analiticas overlaps Panel/Label ..."); empty
// when the layout holds. `banner` is the banner strip's screen rect while one shows.
std::vector<std::string> CheckLayout(Engine::World& world, std::optional<Engine::Rect> banner = std::nullopt,
                                     TouchRules touch = {});

}  // namespace Testing
