// Canvas scaling from the reference resolution to the logical screen.
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/objects/Object.h"
#include "platform/world/World.h"

namespace Engine {

// The size and both conversions go through this factor, which is computed from the World's current
// screen size on each call, so nothing is cached. A zero or negative dimension gives 1, which
// keeps the divisions and logarithms valid.
float Canvas::scaleFactor() const {
    const Vec2 screen = world().screenSize;
    if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    if (screenMatchMode == ScreenMatchMode::Expand)
        return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
    const float byWidth = std::log2(screen.x / referenceResolution.x);
    const float byHeight = std::log2(screen.y / referenceResolution.y);
    const float match = Clamp01(matchWidthOrHeight);
    // For a 2160x1920 screen and a 1080x1920 reference the logarithms are 1 and 0; a match of 0.5
    // gives 2^0.5, about 1.41, where Expand gives 1.
    return std::exp2(byWidth + (byHeight - byWidth) * match);
}

Vec2 Canvas::size() const { return world().screenSize * (1.0f / scaleFactor()); }

bool Canvas::isRootCanvas() const {
    for (const Object* o = object().parent(); o; o = o->parent())
        if (const Canvas* c = o->GetComponent<Canvas>(); c && c->enabled()) return false;
    return true;
}

Vec2 Canvas::ScreenToCanvas(Vec2 screen) const { return screen * (1.0f / scaleFactor()); }

Vec2 Canvas::CanvasToScreen(Vec2 canvasPoint) const { return canvasPoint * scaleFactor(); }

}  // namespace Engine
