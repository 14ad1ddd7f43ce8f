// RectTransform layout queries, resolved from the root canvas down.
#include "platform/ui/RectTransform.h"

#include "platform/ui/Canvas.h"
#include "platform/objects/Object.h"
#include "platform/ui/UIWalk.h"

namespace Engine {
namespace {

// The frame of `object`, or false when no enabled root canvas is above it.
bool ResolveFrame(const Object& object, ui::Frame& out) {
    if (const Canvas* c = object.GetComponent<Canvas>(); c && c->enabled() && c->isRootCanvas()) {
        out = ui::CanvasFrame(*c);
        return true;
    }
    if (!object.parent()) return false;
    ui::Frame parent;
    if (!ResolveFrame(*object.parent(), parent)) return false;
    out = ui::ChildFrame(parent, object);
    return true;
}

}  // namespace

void RectTransform::StretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {};
    sizeDelta = {};
}

void RectTransform::Place(Vec2 anchor, Vec2 position, Vec2 size) {
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

Rect RectTransform::canvasRect() const {
    ui::Frame f;
    return ResolveFrame(object(), f) ? ui::FrameRect(f) : Rect{};
}

Vec2 RectTransform::size() const {
    ui::Frame f;
    return ResolveFrame(object(), f) ? f.size : Vec2{};
}

Rect RectTransform::screenRect() const {
    const Canvas* c = canvas();
    if (!c) return {};
    const Rect r = canvasRect();
    const float s = c->scaleFactor();
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    for (const Object* o = &object(); o; o = o->parent())
        if (Canvas* c = o->GetComponent<Canvas>(); c && c->enabled()) found = c;
    return found;
}

}  // namespace Engine
