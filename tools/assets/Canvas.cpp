// Painting with signed-distance coverage and source-over blending; PNG output through SDL_image.
#include "Canvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Assets {
namespace {

// Paints shapes and masks onto a floating-point pixel buffer and turns the result into 8-bit RGBA
// or a PNG. A shape is sampled at pixel centres, its distance becomes a coverage through this
// easing curve, and Blend lays the paint over what is already there. Masks skip the distance step
// and bring their own coverage. The buffer holds colour already multiplied by alpha, so everything
// that writes to it must keep that form, and ToRgba8 divides it out again at the end.
float SmoothStep(float t) { return t * t * (3.0f - 2.0f * t); }

// Coverage of a pixel whose centre lies `distance` pixels outside the edge.
float Coverage(float distance, float softness) {
    // The ramp reaches `softness` pixels to either side of the edge. At 0.5 it is one pixel wide:
    // distance -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0. The lower limit also keeps the divisor
    // above zero.
    const float width = std::max(softness, 0.5f) * 2.0f;
    return SmoothStep(std::clamp(0.5f - distance / width, 0.0f, 1.0f));
}

// Keeps a running sum over 2 * radius + 1 pixels, so the cost per pixel does not grow with the
// radius. Pixels beyond the row count as 0 through At, which fades the ends.
Mask BoxBlurHorizontal(const Mask& in, int radius) {
    Mask out{in.width, in.height, std::vector<float>(in.alpha.size(), 0.0f)};
    const float scale = 1.0f / static_cast<float>(2 * radius + 1);
    for (int y = 0; y < in.height; ++y) {
        float sum = 0;
        for (int x = -radius; x <= radius; ++x) sum += in.At(x, y);
        for (int x = 0; x < in.width; ++x) {
            out.alpha[static_cast<std::size_t>(y * in.width + x)] = sum * scale;
            // Slides the window one pixel right: with radius 3 at x = 10 it covers 7..13, so 14
            // comes in and 7 drops out.
            sum += in.At(x + radius + 1, y) - in.At(x - radius, y);
        }
    }
    return out;
}

// Swaps rows and columns, which lets the horizontal blur serve for the vertical one too.
Mask Transposed(const Mask& in) {
    Mask out{in.height, in.width, std::vector<float>(in.alpha.size(), 0.0f)};
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x) out.alpha[static_cast<std::size_t>(x * in.height + y)] = in.At(x, y);
    return out;
}

}  // namespace

// Reads 0xRRGGBB and ignores higher bits; alpha comes only from the second argument.
Color Rgb(unsigned hex, float alpha) {
    return {static_cast<float>((hex >> 16) & 0xff) / 255.0f, static_cast<float>((hex >> 8) & 0xff) / 255.0f,
            static_cast<float>(hex & 0xff) / 255.0f, alpha};
}

// Alpha is mixed as well. `t` is not clamped here, so the gradients clamp it before calling.
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The target takes the colour's own alpha, so mixing towards it leaves opacity unchanged.
Color Lighten(Color c, float amount) { return Mix(c, {1, 1, 1, c.a}, amount); }
Color Darken(Color c, float amount) { return Mix(c, {0, 0, 0, c.a}, amount); }
Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }

Paint Solid(Color c) {
    return [c](Vec2) { return c; };
}

// `top` and `bottom` must differ, as their distance is the divisor. From 64 to 236, y = 150 gives
// an even mix; beyond either end the nearer colour continues.
Paint VerticalGradient(float top, Color topColor, float bottom, Color bottomColor) {
    return [=](Vec2 p) { return Mix(topColor, bottomColor, std::clamp((p.y - top) / (bottom - top), 0.0f, 1.0f)); };
}

Paint RadialGradient(Vec2 centre, float radius, Color inner, Color outer) {
    return [=](Vec2 p) {
        const float d = std::hypot(p.x - centre.x, p.y - centre.y) / radius;
        return Mix(inner, outer, std::clamp(d, 0.0f, 1.0f));
    };
}

// Reading outside the grid yields 0, which the blur relies on when its window passes an edge.
float Mask::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0.0f;
    return alpha[static_cast<std::size_t>(y * width + x)];
}

// Pads by twice the radius on each side so the blur has room to spread. Radius 6 adds 12 pixels
// per side, and three passes of radius 3 reach 9. Place the result by its own, larger size.
Mask Blurred(const Mask& mask, int radius) {
    Mask padded{mask.width + 4 * radius, mask.height + 4 * radius, {}};
    padded.alpha.assign(static_cast<std::size_t>(padded.width * padded.height), 0.0f);
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
            padded.alpha[static_cast<std::size_t>((y + 2 * radius) * padded.width + x + 2 * radius)] = mask.At(x, y);
    const int passRadius = std::max(1, radius / 2);
    Mask result = padded;
    // The first round blurs rows and transposes; the second blurs the former columns and
    // transposes back to the original orientation.
    for (int axis = 0; axis < 2; ++axis) {
        for (int pass = 0; pass < 3; ++pass) result = BoxBlurHorizontal(result, passRadius);
        result = Transposed(result);
    }
    return result;
}

Canvas::Canvas(int width, int height)
    : _width(width), _height(height), _premultiplied(static_cast<std::size_t>(width * height * 4), 0.0f) {}

