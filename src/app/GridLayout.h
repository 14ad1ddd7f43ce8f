// Lays out the children of a UI object as a centred grid of equal cells, row by row from the top.
#pragma once

#include <cstddef>

#include "platform/objects/Component.h"
#include "platform/objects/Math.h"

namespace App {

// Runs when the number of children changes (the level grid creates its buttons when it starts).
class GridLayout : public Engine::Component {
  public:
    int columns = 4;
    Engine::Vec2 cellSize{200, 200};
    Engine::Vec2 spacing{30, 30};

    void LateUpdate() override;

  private:
    std::size_t _laidOut = 0;
};

}  // namespace App
