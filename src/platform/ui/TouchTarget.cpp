// Finger-sized controls.
#include "platform/ui/TouchTarget.h"

#include <algorithm>

#include "platform/objects/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace Engine {

void TouchTarget::Fit() {
    const auto* rect = object().GetComponent<RectTransform>();
    const Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (!canvas) return;
    // The side drawn with the ancestors' scale but without this object's own.
    const Rect drawn = rect->screenRect();
    const float own = std::max(object().localScale.x, 1e-3f);
    const float side = std::min(drawn.width, drawn.height) / own;
    if (side <= 0) return;
    const float scale = std::max(1.0f, minSide / side);
    object().localScale.x = object().localScale.y = scale;
}

}  // namespace Engine
