// Draws a picture in the world at its object's position, scale and rotation, seen through the main camera.
#pragma once

#include "platform/objects/Component.h"
#include "platform/objects/Math.h"
#include "platform/ui/Sprite.h"

namespace Engine {

// The picture is centred on the object; its world size is the sprite's worldSize() times the
// object's lossy scale. Higher sortingOrder draws on top; equal orders draw in object creation order.
// A renderer with no sprite, a disabled renderer, an inactive object or alpha 0 draws nothing.
class SpriteRenderer : public Cloneable<SpriteRenderer> {
  public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(Sprite sprite_) : sprite(std::move(sprite_)) {}

    Sprite sprite;
    Color color = Color::White();  // multiplies the picture
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;

    // For fades (Tweens::Fade).
    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    // Axis-aligned world rectangle the picture covers (ignores rotation).
    Rect bounds() const;
};

}  // namespace Engine