// Source-over on premultiplied values. Half-opaque paint on an empty pixel leaves alpha 0.5, and a
// second coat makes it 0.75. The caller must keep x and y inside the canvas, as no bounds are
// checked here.
void Canvas::Blend(int x, int y, Color c, float coverage) {
    const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (a <= 0.0f) return;
    float* px = &_premultiplied[static_cast<std::size_t>((y * _width + x) * 4)];
    const float keep = 1.0f - a;
    px[0] = c.r * a + px[0] * keep;
    px[1] = c.g * a + px[1] * keep;
    px[2] = c.b * a + px[2] * keep;
    px[3] = a + px[3] * keep;
}

void Canvas::Fill(const Sdf& shape, const Paint& paint, float softness) {
    // The distances never overstate how far the edge is, so a block whose centre lies further from the
    // shape than the block's half-diagonal plus the edge width is wholly uncovered and can be skipped.
    constexpr int kBlock = 8;
    // About 7.16 pixels at the default softness: half the block's diagonal, the edge ramp and one
    // pixel of margin.
    const float reach = static_cast<float>(kBlock) * 0.7072f + std::max(softness, 0.5f) + 1.0f;
    for (int blockY = 0; blockY < _height; blockY += kBlock)
        for (int blockX = 0; blockX < _width; blockX += kBlock) {
            const Vec2 centre{static_cast<float>(blockX) + kBlock * 0.5f, static_cast<float>(blockY) + kBlock * 0.5f};
            if (shape(centre) > reach) continue;
            // The limits cut off the last blocks when the canvas size is not a multiple of 8.
            for (int y = blockY; y < std::min(blockY + kBlock, _height); ++y)
                for (int x = blockX; x < std::min(blockX + kBlock, _width); ++x) {
                    const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                    const float coverage = Coverage(shape(p), softness);
                    if (coverage > 0.0f) Blend(x, y, paint(p), coverage);
                }
        }
}

void Canvas::Fill(const Sdf& shape, Color color, float softness) { Fill(shape, Solid(color), softness); }

// The corner is rounded to whole pixels so mask values are used without resampling, and parts off
// the canvas are skipped. The paint is asked in canvas coordinates, so a gradient must be given in
// those too.
void Canvas::FillMask(const Mask& mask, Vec2 topLeft, const Paint& paint) {
    const int left = static_cast<int>(std::lround(topLeft.x));
    const int top = static_cast<int>(std::lround(topLeft.y));
    for (int my = 0; my < mask.height; ++my)
        for (int mx = 0; mx < mask.width; ++mx) {
            const int x = left + mx;
            const int y = top + my;
            if (x < 0 || y < 0 || x >= _width || y >= _height) continue;
            const float coverage = mask.At(mx, my);
            if (coverage > 0.0f)
                Blend(x, y, paint({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}), coverage);
        }
}

void Canvas::FillMask(const Mask& mask, Vec2 topLeft, Color color) { FillMask(mask, topLeft, Solid(color)); }

void Canvas::DrawLayer(const Canvas& layer, float opacity) {
    for (std::size_t i = 0; i < _premultiplied.size() && i < layer._premultiplied.size(); i += 4) {
        const float a = layer._premultiplied[i + 3] * opacity;
        for (std::size_t c = 0; c < 3; ++c)
            _premultiplied[i + c] = layer._premultiplied[i + c] * opacity + _premultiplied[i + c] * (1 - a);
        _premultiplied[i + 3] = a + _premultiplied[i + 3] * (1 - a);
    }
}

// The blur becomes the edge softness, fading from full strength `blur` pixels inside the shifted
// edge to nothing `blur` pixels outside. Call it before filling the shape itself, or the shadow
// lands on top.
void Canvas::Shadow(const Sdf& shape, Vec2 offset, float blur, Color color) { Fill(Shift(shape, offset), color, blur); }

std::vector<unsigned char> Canvas::ToRgba8() const {
    std::vector<unsigned char> bytes(_premultiplied.size());
    auto toByte = [](float v) { return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (std::size_t i = 0; i < _premultiplied.size(); i += 4) {
        const float a = _premultiplied[i + 3];
        // Premultiplied 0.25 at alpha 0.5 returns to 0.5 and is stored as 128. Empty pixels become
        // all zero instead of dividing by zero.
        const float unpremultiply = a > 0.0f ? 1.0f / a : 0.0f;
        for (std::size_t c = 0; c < 3; ++c) bytes[i + c] = toByte(_premultiplied[i + c] * unpremultiply);
        bytes[i + 3] = toByte(a);
    }
    return bytes;
}

bool Canvas::SavePng(const std::string& path, std::string& error) const {
    std::vector<unsigned char> bytes = ToRgba8();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, _width, _height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        error = SDL_GetError();
        return false;
    }
    // Copies row by row because the surface's pitch may be larger than the width times four.
    for (int y = 0; y < _height; ++y)
        std::memcpy(static_cast<unsigned char*>(surface->pixels) + y * surface->pitch,
                    bytes.data() + static_cast<std::size_t>(y * _width * 4), static_cast<std::size_t>(_width * 4));
    const bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!saved) error = IMG_GetError();
    SDL_FreeSurface(surface);
    return saved;
}

}  // namespace Assets
