// Orthographic camera: maps logical screen pixels to world points and back.
#pragma once

#include "platform/objects/Component.h"
#include "platform/objects/Math.h"

namespace Engine {

class ObjectHost;

// The camera looks at its object's world position (rotation is ignored). The view is
// 2 * orthographicSize world units tall and screen aspect times that wide, so one world unit is
// screenSize.y / (2 * orthographicSize) logical pixels. Screen points: World::screenSize pixels,
// origin bottom-left, y up (the same as Input).
class Camera : public Component {
  public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    float orthographicSize = 5;  // half the view height, world units
    Color backgroundColor = Color::Black();

    // The first enabled camera on an active object tagged "MainCamera", in creation order; nullptr if none.
    static Camera* main(const ObjectHost& world);

    // z of the result is the camera's z + screen.z, as engines do; game code usually sets it to 0.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // z of the result is the world point's distance in front of the camera (world.z - camera z).
    Vec3 WorldToScreenPoint(Vec3 worldPoint) const;

    float aspect() const;              // width / height of the screen
    float pixelsPerWorldUnit() const;  // logical pixels per world unit
    Rect viewRect() const;             // the visible world rectangle
};

}  // namespace Engine
