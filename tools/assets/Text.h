// Text as coverage masks, rendered with the bold DejaVu face through SDL_ttf.
#pragma once

#include <memory>
#include <string>

#include "Canvas.h"

namespace Assets {

class TextRenderer {
  public:
    // Needs TTF_Init to have run; a missing font leaves the renderer unusable (see Ok()).
    explicit TextRenderer(const std::string& fontPath);

    bool Ok() const { return _ok; }
    // Coverage of `text` with a cap height of roughly `pixelHeight`, trimmed to the inked pixels;
    // `outline` grows each glyph by that many pixels.
    Mask Render(const std::string& text, int pixelHeight, int outline = 0) const;

  private:
    std::string _fontPath;
    bool _ok = false;
};

// Places `mask` so that its centre lands on `centre`.
Vec2 CentredAt(const Mask& mask, Vec2 centre);

}  // namespace Assets
