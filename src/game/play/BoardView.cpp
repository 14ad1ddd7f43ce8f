// Building, colouring and reading the board's tile objects and the target picture.
#include "game/play/BoardView.h"

#include <string>

#include "game/definitions/GameDefine.h"
#include "platform/objects/Object.h"
#include "platform/ui/RectMask.h"

namespace Game {
namespace {

std::string TileName(const char* kind, int column, int row) {
    return std::string(kind) + "_" + std::to_string(column) + "_" + std::to_string(row);
}

}  // namespace

// The order matters: the old objects go while the grids still refer to them, the grids get their
// size before they are filled, the ring copies finished tiles, and the ghost takes its look from
// tile (1, 1).
void BoardView::Build(Engine::World& world, const Parts& parts) {
    Destroy(world);
    _board = parts.board;
    _cells.Reset(kStageSize, kStageSize);
    _tiles.Reset(BoardGeometry::kRingCells, BoardGeometry::kRingCells);
    BuildTarget(world, parts);
    BuildTiles(world, parts);
    BuildRing(world);
    BuildGhost(world);
}

// The grids end at 0 by 0, so a second call, or the first Build, loops over nothing.
void BoardView::Destroy(Engine::World& world) {
    for (int c = 0; c < _cells.columns(); ++c)
        for (int r = 0; r < _cells.rows(); ++r)
            if (_cells(c, r)) world.Destroy(_cells(c, r)->object());
    for (int c = 0; c < _tiles.columns(); ++c) {
        for (int r = 0; r < _tiles.rows(); ++r) {
            if (!_tiles(c, r)) continue;
            // The object lasts until the end of the frame, so its movement is ended here rather
            // than left running on a tile that is about to go.
            world.tweens().Kill(_tiles(c, r)->object());
            world.Destroy(_tiles(c, r)->object());
        }
    }
    if (_ghost) world.Destroy(_ghost->object());
    _ghost = {};
    _cells.Reset(0, 0);
    _tiles.Reset(0, 0);
}

// Without a target object or a cell template the grid keeps its size but holds no cells;
// ShowTarget and ShownTarget skip such entries.
void BoardView::BuildTarget(Engine::World& world, const Parts& parts) {
    if (!parts.target || !parts.cellTemplate) return;
    const float cell = kTargetCellSize;
    const float half = cell * static_cast<float>(kStageSize) / 2;
    // Slots in the picture's own units, so a scaled picture (a layout that gives it more room) keeps
    // its cells edge to edge.
    for (int i = 0; i < kStageSize; ++i) {
        for (int j = 0; j < kStageSize; ++j) {
            // With 6 cells of side s, half is 3s: column 0 is centred at -2.5s and column 5 at
            // 2.5s. Row 0 is at 2.5s, the top, because y grows upwards.
            const Engine::Vec3 slot = parts.target->TransformPoint(
                {-half + cell / 2 + cell * static_cast<float>(i), half - cell / 2 - cell * static_cast<float>(j), 0});
            Engine::Object& object =
                world.Instantiate(parts.cellTemplate, TileName("Cell", i, j), parts.target.get(), slot);
            _cells(i, j) = object.GetComponent<Cell>();
        }
    }
}

void BoardView::BuildTiles(Engine::World& world, const Parts& parts) {
    if (!_board || !parts.blockTemplate) return;
    for (int i = 0; i < kStageSize; ++i) {
        for (int j = 0; j < kStageSize; ++j) {
            Engine::Object& object = world.Instantiate(parts.blockTemplate, TileName("Block", i, j), _board.get(),
                                                       SlotPosition(i + 1, j + 1));
            Block* block = object.GetComponent<Block>();
            if (!block) continue;
            // Ids run row by row over the board proper: with size 6, column 2 of row 1 gets 8.
            block->SetId(i + j * kStageSize);
            block->SetColorId(0);
            // The offset of one leaves indexes 0 and size + 1 free for the ring.
            _tiles(i + 1, j + 1) = block;
        }
    }
}

// Copies of the edge tiles, one board length away, so a line can wrap through them.
void BoardView::BuildRing(Engine::World& world) {
    // The four edges are copied but no corner is, so the corner entries stay none and every reader
    // of the grid must allow for that.
    if (!_board) return;
    const int size = kStageSize;
    const float across = static_cast<float>(size) * kBoardCellSize;
    const auto copy = [&](int fromColumn, int fromRow, Engine::Vec3 shift, int toColumn, int toRow) {
        const Block* original = _tiles(fromColumn, fromRow).get();
        if (!original) return;
        Engine::Object& clone = world.Clone(original->object(), _board.get());
        clone.Translate(shift);
        _tiles(toColumn, toRow) = clone.GetComponent<Block>();
    };
    for (int c = 1; c <= size; ++c) {
        // With size 6, row 1 lies 2.5 cells above the centre; moved down by 6 it lies 3.5 below,
        // which is where SlotPosition puts ring row 7.
        copy(c, 1, {0, -across, 0}, c, size + 1);
        copy(c, size, {0, across, 0}, c, 0);
    }
    for (int r = 1; r <= size; ++r) {
        copy(1, r, {across, 0, 0}, size + 1, r);
        copy(size, r, {-across, 0, 0}, 0, r);
    }
}

// Nothing of the tiles is drawn outside the frame, so the ghost shows what wraps in and what
// leaves is cut at the edge.
void BoardView::BuildGhost(Engine::World& world) {
    // If there is no tile to model it on, the ghost stays none, and ShowGhost and HideGhost then
    // do nothing.
    const Block* model = _tiles.empty() ? nullptr : _tiles(1, 1).get();
    if (!_board || !model || !model->render) return;
    // The mask belongs to the board object, which Destroy leaves in place, so a rebuild finds the
    // earlier one instead of adding another.
    if (!_board->GetComponent<Engine::RectMask>())
        _board->AddComponent<Engine::RectMask>(Engine::Vec2{FrameSide(), FrameSide()});
    Engine::Object& object = world.CreateObject("WrapGhost", _board.get());
    object.localScale = model->object().localScale;
    Engine::SpriteRenderer& ghost = object.AddComponent<Engine::SpriteRenderer>(model->render->sprite);
    ghost.sortingOrder = model->render->sortingOrder;
    ghost.SetEnabled(false);
    _ghost = &ghost;
}

void BoardView::ShowGhost(Engine::Vec3 at, int colorId) {
    if (!_ghost) return;
    // Picture and place are set before the renderer is enabled, so the ghost does not appear with
    // those of an earlier drag.
    _ghost->sprite = GameDefine::TileSprite(colorId);
    _ghost->object().SetPosition(at);
    _ghost->SetEnabled(true);
}

void BoardView::HideGhost() {
    if (_ghost && _ghost->enabled()) _ghost->SetEnabled(false);
}

// Only colours change here; the tiles are not moved, so they must already stand in their slots.
void BoardView::Show(const BoardModel& board) {
    if (_tiles.empty()) return;
    const int size = kStageSize;
    const auto paint = [this](int column, int row, std::int32_t colour) {
        // Takes grid indexes, where the board proper starts at 1, while the model's columns and
        // rows start at 0.
        if (Block* tile = _tiles(column, row).get()) tile->SetColorId(colour);
    };
    for (int i = 0; i < size; ++i)
        for (int j = 0; j < size; ++j) paint(i + 1, j + 1, board.At(i, j));
    for (int k = 0; k < size; ++k) {
        // Each ring tile takes the colour from the far end of its line: with size 6, ring column 0
        // shows model column 5 and ring column 7 shows model column 0.
        paint(0, k + 1, board.At(size - 1, k));
        paint(size + 1, k + 1, board.At(0, k));
        paint(k + 1, 0, board.At(k, size - 1));
        paint(k + 1, size + 1, board.At(k, 0));
    }
}

void BoardView::ShowTarget(const BoardModel& target) {
    for (int i = 0; i < _cells.columns(); ++i)
        for (int j = 0; j < _cells.rows(); ++j)
            if (Cell* cell = _cells(i, j).get()) cell->SetColorID(target.At(i, j));
}

// Reads the colours back from the tiles rather than from a stored model, so it can be compared
// with the controller's board. The ring is left out, and a slot without a tile keeps the default
// value of a new BoardModel.
BoardModel BoardView::Shown() const {
    BoardModel shown;
    for (int i = 0; i < size(); ++i)
        for (int j = 0; j < size(); ++j)
            if (const Block* block = _tiles(i + 1, j + 1).get()) shown.Set(i, j, block->colorId());
    return shown;
}

BoardModel BoardView::ShownTarget() const {
    BoardModel target;
    for (int i = 0; i < size(); ++i)
        for (int j = 0; j < size(); ++j)
            if (const Cell* cell = _cells(i, j).get()) target.Set(i, j, cell->colorID());
    return target;
}

bool BoardView::RingMirrorsEdges() const {
    const int size = this->size();
    // A missing tile counts as a match, so a board built without tiles passes.
    const auto same = [this](int x, int y, int fromX, int fromY) {
        const Block* tile = _tiles(x, y).get();
        const Block* from = _tiles(fromX, fromY).get();
        return !tile || !from || tile->colorId() == from->colorId();
    };
    for (int k = 1; k <= size; ++k)
        if (!same(0, k, size, k) || !same(size + 1, k, 1, k) || !same(k, 0, k, size) || !same(k, size + 1, k, 1))
            return false;
    return true;
}

Engine::Ref<Block> BoardView::TileAt(int column, int row) const {
    if (column < 0 || row < 0 || column >= _tiles.columns() || row >= _tiles.rows()) return {};
    return _tiles(column, row);
}

// Compares the tile's identity, not its id or colour. The result (0, 0) cannot be mistaken for a
// real tile, since that corner is never filled.
std::pair<int, int> BoardView::Find(const Block& block) const {
    for (int c = 0; c < _tiles.columns(); ++c)
        for (int r = 0; r < _tiles.rows(); ++r)
            if (_tiles(c, r) == &block) return {c, r};
    return {0, 0};
}

// Uses the board's position but not its scale or rotation. With size 6, half is 3.5, so slot (1,
// 1) is 2.5 cells left of and above the centre, and ring column 0 is 3.5 cells left. Indexes are
// not checked against the grid.
Engine::Vec3 BoardView::SlotPosition(int column, int row) const {
    const Engine::Vec3 b = Centre();
    const float half = static_cast<float>(kStageSize + 1) / 2;
    return {b.x + (static_cast<float>(column) - half) * kBoardCellSize,
            b.y + (half - static_cast<float>(row)) * kBoardCellSize, 0};
}

Engine::Vec3 BoardView::Centre() const { return _board ? _board->position() : Engine::Vec3{}; }

}  // namespace Game
