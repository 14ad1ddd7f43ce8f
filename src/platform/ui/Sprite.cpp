// Picture handle.
#include "platform/ui/Sprite.h"

namespace Engine {

Sprite Sprite::Create(std::string name, Vec2 pixelSize, float pixelsPerUnit) {
    Sprite s;
    // worldSize() divides by pixelsPerUnit, so zero or a negative value is replaced by the
    // default.
    s._info = std::make_shared<const Info>(
        Info{std::move(name), pixelSize, pixelsPerUnit > 0 ? pixelsPerUnit : kDefaultPixelsPerUnit});
    return s;
}

const std::string& Sprite::name() const {
    // Static, so the reference returned for an empty sprite stays valid.
    static const std::string kNone;
    return _info ? _info->name : kNone;
}

Vec2 Sprite::pixelSize() const { return _info ? _info->pixelSize : Vec2{}; }

float Sprite::pixelsPerUnit() const { return _info ? _info->pixelsPerUnit : kDefaultPixelsPerUnit; }

bool Sprite::operator==(const Sprite& other) const {
    // Covers copies of one sprite and two empty ones; past the next line both descriptions exist
    // and can be compared by value.
    if (_info == other._info) return true;
    if (!_info || !other._info) return false;
    return _info->name == other._info->name && _info->pixelSize == other._info->pixelSize &&
           _info->pixelsPerUnit == other._info->pixelsPerUnit;
}

}  // namespace Engine
