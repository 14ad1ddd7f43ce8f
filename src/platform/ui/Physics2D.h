// 2D point queries over the world's box hit areas; the topmost is the one drawn on top, so it sits with rendering.
#pragma once

#include "platform/objects/Math.h"

namespace Engine {

class BoxCollider2D;
class World;

class Physics2D {
  public:
    // The topmost enabled collider on an active object that contains the point, or nullptr.
    // Topmost: the highest sortingOrder of a SpriteRenderer on the collider's object (0 without one),
    // then the object created last. Allocation-free.
    static BoxCollider2D* OverlapPoint(World& world, Vec2 worldPoint);
};

}  // namespace Engine
