// The target picture shown large over a dim layer, so its symbols read on a small screen; the next
// tap anywhere closes it, and while it is open nothing reaches the board.
#pragma once

#include <vector>

#include "game/model/BoardModel.h"
#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"
#include "platform/ui/Image.h"

namespace Game {

// On the overlay's root (a stretched UI object whose backdrop takes every touch); inactive while closed.
class TargetZoom : public Engine::Component {
  public:
    static constexpr float kScreenShare = 0.8f;  // of the canvas's shorter side

    Engine::Ref<Engine::Object> panel;              // the backdrop with the cells, scaled to the screen at Open
    std::vector<Engine::Ref<Engine::Image>> cells;  // kStageSize x kStageSize, row by row from the top

    // Shows `target`'s colours in the large cells, as large as the screen allows, and opens the overlay.
    void Open(const BoardModel& target);
    void Close();
    bool isOpen() const;
};

}  // namespace Game
