// Text measurement, so layout can ask how wide a label is; the SDL driver supplies real font metrics.
#pragma once

#include <string_view>

namespace Engine {

// Sizes are in the same units as fontSize (canvas pixels for UI texts). `font` names a face as Text::font
// does; empty, or a face that cannot be opened, measures the default face.
class FontMetrics {
  public:
    virtual ~FontMetrics() = default;
    // Width of one line of UTF-8 text (no line breaks).
    virtual float LineWidth(std::string_view line, float fontSize, bool bold, std::string_view font) const = 0;
    // Distance between baselines of consecutive lines.
    virtual float LineHeight(float fontSize, std::string_view font) const = 0;

    // The metrics installed by the driver; ApproximateFontMetrics until then.
    static const FontMetrics& Current();
};

// Headless stand-in close to DejaVu Sans: every code point is 0.6 * fontSize wide (bold 0.65),
// lines are 1.17 * fontSize apart, whatever the face.
class ApproximateFontMetrics : public FontMetrics {
  public:
    float LineWidth(std::string_view line, float fontSize, bool bold, std::string_view font) const override;
    float LineHeight(float fontSize, std::string_view font) const override;
};

}  // namespace Engine
