// Where a frame differs from the last one drawn: a few rectangles in logical pixels, and item bounds.
#pragma once

#include <array>
#include <span>

#include "platform/objects/Math.h"
#include "platform/ui/DrawItem.h"

namespace Engine {

// The screen area an item can touch, in logical pixels: its rect, turned about its pivot when it is
// rotated; a text's glyphs may run past its rect (a long line, a font larger than the rect, several
// lines), so text counts the whole screen width and, in height, its rect together with its block of lines
// as the drivers place it; a clipped item no more than its clip. Widened by a pixel for the rounding of
// drivers.
Rect DrawBounds(const DrawItem& item, Vec2 screen);

bool Overlaps(const Rect& a, const Rect& b);

// Up to kMaxRects rectangles; a rectangle that overlaps one already there, or that does not fit,
// merges into the one it grows least.
class Damage {
  public:
    static constexpr std::size_t kMaxRects = 4;

    void Clear() { _count = 0; }
    void Add(const Rect& r);
    float Area() const;
    std::span<const Rect> rects() const { return {_rects.data(), _count}; }

  private:
    std::array<Rect, kMaxRects> _rects{};
    std::size_t _count = 0;
};

}  // namespace Engine
