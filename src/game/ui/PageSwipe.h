// A swipe across the level grid turns its page, as on a phone's home screen: to the left the next page,
// to the right the one before.
#pragma once

#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"
#include "platform/objects/Math.h"

namespace Game {

class GW_SELECT_LEVEL;

// On the grid screen's root, so it listens only while the grid shows, and never under a popup. A swipe
// counts once the finger has travelled kShare of the screen's width (at least kMinPixels logical pixels)
// mostly sideways; it turns one page at once, and the level button it began on is not pressed.
class PageSwipe : public Engine::Component {
  public:
    static constexpr float kShare = 0.12f;
    static constexpr float kMinPixels = 40;

    Engine::Ref<GW_SELECT_LEVEL> grid;

    void Update() override;
    void OnDisable() override { _tracking = false; }

  private:
    bool _tracking = false;  // a finger is down and has not turned a page yet
    Engine::Vec2 _start;
};

}  // namespace Game
