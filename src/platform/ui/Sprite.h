// Picture handle: a picture's name, its size in pixels and how many pixels make one world unit.
#pragma once

#include <memory>
#include <string>

#include "platform/objects/Math.h"

namespace Engine {

// A small shared value: copies point at the same immutable description. A default Sprite is none.
// Textures are loaded by the renderer from the picture's name (AssetCatalog::PicturePath).
class Sprite {
  public:
    // A 128-pixel tile is one world unit.
    static constexpr float kDefaultPixelsPerUnit = 128.0f;

    Sprite() = default;
    static Sprite Create(std::string name, Vec2 pixelSize, float pixelsPerUnit = kDefaultPixelsPerUnit);

    explicit operator bool() const { return _info != nullptr; }
    const std::string& name() const;  // empty for none
    Vec2 pixelSize() const;           // {0, 0} for none
    float pixelsPerUnit() const;
    Vec2 worldSize() const { return pixelSize() * (1.0f / pixelsPerUnit()); }

    // Same picture: equal name, size and pixels per unit.
    bool operator==(const Sprite& other) const;

  private:
    struct Info {
        std::string name;
        Vec2 pixelSize;
        float pixelsPerUnit;
    };
    std::shared_ptr<const Info> _info;
};

}  // namespace Engine
