// Full-screen fade: a colour Image stretched over its canvas; tween its alpha (Tweens::Fade).
#pragma once

#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"
#include "platform/objects/Math.h"

namespace Engine {

class Image;
class Object;

// At alpha 0 the image is switched off so it neither draws nor swallows touches; above 0 it
// covers the screen and blocks touches to what lies below.
class Fade : public Component {
  public:
    // Builds "Fade" under `canvasObject`: RectTransform stretched, Image of `color` at alpha 0, Fade.
    // Add it last so it lies over the other UI of that canvas.
    static Fade& Create(Object& canvasObject, Color color = Color::Black());

    float alpha() const;
    void SetAlpha(float a);

    Image* image() const;

    void Awake() override;

  private:
    mutable Ref<Image> _image;
};

}  // namespace Engine
