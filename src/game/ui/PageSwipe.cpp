// Swipes that turn the level grid's pages.
#include "game/ui/PageSwipe.h"

#include <algorithm>
#include <cmath>

#include "game/ui/GW_SELECT_LEVEL.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/world/World.h"

namespace Game {

// Follows a press from where it began until it has moved far and level enough, then turns one page
// and cancels the press.
void PageSwipe::Update() {
    const Engine::Input& input = world().input();
    if (input.GetMouseButtonDown(0)) {
        _tracking = world().modals().empty();
        _start = input.mousePosition();
    }
    if (!input.GetMouseButton(0) || !_tracking) {
        if (!input.GetMouseButton(0)) _tracking = false;
        return;
    }
    const Engine::Vec2 travel = input.mousePosition() - _start;
    const float needed = std::max(kMinPixels, kShare * world().screenSize.x);
    // On a screen 1000 wide 120 pixels are needed; 130 across with 70 up is still refused, being
    // less than twice as wide as high.
    if (std::abs(travel.x) < needed || std::abs(travel.x) < 2 * std::abs(travel.y)) return;
    _tracking = false;
    if (Engine::EventSystem* events = Engine::EventSystem::current(world())) events->CancelPress();
    if (GW_SELECT_LEVEL* levels = grid.get()) travel.x < 0 ? levels->NextPage() : levels->BackPage();
}

}  // namespace Game
