// UI picture: a sprite stretched over its RectTransform's rect (a plain colour box without a sprite).
#pragma once

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace Engine {

class Image : public Cloneable<Image, Graphic> {
  public:
    Image() = default;
    explicit Image(Sprite sprite_) : sprite(std::move(sprite_)) {}

    Sprite sprite;
    // Keep the picture's aspect: drawn as large as fits inside the rect, centred.
    bool preserveAspect = false;

    // Gives the RectTransform the sprite's pixel size (anchors collapse to anchorMin, as engines do).
    void SetNativeSize();
};

// Asks the world to have the pictures of the Images under `root` (itself too, inactive ones included)
// decoded ahead: a popup about to open.
void PreparePicturesUnder(const Object& root);

}  // namespace Engine
