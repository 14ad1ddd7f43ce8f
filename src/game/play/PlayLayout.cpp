// Play screen layout: a column on a portrait canvas, board beside a column on a wide one.
#include "game/play/PlayLayout.h"

#include <algorithm>

namespace Game {
namespace {

using Engine::Rect;
using Engine::Vec2;

constexpr float kMargin = 40;
constexpr float kTopButtonGap = 20;
constexpr float kControlGap = 50;  // between two controls: four fit side by side
constexpr float kCounterWidth = 300;
constexpr float kCounterHeight = 194;      // a 64-pixel caption over a 130-pixel number
constexpr float kCounterBelowCentre = 50;  // the number's foot under the target's centre line
constexpr float kCounterSideMargin = 45;
constexpr float kCounterGap = 20;  // between a counter and the target's backdrop
// Portrait gaps in board cells: under the ring, between ring and target, over the target.
constexpr float kGapUnderBoard = 0.35f;
constexpr float kGapBetween = 0.5f;
constexpr float kGapOverTarget = 0.275f;
constexpr float kRingCells = BoardGeometry::kRingCells;    // the board and its border ring
constexpr float kFrameCells = BoardGeometry::kFrameCells;  // the frame picture around them
constexpr float kFrameWidth = kFrameCells + 0.1f;          // the frame and a sliver either side, in cells
// Side by side: the column grows to this at most, and needs room for the four controls (ColumnMin).
constexpr float kColumnMax = 1000;
constexpr float kSideTargetShare = 0.6f;  // the target's cells at most this share of a board cell
constexpr float kColumnGap = 30;

Rect Square(Vec2 centre, float side) { return {centre.x - side / 2, centre.y - side / 2, side, side}; }

// The round buttons' sides: the reference look, or larger where a finger would miss them.
struct Buttons {
    float top, control, spacing;  // spacing: control centre to centre
    explicit Buttons(float minimum)
        : top(std::max(150.0f, minimum)), control(std::max(180.0f, minimum)), spacing(control + kControlGap) {}
};
float ColumnMin(const Buttons& b) { return 3 * b.spacing + b.control + 2 * kCounterGap; }

// Pause at the left, the sound switch at the right and the "?" beside it, along `top`.
void PlaceTopRow(PlayLayout& l, const Buttons& b, float left, float right, float top) {
    const float side = b.top;
    const float y = top - side;
    l.pause = {left, y, side, side};
    l.sound = {right - side, y, side, side};
    l.tutorial = {right - 2 * side - kTopButtonGap, y, side, side};
}

// Undo, redo, replay and hint side by side, their feet at `bottom`.
void PlaceControls(PlayLayout& l, const Buttons& b, float centreX, float bottom) {
    const auto at = [&](float offset) { return Rect{centreX + offset - b.control / 2, bottom, b.control, b.control}; };
    l.undo = at(-1.5f * b.spacing);
    l.redo = at(-0.5f * b.spacing);
    l.replay = at(0.5f * b.spacing);
    l.hint = at(1.5f * b.spacing);
}

void Portrait(PlayLayout& l, const Buttons& b, float boardCell) {
    const Rect& f = l.free;
    const float controlsTop = f.y + kMargin + b.control;
    const float topRowBottom = f.y + f.height - kMargin - b.top;
    const float backdrop = l.targetCell * PlayLayout::kBackdropCells;
    l.boardCell = boardCell;
    const float stack = (kGapUnderBoard + kRingCells + kGapBetween + kGapOverTarget) * boardCell + backdrop;
    const float base = controlsTop + std::max(0.0f, topRowBottom - controlsTop - stack) / 2;
    const float centreX = f.x + f.width / 2;
    const float ringBottom = base + kGapUnderBoard * boardCell;
    l.board = {centreX - kRingCells * boardCell / 2, ringBottom, kRingCells * boardCell, kRingCells * boardCell};
    const Vec2 target{centreX, ringBottom + (kRingCells + kGapBetween) * boardCell + backdrop / 2};
    l.target = Square(target, backdrop);
    const float counterWidth = std::min(kCounterWidth, f.width / 2 - backdrop / 2 - kCounterSideMargin - kCounterGap);
    const float counterY = target.y - kCounterBelowCentre;
    l.stageCounter = {f.x + kCounterSideMargin, counterY, counterWidth, kCounterHeight};
    l.moveCounter = {f.x + f.width - kCounterSideMargin - counterWidth, counterY, counterWidth, kCounterHeight};
    PlaceTopRow(l, b, f.x + kMargin, f.x + f.width - kMargin, f.y + f.height - kMargin);
    PlaceControls(l, b, centreX, f.y + kMargin);
}

void SideBySide(PlayLayout& l, const PlayLayoutInput& in, const Buttons& b, float boardCell) {
    const Rect& f = l.free;
    l.sideBySide = true;
    l.boardCell = boardCell;
    const float frame = kFrameCells * boardCell;
    const float column = std::clamp(f.width - 3 * kMargin - frame, ColumnMin(b), std::max(kColumnMax, ColumnMin(b)));
    const float group = frame + kMargin + column;
    const float left = f.x + std::max(kMargin, (f.width - group) / 2);
    const Vec2 boardCentre{left + frame / 2, f.y + f.height / 2};
    l.board = Square(boardCentre, kRingCells * boardCell);

    const float x0 = left + frame + kMargin, x1 = x0 + column;
    const float top = f.y + f.height - kMargin;
    PlaceTopRow(l, b, x0, x1, top);
    const float counterWidth = std::min(kCounterWidth, column / 2 - kCounterGap);
    const float counterY = top - b.top - kColumnGap - kCounterHeight;
    l.stageCounter = {x0, counterY, counterWidth, kCounterHeight};
    l.moveCounter = {x1 - counterWidth, counterY, counterWidth, kCounterHeight};
    PlaceControls(l, b, (x0 + x1) / 2, f.y + kMargin);

    const float spanBottom = f.y + kMargin + b.control + kColumnGap;
    const float spanTop = counterY - kColumnGap;
    const float room = std::min(spanTop - spanBottom, column) / PlayLayout::kBackdropCells;
    l.targetCell = std::max(in.minTargetCell, std::min(room, kSideTargetShare * boardCell));
    l.target = Square({(x0 + x1) / 2, (spanBottom + spanTop) / 2}, l.targetCell * PlayLayout::kBackdropCells);
}

}  // namespace

std::array<PlayLayout::Part, 11> PlayLayout::Parts() const {
    return {{{"board", board},
             {"target", target},
             {"stage counter", stageCounter},
             {"move counter", moveCounter},
             {"pause", pause},
             {"tutorial", tutorial},
             {"sound", sound},
             {"undo", undo},
             {"redo", redo},
             {"replay", replay},
             {"hint", hint}}};
}

PlayLayout ComputePlayLayout(const PlayLayoutInput& in) {
    PlayLayout l;
    l.free = {0, in.bannerBottom, in.canvas.x, std::max(0.0f, in.canvas.y - in.bannerBottom - in.bannerTop)};
    const Rect& f = l.free;

    const Buttons b(in.minButton);
    // Portrait: the reference look where it fits, the board smaller where the height is short; its frame
    // always whole across the width.
    l.targetCell = std::max(PlayLayout::kReferenceTargetCell, in.minTargetCell);
    const float middle = f.height - 2 * kMargin - b.top - b.control;
    const float portraitCell = std::min({PlayLayout::kReferenceBoardCell, f.width / kFrameWidth,
                                         (middle - l.targetCell * PlayLayout::kBackdropCells) /
                                             (kGapUnderBoard + kRingCells + kGapBetween + kGapOverTarget)});
    // Side by side: the board's frame fills the height beside a column of at least ColumnMin.
    const float sideCell =
        std::min((f.height - 2 * kMargin) / kFrameCells, (f.width - 3 * kMargin - ColumnMin(b)) / kFrameCells);
    if (sideCell > portraitCell)
        SideBySide(l, in, b, sideCell);
    else
        Portrait(l, b, std::max(portraitCell, 1.0f));
    return l;
}

bool Overlap(const Engine::Rect& a, const Engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace Game
