// One entry of a frame's draw list, in logical screen pixels, as the render system hands it to a Renderer.
//
// Coordinates: logical screen pixels (World::screenSize), origin bottom-left, y up, the same as
// Input. A driver whose y grows downwards flips: top = screen.y - (dest.y + dest.height).
// Items come in drawing order (back to front); draw each over the ones before it.
#pragma once

#include <string>

#include "platform/objects/Math.h"

namespace Engine {

class Component;

enum class DrawKind {
    Sprite,  // world picture (SpriteRenderer), already projected through the main camera
    Image,   // UI picture
    Text,    // UI text
    Rect,    // plain colour box (an Image without a sprite)
};

// Where text sits inside its rect.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// Where a text block sits vertically in its rect: the share of the free height above it (0 at the top,
// 0.5 in the middle, 1 at the bottom). Drivers and the damage bounds place text by it alike.
constexpr float TextVerticalPlace(TextAnchor anchor) {
    switch (anchor) {
        case TextAnchor::UpperLeft:
        case TextAnchor::UpperCenter:
        case TextAnchor::UpperRight:
            return 0.0f;
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        case TextAnchor::MiddleRight:
            return 0.5f;
        default:
            return 1.0f;
    }
}

struct DrawItem {
    DrawKind kind = DrawKind::Rect;
    std::string picture;  // sprite name (Sprite, Image); texture lookup by AssetCatalog::PicturePath
    Rect dest;            // unrotated destination rect
    float rotation = 0;   // degrees counter-clockwise about `pivot`
    Vec2 pivot;           // screen point the item rotates about (the rect's pivot)
    bool flipX = false;
    bool flipY = false;
    Color color = Color::White();  // multiplies the picture; alpha already includes canvas groups
    int sortingOrder = 0;          // sprite's or canvas's sorting order (informational; list order rules)
    // Nothing of the item is drawn outside `clip` when `clipped` (a RectMask above a sprite).
    bool clipped = false;
    Rect clip;

    // Text only. fontSize is in logical screen pixels (canvas font size times the canvas scale).
    std::string text;
    float fontSize = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    std::string font;  // Text::font: a face by resource name; empty for the default face

    // The component that produced the item; valid during the frame it was collected in.
    const Component* source = nullptr;

    // Same pixels: every field but the source.
    bool LooksLike(const DrawItem& o) const {
        return kind == o.kind && picture == o.picture && dest == o.dest && rotation == o.rotation && pivot == o.pivot &&
               flipX == o.flipX && flipY == o.flipY && color == o.color && clipped == o.clipped &&
               (!clipped || clip == o.clip) && text == o.text && fontSize == o.fontSize && alignment == o.alignment &&
               bold == o.bold && font == o.font;
    }
};

}  // namespace Engine
