// Fits the logical canvas into a window or output area, keeping its aspect, and maps points both ways.
#pragma once

#include <algorithm>

#include "platform/objects/Math.h"

namespace Engine::Sdl {

// A rectangle of the area (window points or output pixels): origin top-left, y down.
struct AreaRect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const AreaRect&) const = default;
};

// The canvas is scaled uniformly to the largest size that fits, centred, with bars on the two
// remaining sides. Logical points have their origin bottom-left, y up; area points top-left, y down.
// The same fit serves the drawing (output pixels) and the input (window points, which differ on
// high-DPI screens), so what is drawn under the pointer is what the pointer hits.
struct Letterbox {
    Vec2 logicalSize{1080, 1920};
    float scale = 1;  // area units per logical pixel
    Vec2 offset;      // top-left corner of the canvas in the area

    static constexpr Letterbox Fit(Vec2 logical, Vec2 area) {
        Letterbox box;
        box.logicalSize = logical;
        if (logical.x <= 0 || logical.y <= 0 || area.x <= 0 || area.y <= 0) return box;
        box.scale = std::min(area.x / logical.x, area.y / logical.y);
        box.offset = {(area.x - logical.x * box.scale) / 2, (area.y - logical.y * box.scale) / 2};
        return box;
    }

    // Points on the bars fall outside 0..logicalSize; they are not clamped.
    constexpr Vec2 ToLogical(Vec2 area) const {
        const float x = (area.x - offset.x) / scale;
        const float yDown = (area.y - offset.y) / scale;
        return {x, logicalSize.y - yDown};
    }

    constexpr Vec2 ToArea(Vec2 logical) const {
        return {offset.x + logical.x * scale, offset.y + (logicalSize.y - logical.y) * scale};
    }

    // A logical rectangle (lower-left corner, y up) in area coordinates.
    constexpr AreaRect ToArea(const Rect& logical) const {
        const Vec2 topLeft = ToArea(Vec2{logical.x, logical.y + logical.height});
        return {topLeft.x, topLeft.y, logical.width * scale, logical.height * scale};
    }

    constexpr AreaRect canvas() const { return {offset.x, offset.y, logicalSize.x * scale, logicalSize.y * scale}; }
};

}  // namespace Engine::Sdl
