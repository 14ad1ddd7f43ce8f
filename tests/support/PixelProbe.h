// Reads a screenshot PNG at logical canvas points, so tests can check what was really drawn.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/objects/Math.h"

namespace Testing {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    constexpr bool operator==(const Rgba&) const = default;
    // Engine colours are 0..1 per component.
    static Rgba From(Engine::Color c);
};

std::ostream& operator<<(std::ostream& out, const Rgba& c);

class PixelProbe {
  public:
    static constexpr Engine::Vec2 kLogicalSize{1080, 1920};

    // nullopt with *error set when the file cannot be read as a picture.
    static std::optional<PixelProbe> Load(const std::filesystem::path& png, std::string* error = nullptr);

    // The screenshot holds the whole canvas at any size; logical points have their origin
    // bottom-left, y up, as the input and the scenes use them. Points outside are clamped to the edge.
    Rgba At(Engine::Vec2 logical) const;
    // Mean over the pixels within `radius` logical pixels of the point: steady against edges and filtering.
    Rgba Average(Engine::Vec2 logical, float radius) const;
    // How many pixels differ from `colour` by more than `tolerance` in some channel.
    int CountDifferentFrom(Rgba colour, int tolerance) const;

    static bool Near(Rgba a, Rgba b, int tolerance);

    int width() const { return _width; }
    int height() const { return _height; }

  private:
    PixelProbe(int width, int height, std::vector<Rgba> pixels)
        : _width(width), _height(height), _pixels(std::move(pixels)) {}
    Rgba Pixel(int x, int y) const { return _pixels[static_cast<std::size_t>(y) * _width + x]; }
    int ToPixelX(float logicalX) const;
    int ToPixelY(float logicalY) const;

    int _width = 0;
    int _height = 0;
    std::vector<Rgba> _pixels;  // rows from the top
};

}  // namespace Testing
