// UI text label: UTF-8 text drawn inside its RectTransform's rect with an alignment.
#pragma once

#include <string>

#include "platform/ui/DrawItem.h"
#include "platform/ui/Graphic.h"

namespace Engine {

class Text : public Cloneable<Text, Graphic> {
  public:
    Text() = default;
    explicit Text(std::string text_, float fontSize_ = 14) : text(std::move(text_)), fontSize(fontSize_) {}

    std::string text;     // '\n' breaks lines; no automatic wrapping
    float fontSize = 14;  // canvas pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    std::string font;  // font resource name (a language's own face); empty: the default face
    // Drawn smaller (never larger) when the widest line is wider than the rect: a translation that
    // runs longer still fits its box.
    bool shrinkToFit = false;

    // Width of the widest line and height of all lines, in canvas pixels, through FontMetrics::Current().
    float preferredWidth() const;
    float preferredHeight() const;
    // The size the text is drawn at in a rect `width` wide: fontSize, or smaller when shrinkToFit and the
    // widest line is wider. Measured again only when the text, its size or the width change.
    float drawnFontSize(float width) const;

  private:
    struct Fit {
        std::string text;
        float fontSize = -1, width = -1;
        bool bold = false;
        std::string font;
        const void* metrics = nullptr;
        float drawn = 0;
    };
    mutable Fit _fit;
};

}  // namespace Engine
