// Play screen layout: a column on a portrait canvas, board beside a column on a wide one.
#include "game/play/PlayLayout.h"

#include <algorithm>

namespace Game {
namespace {

using Engine::Rect;
using Engine::Vec2;

constexpr float kMargin = 40;
constexpr float kTopButton = 150;
constexpr float kTopButtonGap = 20;
constexpr float kControlButton = 180;
constexpr float kControlSpacing = 230;  // centre to centre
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
// Side by side: the column needs room for the three controls; it grows to this at most.
constexpr float kColumnMin = 3 * kControlSpacing + kControlButton + 2 * kCounterGap;
constexpr float kColumnMax = 1000;
constexpr float kSideTargetShare = 0.6f;  // the target's cells at most this share of a board cell
constexpr float kColumnGap = 30;

Rect Square(Vec2 centre, float side) { return {centre.x - side / 2, centre.y - side / 2, side, side}; }

// Pause at the left, the sound switch at the right and the "?" beside it, along `top`.
void PlaceTopRow(PlayLayout& l, float left, float right, float top) {
    const float y = top - kTopButton;
    l.pause = {left, y, kTopButton, kTopButton};
    l.sound = {right - kTopButton, y, kTopButton, kTopButton};
    l.tutorial = {right - 2 * kTopButton - kTopButtonGap, y, kTopButton, kTopButton};
}

// Undo, redo, replay and hint side by side, their feet at `bottom`.
void PlaceControls(PlayLayout& l, float centreX, float bottom) {
    const auto at = [&](float offset) {
        return Rect{centreX + offset - kControlButton / 2, bottom, kControlButton, kControlButton};
    };
    l.undo = at(-1.5f * kControlSpacing);
    l.redo = at(-0.5f * kControlSpacing);
    l.replay = at(0.5f * kControlSpacing);
    l.hint = at(1.5f * kControlSpacing);
}

void Portrait(PlayLayout& l, float boardCell) {
    const Rect& f = l.free;
    const float controlsTop = f.y + kMargin + kControlButton;
    const float topRowBottom = f.y + f.height - kMargin - kTopButton;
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
    PlaceTopRow(l, f.x + kMargin, f.x + f.width - kMargin, f.y + f.height - kMargin);
    PlaceControls(l, centreX, f.y + kMargin);
}

void SideBySide(PlayLayout& l, const PlayLayoutInput& in, float boardCell) {
    const Rect& f = l.free;
    l.sideBySide = true;
    l.boardCell = boardCell;
    const float frame = kFrameCells * boardCell;
    const float column = std::clamp(f.width - 3 * kMargin - frame, kColumnMin, kColumnMax);
    const float group = frame + kMargin + column;
    const float left = f.x + std::max(kMargin, (f.width - group) / 2);
    const Vec2 boardCentre{left + frame / 2, f.y + f.height / 2};
    l.board = Square(boardCentre, kRingCells * boardCell);

    const float x0 = left + frame + kMargin, x1 = x0 + column;
    const float top = f.y + f.height - kMargin;
    PlaceTopRow(l, x0, x1, top);
    const float counterWidth = std::min(kCounterWidth, column / 2 - kCounterGap);
    const float counterY = top - kTopButton - kColumnGap - kCounterHeight;
    l.stageCounter = {x0, counterY, counterWidth, kCounterHeight};
    l.moveCounter = {x1 - counterWidth, counterY, counterWidth, kCounterHeight};
    PlaceControls(l, (x0 + x1) / 2, f.y + kMargin);

    const float spanBottom = f.y + kMargin + kControlButton + kColumnGap;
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

    // Portrait: the reference look where it fits, the board smaller where the height is short.
    l.targetCell = std::max(PlayLayout::kReferenceTargetCell, in.minTargetCell);
    const float middle = f.height - 2 * kMargin - kTopButton - kControlButton;
    const float portraitCell = std::min({PlayLayout::kReferenceBoardCell, f.width / BoardGeometry::kViewWidth,
                                         (middle - l.targetCell * PlayLayout::kBackdropCells) /
                                             (kGapUnderBoard + kRingCells + kGapBetween + kGapOverTarget)});
    // Side by side: the board's frame fills the height beside a column of at least kColumnMin.
    const float sideCell =
        std::min((f.height - 2 * kMargin) / kFrameCells, (f.width - 3 * kMargin - kColumnMin) / kFrameCells);
    if (sideCell > portraitCell)
        SideBySide(l, in, sideCell);
    else
        Portrait(l, std::max(portraitCell, 1.0f));
    return l;
}

bool Overlap(const Engine::Rect& a, const Engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace Game
