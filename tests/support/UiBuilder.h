// Small builders for UI trees in tests: a canvas, boxes placed in canvas pixels, buttons that count clicks.
#pragma once

#include "platform/objects/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/world/World.h"

namespace TestSupport {

inline Engine::Object& MakeCanvas(Engine::World& world, const char* name, int sortingOrder = 0) {
    Engine::Object& o = world.CreateObject(name);
    o.AddComponent<Engine::Canvas>().sortingOrder = sortingOrder;
    return o;
}

// A box with its lower-left corner at `corner` (canvas pixels, parent anchored bottom-left).
inline Engine::Object& MakeBox(Engine::Object& parent, const char* name, Engine::Rect r) {
    Engine::Object& o = parent.world().CreateObject(name, &parent);
    o.AddComponent<Engine::RectTransform>().Place({0, 0}, {r.x, r.y}, {r.width, r.height});
    return o;
}

inline Engine::Image& MakeImage(Engine::Object& parent, const char* name, Engine::Rect r) {
    return MakeBox(parent, name, r).AddComponent<Engine::Image>();
}

inline Engine::Button& MakeButton(Engine::Object& parent, const char* name, Engine::Rect r, int& clicks) {
    Engine::Object& o = MakeBox(parent, name, r);
    o.AddComponent<Engine::Image>();
    Engine::Button& b = o.AddComponent<Engine::Button>();
    b.onClick.AddListener([&clicks] { ++clicks; });
    return b;
}

}  // namespace TestSupport
