// Screen-space overlay canvas: the root of a UI tree, scaled from a 1080x1920 reference resolution.
//
// UI coordinates are canvas pixels, origin bottom-left, y up. The canvas covers the whole logical
// screen (World::screenSize); one canvas pixel is scaleFactor() logical screen pixels. In Expand mode
// (the default) it is the smaller of screen / reference along the two axes, so the whole reference
// rect always fits and the canvas grows along the screen's longer side: a landscape window gets a wide
// canvas 1920 tall, a tall phone a canvas 1080 wide. MatchWidthOrHeight blends the two:
//   scaleFactor = 2 ^ lerp(log2(screen.x / reference.x), log2(screen.y / reference.y), matchWidthOrHeight)
// Either way the 1080x1920 reference on a 1080x1920 logical screen has scale 1.
// Canvases draw (and take touches) in sortingOrder, higher on top; equal orders in creation order.
// A canvas below another canvas is an ordinary UI container of the outer one.
#pragma once

#include "platform/objects/Component.h"
#include "platform/objects/Math.h"

namespace Engine {

enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

class Canvas : public Cloneable<Canvas> {
  public:
    int sortingOrder = 0;
    Vec2 referenceResolution{1080, 1920};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    float matchWidthOrHeight = 0.5f;  // 0 matches width, 1 matches height

    float scaleFactor() const;  // logical screen pixels per canvas pixel
    Vec2 size() const;          // the canvas in canvas pixels (screen size / scaleFactor)
    bool isRootCanvas() const;  // no canvas above it

    // Conversions between logical screen pixels and canvas pixels.
    Vec2 ScreenToCanvas(Vec2 screen) const;
    Vec2 CanvasToScreen(Vec2 canvasPoint) const;
};

}  // namespace Engine
