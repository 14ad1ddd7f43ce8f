// Graphic colour with the button tint.
#include "platform/ui/Graphic.h"

namespace Engine {

Color Graphic::drawColor() const {
    return {color.r * _tint.r, color.g * _tint.g, color.b * _tint.b, color.a * _tint.a};
}

}  // namespace Engine
