// Line drag: the first movement picks the row or the column, the line follows the pointer and
// wraps, the release puts the tiles back into their slots and names the shift they made.
#include "game/play/LineDrag.h"

#include <algorithm>
#include <cmath>

#include "game/play/PlayLog.h"
#include "platform/log/Log.h"
#include "platform/objects/Object.h"

namespace Game {

// A tile of the board proper offers its row and its column. A border tile offers only the line it
// belongs to (its row for the left and right ring, its column for the top and bottom ring): the
// player sees it as the end of that line, and the other axis has no line through it.
void LineDrag::Begin(const BoardView& view, const Block& block, Engine::Vec3 pointer) {
    _row.clear();
    _column.clear();
    _line.clear();
    const int n = view.tiles().columns();
    const auto [x, y] = view.Find(block);
    const bool onRow = y >= 1 && y <= view.size();
    const bool onColumn = x >= 1 && x <= view.size();
    for (int i = 0; i < n; ++i) {
        if (onRow) _row.push_back(view.tiles()(i, y));
        if (onColumn) _column.push_back(view.tiles()(x, i));
    }
    _initMovePos = pointer;
    _waiting = true;
    _initBlock = {static_cast<float>(x), static_cast<float>(y)};
}

void LineDrag::Reset() {
    _waiting = _moving = false;
    _row.clear();
    _column.clear();
    _line.clear();
    _gliding = std::make_shared<int>(0);  // glides of destroyed tiles count into the old counter
}

LineDrag::Result LineDrag::Step(Engine::World& world, BoardView& view, const PointerSample& pointer) {
    const Result result = StepLine(world, view, pointer);
    PlaceGhost(view);
    return result;
}

LineDrag::Result LineDrag::StepLine(Engine::World& world, BoardView& view, const PointerSample& pointer) {
    // A touch that ended before its drag began leaves nothing waiting; otherwise the pointer's next
    // position (a tap on a button) would start a drag without a finger on the board.
    if (_waiting && !pointer.held) _waiting = false;
    if (isAnimating()) return {};
    if (_waiting && !DecideDirection(pointer.position)) return {};
    if (!_moving || _line.empty()) return {};

    Result result;
    FollowPointer(pointer.position);
    result.wrapped = WrapLine(view, pointer.position);
    if (pointer.released) result.released = LetGo(world, view, pointer.unclamped);
    return result;
}

LineDrag::Result LineDrag::Interrupt(Engine::World& world, BoardView& view, Engine::Vec3 releasePointer) {
    _waiting = false;
    Result result;
    if (_moving && !_line.empty()) result.released = LetGo(world, view, releasePointer);
    PlaceGhost(view);
    return result;
}

// The first frame in which the pointer has moved more along one axis than the other picks the line.
bool LineDrag::DecideDirection(Engine::Vec3 pointer) {
    const float dx = pointer.x - _initMovePos.x;
    const float dy = pointer.y - _initMovePos.y;
    const std::vector<Engine::Ref<Block>>* line = nullptr;
    if (dx != 0 && std::fabs(dx) > std::fabs(dy)) {
        _direction = MoveDir::H;
        line = &_row;
    } else if (dy != 0 && std::fabs(dy) > std::fabs(dx)) {
        _direction = MoveDir::V;
        line = &_column;
    } else {
        return false;
    }
    if (line->empty()) return false;  // a border tile pulled across its line: keep waiting

    _waiting = false;
    _line = *line;
    _moving = true;
    _wraps = 0;
    _slots.assign(_line.size(), Engine::Vec3{});
    Engine::Log::Debug(PlayLog::kLineChosen);
    for (std::size_t j = 0; j < _line.size(); ++j) {
        Block* tile = _line[j].get();
        if (!tile) continue;
        const Engine::Vec3 position = tile->object().position();
        tile->offset = position - pointer;
        _slots[j] = position;
    }
    return true;
}

void LineDrag::FollowPointer(Engine::Vec3 pointer) {
    for (const Engine::Ref<Block>& ref : _line) {
        Block* tile = ref.get();
        if (!tile) continue;
        const Engine::Vec3 p = tile->object().position();
        tile->object().SetPosition(_direction == MoveDir::V ? Engine::Vec3{p.x, pointer.y + tile->offset.y, 0}
                                                            : Engine::Vec3{pointer.x + tile->offset.x, p.y, 0});
    }
}

// A tile half a cell beyond the ring leaves its end and re-enters one cell beyond the other end,
// taking the colour the border tile there must show. Rows and columns share this: positions are
// measured along the line, from its first tile (left or top) towards its last.
bool LineDrag::WrapLine(const BoardView& view, Engine::Vec3 pointer) {
    std::vector<Engine::Ref<Block>>& line = _line;
    const std::size_t n = line.size();
    if (n < 3) return false;
    Block* first = line[0].get();
    Block* last = line[n - 1].get();
    if (!first || !last) return false;

    const bool vertical = _direction == MoveDir::V;
    const float cell = BoardView::kBoardCellSize;
    const auto along = [vertical](Engine::Vec3 p) { return vertical ? -p.y : p.x; };
    const auto placeAlong = [&](Block& tile, float at) {
        const Engine::Vec3 p = tile.object().position();
        const Engine::Vec3 to = vertical ? Engine::Vec3{p.x, -at, 0} : Engine::Vec3{at, p.y, 0};
        tile.object().SetPosition(to);
        tile.offset = to - pointer;
    };
    const auto colourOf = [&line](std::size_t index) { return line[index] ? line[index]->colorId() : 0; };

    const float centre = along(view.Centre());
    const float reach = cell * static_cast<float>(view.size() + 1) * 0.5f + cell * 0.5f;
    const float firstAt = along(first->object().position());
    const float lastAt = along(last->object().position());
    // The line's two ends are closer together than the two limits: at most one end is beyond.
    if (firstAt < centre - reach) {
        placeAlong(*first, lastAt + cell);
        first->SetColorId(colourOf(2));
        std::rotate(line.begin(), line.begin() + 1, line.end());
        ++_wraps;
        return true;
    }
    if (lastAt > centre + reach) {
        placeAlong(*last, firstAt - cell);
        last->SetColorId(colourOf(n - 3));
        std::rotate(line.rbegin(), line.rbegin() + 1, line.rend());
        --_wraps;
        return true;
    }
    return false;
}

// An end tile that reaches past the frame also shows entering at the other end, one line length
// away, with the picture its wrap will give it; while the line moves or glides back.
void LineDrag::PlaceGhost(BoardView& view) const {
    const std::size_t n = _line.size();
    Block* first = n >= 3 ? _line[0].get() : nullptr;
    Block* last = n >= 3 ? _line[n - 1].get() : nullptr;
    if ((!_moving && !isAnimating()) || !first || !last) {
        view.HideGhost();
        return;
    }
    constexpr float kSliver = 1e-3f;  // rounding, not a visible overhang
    const bool vertical = _direction == MoveDir::V;
    const float cell = BoardView::kBoardCellSize;
    const float length = cell * static_cast<float>(n);
    const auto along = [vertical](Engine::Vec3 p) { return vertical ? -p.y : p.x; };
    const auto colourOf = [this](std::size_t index) { return _line[index] ? _line[index]->colorId() : 0; };
    const float centre = along(view.Centre());
    const float half = view.FrameSide() / 2;
    const Engine::Vec3 firstAt = first->object().position();
    const Engine::Vec3 lastAt = last->object().position();
    const auto shifted = [vertical](Engine::Vec3 p, float by) {
        return vertical ? Engine::Vec3{p.x, p.y - by, 0} : Engine::Vec3{p.x + by, p.y, 0};
    };
    if (along(firstAt) - cell / 2 < centre - half - kSliver)
        view.ShowGhost(shifted(firstAt, length), colourOf(2));
    else if (along(lastAt) + cell / 2 > centre + half + kSliver)
        view.ShowGhost(shifted(lastAt, -length), colourOf(n - 3));
    else
        view.HideGhost();
}

// The tiles glide into the slots in their new order and take those places on the board; the shift
// is the number of wraps: each one moved the line one cell towards its start (left or up).
LineDrag::Release LineDrag::LetGo(Engine::World& world, BoardView& view, Engine::Vec3 releasePointer) {
    _moving = false;
    const int lineX = static_cast<int>(_initBlock.x);
    const int lineY = static_cast<int>(_initBlock.y);
    const bool vertical = _direction == MoveDir::V;
    for (std::size_t i = 0; i < _line.size(); ++i) {
        if (Block* tile = _line[i].get()) {
            ++*_gliding;
            world.tweens()
                .Move(tile->object(), _slots[i], kGlideSeconds)
                .SetEase(Engine::Ease::OutBack)
                .OnComplete([gliding = _gliding] { --*gliding; });
        }
        const int at = static_cast<int>(i);
        (vertical ? view.tiles()(lineX, at) : view.tiles()(at, lineY)) = _line[i];
    }

    Release release;
    release.counted = Engine::Vec3::Distance(releasePointer, _initMovePos) > kCountedMoveDistance;
    const int size = view.size();
    const int net = size > 0 ? _wraps % size : 0;
    if (net != 0) {
        const ShiftDirection towardsStart = vertical ? ShiftDirection::Up : ShiftDirection::Left;
        const ShiftDirection towardsEnd = vertical ? ShiftDirection::Down : ShiftDirection::Right;
        release.shift =
            LineShift{net > 0 ? towardsStart : towardsEnd, (vertical ? lineX : lineY) - 1, net > 0 ? net : -net};
    }
    _wraps = 0;
    return release;
}

}  // namespace Game
