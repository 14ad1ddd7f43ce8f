// Renders text with SDL_ttf and turns its blended output into a coverage mask.
#include "Text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>

namespace Assets {
namespace {

// Cuts the empty line spacing away so that centring places the visible letters.
Mask Trimmed(const Mask& mask) {
    // The bounds start inside out, so the first inked pixel sets all four, and `right` stays -1
    // when there is none.
    int left = mask.width, right = -1, top = mask.height, bottom = -1;
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
            if (mask.At(x, y) > 0.0f) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0) return {};
    // Both bounds are inclusive: columns 3 to 7 make a width of 5.
    Mask out{right - left + 1, bottom - top + 1, {}};
    out.alpha.resize(static_cast<std::size_t>(out.width * out.height));
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.alpha[static_cast<std::size_t>(y * out.width + x)] = mask.At(x + left, y + top);
    return out;
}

}  // namespace

// Checks only that the path exists; a file that is not a usable font shows up later as an empty
// mask from Render.
TextRenderer::TextRenderer(const std::string& fontPath) : _fontPath(fontPath), _ok(std::filesystem::exists(fontPath)) {}

// Opens and closes the font on each call, because size and outline vary. Every failure returns an
// empty mask, just as blank text does.
Mask TextRenderer::Render(const std::string& text, int pixelHeight, int outline) const {
    Mask mask;
    if (!_ok) return mask;
    // DejaVu's cap height is about 0.73 of its point size at 72 dpi.
    TTF_Font* font = TTF_OpenFont(_fontPath.c_str(), static_cast<int>(static_cast<float>(pixelHeight) / 0.73f));
    if (font == nullptr) return mask;
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    TTF_SetFontOutline(font, outline);
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    TTF_CloseFont(font);
    if (rendered == nullptr) return mask;
    // RGBA32 fixes the byte order as R, G, B, A on any machine, so coverage can be read from byte
    // 3 of each pixel.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (rgba == nullptr) return mask;
    mask.width = rgba->w;
    mask.height = rgba->h;
    mask.alpha.resize(static_cast<std::size_t>(mask.width * mask.height));
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch, since a surface may pad them beyond width * 4 bytes.
        const auto* row = static_cast<const unsigned char*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            mask.alpha[static_cast<std::size_t>(y * mask.width + x)] = static_cast<float>(row[x * 4 + 3]) / 255.0f;
    }
    SDL_FreeSurface(rgba);
    return Trimmed(mask);
}

// Returns the top-left corner, which can fall on half a pixel: a width of 5 centred at 10 starts
// at 7.5.
Vec2 CentredAt(const Mask& mask, Vec2 centre) {
    return {centre.x - static_cast<float>(mask.width) * 0.5f, centre.y - static_cast<float>(mask.height) * 0.5f};
}

}  // namespace Assets
