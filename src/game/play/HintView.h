// The marks of the hint step on show: the line to move outlined, an arrow from the tile to drag to
// where it must end, and a badge with the number of cells; the marker that glides is HintGuide's dot.
#pragma once

#include "game/play/BoardView.h"
#include "platform/objects/Handle.h"
#include "platform/objects/Math.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/world/World.h"

namespace Game {

class HintView {
  public:
    static constexpr int kLineSortingOrder = 4;   // over the tiles and the ring's shade
    static constexpr int kArrowSortingOrder = 6;  // over the gliding marker, so the way always shows
    static constexpr int kCountSortingOrder = 7;  // over everything of the hint
    static constexpr int kMostCells = 5;          // badges exist for 1 to 5 cells; more shows none

    // Shows the marks for a drag of the tile at `from` to `to` (world positions on one line of
    // `view`) by `cells` cells. The marks are made on first use, beside `anchor` (under its parent).
    void Show(Engine::World& world, const Engine::Object& anchor, const BoardView& view, Engine::Vec3 from,
              Engine::Vec3 to, int cells);
    void Hide();

    const Engine::SpriteRenderer* line() const { return _line.get(); }
    const Engine::SpriteRenderer* shaft() const { return _shaft.get(); }
    const Engine::SpriteRenderer* head() const { return _head.get(); }
    const Engine::SpriteRenderer* count() const { return _count.get(); }

  private:
    void Build(Engine::World& world, const Engine::Object& anchor);

    Engine::Ref<Engine::SpriteRenderer> _line, _shaft, _head, _count;
};

}  // namespace Game
