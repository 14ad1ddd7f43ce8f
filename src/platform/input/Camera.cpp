// Orthographic projection between logical screen pixels and world units.
#include "platform/input/Camera.h"

#include "platform/objects/Object.h"
#include "platform/objects/ObjectHost.h"
#include "platform/objects/ObjectState.h"

namespace Engine {

// Picks the active camera and converts between screen pixels and world units around its object's
// position. Both point conversions measure from the screen centre and share one pixels-per-unit
// scale, so they undo each other. Screen size is read from the host at each call, so a resize
// takes effect without any update here.
Camera* Camera::main(const ObjectHost& world) {
    for (const auto& o : world.objects()) {
        if (o->tag != kMainCameraTag || !IsLiveInHierarchy(*o)) continue;
        for (const auto& c : o->components())
            if (auto* cam = dynamic_cast<Camera*>(c.get()); cam && cam->enabled() && cam->IsAlive()) return cam;
    }
    return nullptr;
}

float Camera::aspect() const {
    // A screen without height counts as square, which avoids dividing by zero.
    const Vec2 screen = object().host().screenSize;
    return screen.y > 0 ? screen.x / screen.y : 1.0f;
}

float Camera::pixelsPerWorldUnit() const {
    // With a size of 5, a screen 1000 pixels high gives 100 pixels per unit. A size of zero or
    // less falls back to 1.
    return orthographicSize > 0 ? object().host().screenSize.y / (2 * orthographicSize) : 1.0f;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Vec2 half = object().host().screenSize * 0.5f;
    const float ppu = pixelsPerWorldUnit();
    const Vec3 eye = object().position();
    return {eye.x + (screen.x - half.x) / ppu, eye.y + (screen.y - half.y) / ppu, eye.z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 worldPoint) const {
    const Vec2 half = object().host().screenSize * 0.5f;
    const float ppu = pixelsPerWorldUnit();
    const Vec3 eye = object().position();
    return {half.x + (worldPoint.x - eye.x) * ppu, half.y + (worldPoint.y - eye.y) * ppu, worldPoint.z - eye.z};
}

Rect Camera::viewRect() const {
    const Vec3 eye = object().position();
    const float h = 2 * orthographicSize, w = h * aspect();
    return {eye.x - w / 2, eye.y - h / 2, w, h};
}

}  // namespace Engine
