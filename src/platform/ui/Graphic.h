// Base of drawable UI elements (Image, Text): colour, touch target flag, and a tint set by buttons.
#pragma once

#include "platform/objects/Component.h"
#include "platform/objects/Math.h"

namespace Engine {

class Graphic : public Component {
  public:
    Color color = Color::White();
    // Whether touches stop at this element (EventSystem). Alpha does not matter, as in other engines.
    bool raycastTarget = true;

    // For fades (Tweens::Fade): the colour's alpha.
    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    // Multiplies the colour when drawn; Button writes it for its normal/pressed/disabled look, so game
    // code can keep setting `color` freely.
    Color tint() const { return _tint; }
    void SetTint(Color tint) { _tint = tint; }

    // colour * tint; the render system multiplies in the alpha of enclosing canvas groups.
    Color drawColor() const;

  private:
    Color _tint = Color::White();
};

}  // namespace Engine
