// The tile objects of the board and the target picture: built from a stage, coloured from board models.
#pragma once

#include <utility>
#include <vector>

#include "game/model/BoardGeometry.h"
#include "game/model/BoardModel.h"
#include "game/play/Block.h"
#include "game/play/Cell.h"
#include "game/play/Grid.h"
#include "platform/objects/Handle.h"
#include "platform/objects/Math.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/world/World.h"

namespace Game {

// The view only shows: the colours it holds always come from a BoardModel (Show, ShowTarget), so
// the ring mirrors the edges by construction. During a drag the line's tiles move and wrap on their
// own (LineDrag); Show afterwards brings every tile back in step with the model.
class BoardView {
  public:
    // Where the tiles go, and the templates they are made from; `board` and `target` may be none
    // (a board without objects builds nothing).
    struct Parts {
        Engine::Ref<Engine::Object> board;
        Engine::Ref<Engine::Object> target;
        Engine::Template blockTemplate;
        Engine::Template cellTemplate;
    };

    static constexpr float kTargetCellSize = BoardGeometry::kTargetCellUnits;  // world units per target cell
    static constexpr float kBoardCellSize = BoardGeometry::kCellUnits;

    // Replaces every tile: the target picture (kStageSize squared cells under `target`) and the board
    // proper with its ring (under `board`), all coloured 0 until shown.
    void Build(Engine::World& world, const Parts& parts);
    // Destroys every tile object (at the end of the frame) and kills their movements.
    void Destroy(Engine::World& world);

    void Show(const BoardModel& board);  // the board proper and the ring
    void ShowTarget(const BoardModel& target);

    // The board's tiles as the model reads them, and the target picture's.
    BoardModel Shown() const;
    BoardModel ShownTarget() const;
    // Every border tile shows the colour of the opposite edge tile of its line.
    bool RingMirrorsEdges() const;

    // (size + 2) squared entries with the ring, indexed [column, row]; the corners stay none.
    const Grid<Engine::Ref<Block>>& tiles() const { return _tiles; }
    Grid<Engine::Ref<Block>>& tiles() { return _tiles; }
    const Grid<Engine::Ref<Cell>>& cells() const { return _cells; }
    int size() const { return _cells.columns(); }
    bool empty() const { return _tiles.empty(); }

    // None outside the grid.
    Engine::Ref<Block> TileAt(int column, int row) const;
    // The [column, row] of a tile, ring included; (0, 0) when it is not on the board.
    std::pair<int, int> Find(const Block& block) const;
    // The world position of GameBoard[column, row].
    Engine::Vec3 SlotPosition(int column, int row) const;
    // The board object's world position; the origin without one.
    Engine::Vec3 Centre() const;
    // The side of the frame the tiles are drawn within (the board and its ring), in world units.
    float FrameSide() const { return static_cast<float>(BoardGeometry::kRingCells) * kBoardCellSize; }

    // The copy of a wrapping tile, drawn entering at the line's other end: the tile's picture for
    // `colorId`, at `at`. Hidden again until the next drag needs it.
    void ShowGhost(Engine::Vec3 at, int colorId);
    void HideGhost();
    const Engine::SpriteRenderer* ghost() const { return _ghost.get(); }

  private:
    void BuildTarget(Engine::World& world, const Parts& parts);
    void BuildTiles(Engine::World& world, const Parts& parts);
    void BuildRing(Engine::World& world);
    void BuildGhost(Engine::World& world);

    Engine::Ref<Engine::Object> _board;
    Grid<Engine::Ref<Block>> _tiles;
    Grid<Engine::Ref<Cell>> _cells;
    Engine::Ref<Engine::SpriteRenderer> _ghost;
};

}  // namespace Game
