// Utilities over the engine: clock, camera and screen sizes, pointer, canvases, objects, vectors, pictures.
#include "framework/utilities/Utilities.h"

#include <chrono>
#include <cmath>
#include <numbers>

#include "platform/input/Camera.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/objects/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/world/World.h"

namespace Korvo {
namespace {

// Small helpers that keep no state: they read the world, input or object they are given and answer
// at once, or change that object directly. Lookups that find nothing answer 0 or nullptr instead
// of throwing, so callers have to check. The screen scales are measured against the two sizes
// below, each axis on its own.
constexpr float kReferenceWidth = 1080.0f;
constexpr float kReferenceHeight = 1920.0f;

}  // namespace

std::int64_t Utilities::SystemTimeInMilliseconds() {
    using namespace std::chrono;
    // Wall-clock time, which can jump when the system clock is set, so differences are not
    // reliable durations.
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

float Utilities::WorldHeight(Engine::World& world) {
    const Engine::Camera* camera = Engine::Camera::main(world);
    // orthographicSize is half the visible height: a size of 5 shows 10 world units.
    return camera ? 2 * camera->orthographicSize : 0;
}

float Utilities::WorldWidth(Engine::World& world) {
    const Engine::Camera* camera = Engine::Camera::main(world);
    return camera ? 2 * camera->orthographicSize * camera->aspect() : 0;
}

// A screen 540 pixels wide gives 0.5.
float Utilities::XScale(const Engine::World& world) { return world.screenSize.x / kReferenceWidth; }
float Utilities::YScale(const Engine::World& world) { return world.screenSize.y / kReferenceHeight; }

Engine::Vec2 Utilities::MousePosition(const Engine::Input& input) {
    // Only touches are read, so a held mouse button without a touch still answers (0, 0).
    return input.touchCount() > 0 ? input.GetTouch(0).position : Engine::Vec2{};
}

bool Utilities::MouseDown(const Engine::Input& input) {
    return input.GetMouseButtonDown(0) ||
           (input.touchCount() > 0 && input.GetTouch(0).phase == Engine::TouchPhase::Began);
}

bool Utilities::MouseUp(const Engine::Input& input) {
    return input.GetMouseButtonUp(0) ||
           (input.touchCount() > 0 && input.GetTouch(0).phase == Engine::TouchPhase::Ended);
}

bool Utilities::MouseNone(const Engine::Input& input) { return !input.GetMouseButton(0) && input.touchCount() == 0; }

// The element's own rect transform is asked first. Failing that, the walk to the top overwrites
// found at each canvas it meets, so the outermost one wins over nested ones.
Engine::Canvas* Utilities::GetCanvas(const Engine::Object& element) {
    if (const auto* rect = element.GetComponent<Engine::RectTransform>())
        if (Engine::Canvas* canvas = rect->canvas()) return canvas;
    Engine::Canvas* found = nullptr;
    for (const Engine::Object* o = &element; o; o = o->parent())
        if (auto* canvas = o->GetComponent<Engine::Canvas>()) found = canvas;
    return found;
}

Engine::Camera* Utilities::GetCanvasCamera(const Engine::Object& /*child*/) { return nullptr; }

void Utilities::CallExternalAndroid(std::string_view methodname, const std::vector<std::any>& args) {
    // Only the number of arguments is logged, not their values.
    Engine::Log::Warning("Utilities.CallExternalAndroid(" + std::string(methodname) + ", " +
                         std::to_string(args.size()) + " arguments): there is no Android activity here");
}

void Utilities::SetLayer(Engine::Object& object, int layer, bool applyToChildren) {
    if (auto* sprite = object.GetComponent<Engine::SpriteRenderer>()) sprite->sortingOrder = layer;
    if (auto* canvas = object.GetComponent<Engine::Canvas>()) canvas->sortingOrder = layer;
    if (!applyToChildren) return;
    // The recursion gives every descendant the same order, so differences between nested elements
    // are lost.
    for (Engine::Object* child : object.children()) SetLayer(*child, layer, true);
}

void Utilities::DestroyAllChildren(Engine::Object& parent) {
    // The list is copied because looping over the live one would break as it shrinks.
    std::vector<Engine::Object*> children = parent.children();  // destroying edits the list
    for (Engine::Object* child : children) parent.world().Destroy(*child);
}

// Standard rotation matrix: (1, 0) turned by 90 degrees becomes (0, 1), up to float rounding.
Engine::Vec2 Utilities::Rotate(Engine::Vec2 v, float degrees) {
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// A negative size throws std::invalid_argument from the constructor.
Texture2D Utilities::CreateTexture(int width, int height, Engine::Color color) { return {width, height, color}; }

// Only computes the position; the caller has to assign it to move the element.
Engine::Vec2 Utilities::SwitchToRectTransform(const Engine::RectTransform& from, const Engine::RectTransform& to) {
    const Engine::Vec2 offset = from.canvasRect().center() - to.canvasRect().center();  // canvas pixels
    Engine::Vec3 scale{1, 1, 1};
    // The offset is in canvas pixels while the anchored position is in the parent's units, so an
    // offset of 100 under a parent scaled by 2 becomes 50.
    if (const Engine::Object* parent = to.object().parent()) scale = parent->lossyScale();
    // A scale of 0 leaves the offset undivided, which keeps infinities out of the position.
    const auto unscale = [](float v, float s) { return s != 0 ? v / s : v; };
    return to.anchoredPosition + Engine::Vec2{unscale(offset.x, scale.x), unscale(offset.y, scale.y)};
}

void Utilities::SetAlpha(Engine::Graphic& graphic, float alpha) { graphic.SetAlpha(alpha); }

}  // namespace Korvo
