// World picture component.
#include "platform/ui/SpriteRenderer.h"

#include <cmath>

#include "platform/objects/Object.h"

namespace Engine {

Rect SpriteRenderer::bounds() const {
    const Vec3 scale = object().lossyScale();
    const Vec2 size = sprite.worldSize();
    // Absolute values keep the rectangle's size positive for a mirrored object, whose scale is
    // negative; the position is its centre.
    const float w = std::fabs(size.x * scale.x), h = std::fabs(size.y * scale.y);
    const Vec3 p = object().position();
    return {p.x - w / 2, p.y - h / 2, w, h};
}

}  // namespace Engine
