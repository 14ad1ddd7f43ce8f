// Clips the world sprites of its object and of the object's descendants to a world rectangle.
#pragma once

#include "platform/objects/Component.h"
#include "platform/objects/Math.h"

namespace Engine {

// The rectangle is `size` world units, centred on the object's position; a disabled mask clips
// nothing. The nearest mask above a sprite is the one that counts.
class RectMask : public Cloneable<RectMask> {
  public:
    RectMask() = default;
    explicit RectMask(Vec2 size_) : size(size_) {}

    Vec2 size;

    Rect worldRect() const;
};

}  // namespace Engine
