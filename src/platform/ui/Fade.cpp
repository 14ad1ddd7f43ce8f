// Full-screen fade image.
#include "platform/ui/Fade.h"

#include "platform/objects/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/world/World.h"

namespace Engine {

// Builds a stretched image that starts fully transparent and ties its enabled flag to its alpha,
// so each SetAlpha call, including the one from Awake, also decides whether the image is on.
Fade& Fade::Create(Object& canvasObject, Color color) {
    Fade* fade = nullptr;
    World& world = canvasObject.world();
    world.Build([&] {
        Object& o = world.CreateObject("Fade", &canvasObject);
        o.AddComponent<RectTransform>().StretchToParent();
        o.AddComponent<Image>().color = color.WithAlpha(0);
        fade = &o.AddComponent<Fade>();
    });
    return *fade;
}

void Fade::Awake() { SetAlpha(alpha()); }

Image* Fade::image() const {
    if (!_image) _image = object().GetComponent<Image>();  // also before Awake, on an inactive object
    return _image.get();
}

float Fade::alpha() const {
    const Image* target = image();
    // Without an Image the alpha reads as 0, and SetAlpha does nothing.
    return target ? target->alpha() : 0.0f;
}

void Fade::SetAlpha(float a) {
    Image* image = this->image();
    if (!image) return;
    image->SetAlpha(a);
    // An alpha of 0.01 keeps the image enabled; 0 or a negative value turns it off.
    image->SetEnabled(a > 0);
}

}  // namespace Engine
