// Box hit area on a world object, for point queries (Physics2D::OverlapPoint).
#pragma once

#include "platform/objects/Component.h"
#include "platform/objects/Math.h"

namespace Engine {

// A box of `size` world units centred at `offset`, both in the object's local space, so the
// object's position, scale, rotation and parents apply. One 128-px tile sprite is 1x1.
class BoxCollider2D : public Cloneable<BoxCollider2D> {
  public:
    BoxCollider2D() = default;
    explicit BoxCollider2D(Vec2 size_, Vec2 offset_ = {}) : size(size_), offset(offset_) {}

    Vec2 size{1, 1};
    Vec2 offset{};

    // Whether the world point lies inside the box (edges included). Ignores enabled and active.
    bool OverlapPoint(Vec2 worldPoint) const;
};

}  // namespace Engine
