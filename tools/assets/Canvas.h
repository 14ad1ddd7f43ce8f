// An RGBA picture in floating point that shapes, gradients and text masks are painted onto.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Shapes.h"

namespace Assets {

// Straight (not premultiplied) colour, each channel 0..1.
struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;
};

Color Rgb(unsigned hex, float alpha = 1.0f);
Color Mix(Color a, Color b, float t);
Color Lighten(Color c, float amount);
Color Darken(Color c, float amount);
Color WithAlpha(Color c, float alpha);

// Colour at a pixel: lets one fill carry a gradient.
using Paint = std::function<Color(Vec2)>;
Paint Solid(Color c);
Paint VerticalGradient(float top, Color topColor, float bottom, Color bottomColor);
Paint RadialGradient(Vec2 centre, float radius, Color inner, Color outer);

// Coverage grid (0..1) such as rendered text; placed with its top-left corner.
struct Mask {
    int width = 0;
    int height = 0;
    std::vector<float> alpha;
    float At(int x, int y) const;
};
// A box-blurred copy (three passes approximate a Gaussian), grown by the blur radius on each side.
Mask Blurred(const Mask& mask, int radius);

class Canvas {
  public:
    Canvas(int width, int height);

    int Width() const { return _width; }
    int Height() const { return _height; }

    // Paints `paint` where `shape` is; `softness` > 0.5 widens the edge into a soft falloff (shadows, glows).
    void Fill(const Sdf& shape, const Paint& paint, float softness = 0.5f);
    void Fill(const Sdf& shape, Color color, float softness = 0.5f);
    void FillMask(const Mask& mask, Vec2 topLeft, const Paint& paint);
    void FillMask(const Mask& mask, Vec2 topLeft, Color color);
    // Blends a same-sized layer on top at `opacity`, so overlapping parts of the layer stay solid.
    void DrawLayer(const Canvas& layer, float opacity);
    // Paints a soft shadow of the shape: offset, blur radius and strength.
    void Shadow(const Sdf& shape, Vec2 offset, float blur, Color color);

    // Straight-alpha 8-bit RGBA bytes, rows top to bottom.
    std::vector<unsigned char> ToRgba8() const;
    // Writes a PNG; returns false with a message on failure.
    bool SavePng(const std::string& path, std::string& error) const;

  private:
    void Blend(int x, int y, Color c, float coverage);

    int _width;
    int _height;
    std::vector<float> _premultiplied;  // r, g, b, a per pixel
};

}  // namespace Assets
