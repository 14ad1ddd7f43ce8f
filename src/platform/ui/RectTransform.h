// Layout rectangle of a UI object, relative to its parent's rectangle (the canvas at the top).
//
// Within the parent's rect (width W, height H, origin at its lower-left corner):
//   anchor box  = from anchorMin * (W, H) to anchorMax * (W, H)
//   size        = anchor box size + sizeDelta
//   pivot point = anchor box corner + anchor box size * pivot + anchoredPosition + object localPosition.xy
//   rect        = size placed so that `pivot` (0..1 inside the rect) sits at the pivot point
// The object's localScale scales the rect (and its children) about the pivot. Its localPosition is an
// extra offset (tweens may move it; layout code sets anchoredPosition). localRotationZ rotates the
// element's own drawing only, not the layout of its children.
// A UI object without a RectTransform fills its parent's rect.
// Full-screen stretch: anchors 0..1, sizeDelta 0 (StretchToParent()).
#pragma once

#include "platform/objects/Component.h"
#include "platform/objects/Math.h"

namespace Engine {

class Canvas;
class Object;

class RectTransform : public Cloneable<RectTransform> {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};

    // Anchors 0..1, no size delta, no offset: covers the parent.
    void StretchToParent();
    // Fixed size at a point of the parent: both anchors at `anchor`, pivot there too.
    void Place(Vec2 anchor, Vec2 position, Vec2 size);

    // The rect in canvas pixels (scale of this object and its UI ancestors applied), and its size
    // in this object's own units (before scale). {} when the object is not under a Canvas.
    Rect canvasRect() const;
    Vec2 size() const;
    // The rect in logical screen pixels (canvasRect times the canvas scale factor).
    Rect screenRect() const;

    Canvas* canvas() const;  // the root canvas above (or on) this object
};

// Resolved layout, shared with the UI walk so drawing, hit tests and these queries agree.
namespace ui {

// Maps a point of an element's own rect (relative to its lower-left corner, in its own units)
// to canvas pixels: origin + point * scale.
struct Frame {
    Vec2 origin;
    Vec2 scale{1, 1};
    Vec2 size;   // own units, before scale
    Vec2 pivot;  // canvas pixels
};

// The frame of a root canvas: its whole size at origin 0.
Frame CanvasFrame(const Canvas& canvas);
// The frame of `object` inside its parent's frame.
Frame ChildFrame(const Frame& parent, const Object& object);
// Canvas-pixel rect of a frame (positive width and height).
Rect FrameRect(const Frame& frame);

}  // namespace ui
}  // namespace Engine
