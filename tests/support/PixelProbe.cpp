// Loads a screenshot with SDL_image and samples it in logical canvas coordinates.
#include "support/PixelProbe.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <ostream>

namespace Testing {

// Turns a PNG into a flat array of RGBA pixels and answers colour questions about it in logical
// canvas units. Load decodes the file and builds the probe; At and Average map logical points to
// pixel columns and rows, flipping y because the rows are stored from the top. CountDifferentFrom
// scans the whole picture with the same per-channel test that Near offers to callers. Engine
// colours become bytes by clamping to 0..1 and rounding, so 0.5 gives 128.
Rgba Rgba::From(Engine::Color c) {
    auto channel = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

std::ostream& operator<<(std::ostream& out, const Rgba& c) {
    return out << "rgba(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}

std::optional<PixelProbe> PixelProbe::Load(const std::filesystem::path& png, std::string* error) {
    SDL_Surface* loaded = IMG_Load(png.string().c_str());
    // RGBA32 means the bytes lie in the order R, G, B, A on every platform, which the indexing
    // below relies on. SDL_FreeSurface accepts null, so a failed load needs no branch of its own.
    SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(loaded);
    if (!rgba) {
        if (error) *error = "cannot read " + png.string() + ": " + SDL_GetError();
        return std::nullopt;
    }
    std::vector<Rgba> pixels(static_cast<std::size_t>(rgba->w) * rgba->h);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch, because a surface may pad each row beyond width times four
        // bytes.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            pixels[static_cast<std::size_t>(y) * rgba->w + x] = {row[x * 4], row[x * 4 + 1], row[x * 4 + 2],
                                                                 row[x * 4 + 3]};
    }
    PixelProbe probe(rgba->w, rgba->h, std::move(pixels));
    SDL_FreeSurface(rgba);
    return probe;
}

int PixelProbe::ToPixelX(float logicalX) const {
    const int x = static_cast<int>(std::floor(logicalX * static_cast<float>(_width) / kLogicalSize.x));
    // The right edge itself falls one past the last column: at 540 pixels wide, logical 1080 gives
    // 540 and is clamped to 539.
    return std::clamp(x, 0, _width - 1);
}

int PixelProbe::ToPixelY(float logicalY) const {
    const float fromTop = kLogicalSize.y - logicalY;
    const int y = static_cast<int>(std::floor(fromTop * static_cast<float>(_height) / kLogicalSize.y));
    return std::clamp(y, 0, _height - 1);
}

Rgba PixelProbe::At(Engine::Vec2 logical) const { return Pixel(ToPixelX(logical.x), ToPixelY(logical.y)); }

Rgba PixelProbe::Average(Engine::Vec2 logical, float radius) const {
    const int x0 = ToPixelX(logical.x - radius), x1 = ToPixelX(logical.x + radius);
    // The higher logical y is the smaller row, so adding the radius gives the first row and
    // subtracting it gives the last.
    const int y0 = ToPixelY(logical.y + radius), y1 = ToPixelY(logical.y - radius);
    long sum[4] = {0, 0, 0, 0};
    long count = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const Rgba p = Pixel(x, y);
            sum[0] += p.r, sum[1] += p.g, sum[2] += p.b, sum[3] += p.a;
            ++count;
        }
    // Adding half the count rounds to nearest: a sum of 7 over 4 pixels gives 2, where plain
    // division would give 1.
    auto mean = [&](long s) { return static_cast<std::uint8_t>((s + count / 2) / count); };
    return {mean(sum[0]), mean(sum[1]), mean(sum[2]), mean(sum[3])};
}

int PixelProbe::CountDifferentFrom(Rgba colour, int tolerance) const {
    return static_cast<int>(
        std::count_if(_pixels.begin(), _pixels.end(), [&](Rgba p) { return !Near(p, colour, tolerance); }));
}

bool PixelProbe::Near(Rgba a, Rgba b, int tolerance) {
    // The bytes are promoted to int before subtracting, so a difference can go negative without
    // wrapping. A difference equal to the tolerance still counts as near, and alpha is compared
    // like the colours.
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

}  // namespace Testing
