// The mask's world rectangle.
#include "platform/ui/RectMask.h"

#include "platform/objects/Object.h"

namespace Engine {

Rect RectMask::worldRect() const {
    const Vec3 centre = object().position();
    return {centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y};
}

}  // namespace Engine
