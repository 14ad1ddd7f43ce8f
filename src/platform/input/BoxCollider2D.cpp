// Box hit area point test in the object's local space.
#include "platform/input/BoxCollider2D.h"

#include <cmath>

#include "platform/objects/Object.h"

namespace Engine {

bool BoxCollider2D::OverlapPoint(Vec2 worldPoint) const {
    const Vec3 scale = object().lossyScale();
    if (scale.x == 0 || scale.y == 0) return false;  // a flattened box covers nothing
    const Vec3 local = object().InverseTransformPoint(worldPoint);
    // A small tolerance keeps points on an edge inside despite rounding in the inverse transform.
    constexpr float kEdge = 1e-4f;
    return std::fabs(local.x - offset.x) <= std::fabs(size.x) / 2 + kEdge &&
           std::fabs(local.y - offset.y) <= std::fabs(size.y) / 2 + kEdge;
}

}  // namespace Engine
