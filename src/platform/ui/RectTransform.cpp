// RectTransform layout: frames resolved from the root canvas down, and the queries over them.
#include "platform/ui/RectTransform.h"

#include "platform/objects/Object.h"
#include "platform/ui/Canvas.h"

namespace Engine {
namespace {

// The frame of `object`, or false when no enabled root canvas is above it.
bool ResolveFrame(const Object& object, ui::Frame& out) {
    // A root canvas ends the climb; frames are then built on the way back down, each from its
    // parent's. Nothing is cached, so each query walks the ancestors again.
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
    // The anchor doubles as the pivot: {1, 1} with position {-10, -10} puts the top-right corner
    // 10 units inside the parent's.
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
    // Overwriting `found` on the way up leaves the outermost enabled canvas, not the nearest.
    for (const Object* o = &object(); o; o = o->parent())
        if (Canvas* c = o->GetComponent<Canvas>(); c && c->enabled()) found = c;
    return found;
}

namespace ui {

Frame CanvasFrame(const Canvas& canvas) {
    Frame f;
    f.size = canvas.size();
    f.pivot = f.size * 0.5f;
    return f;
}

Frame ChildFrame(const Frame& parent, const Object& object) {
    const RectTransform* rt = object.GetComponent<RectTransform>();
    // Without a RectTransform the object's own position and scale are ignored and its children lay
    // out against the parent's frame.
    if (!rt) return parent;
    const Vec2 w = parent.size;
    const Vec2 amin{rt->anchorMin.x * w.x, rt->anchorMin.y * w.y};
    const Vec2 amax{rt->anchorMax.x * w.x, rt->anchorMax.y * w.y};
    const Vec2 box = amax - amin;
    // Stretched over a parent 200 wide with sizeDelta -20 and pivot 0.5, the size is 180, the
    // pivot point 100 and the corner 10.
    const Vec2 size = box + rt->sizeDelta;
    const Vec2 p{amin.x + box.x * rt->pivot.x + rt->anchoredPosition.x + object.localPosition.x,
                 amin.y + box.y * rt->pivot.y + rt->anchoredPosition.y + object.localPosition.y};
    const Vec2 s{object.localScale.x, object.localScale.y};
    // Scaling is about the pivot: at scale 2 that corner moves to -80 while the pivot point stays
    // at 100.
    const Vec2 corner{p.x - rt->pivot.x * size.x * s.x, p.y - rt->pivot.y * size.y * s.y};
    Frame f;
    f.origin = {parent.origin.x + corner.x * parent.scale.x, parent.origin.y + corner.y * parent.scale.y};
    f.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
    // The size stays unscaled, so children resolve their anchors in local units; FrameRect applies
    // the accumulated scale.
    f.size = size;
    f.pivot = {parent.origin.x + p.x * parent.scale.x, parent.origin.y + p.y * parent.scale.y};
    return f;
}

Rect FrameRect(const Frame& frame) {
    float w = frame.size.x * frame.scale.x, h = frame.size.y * frame.scale.y;
    float x = frame.origin.x, y = frame.origin.y;
    // A negative scale mirrors the frame: x 100 with width -40 becomes x 60 with width 40.
    if (w < 0) {
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    return {x, y, w, h};
}

}  // namespace ui
}  // namespace Engine
