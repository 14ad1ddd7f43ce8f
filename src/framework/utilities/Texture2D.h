// A picture held as pixels in memory (rows bottom to top), for code that builds or resizes pictures.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/objects/Math.h"

namespace Korvo {

class Texture2D {
  public:
    Texture2D() = default;
    // Throws std::invalid_argument for a negative size.
    Texture2D(int width, int height, Engine::Color fill = Engine::Color::Clear()) { Reinitialize(width, height, fill); }

    int width() const { return _width; }
    int height() const { return _height; }

    // Row-major, row 0 at the bottom.
    const std::vector<Engine::Color>& GetPixels() const { return _pixels; }
    // Needs exactly width * height pixels; throws std::invalid_argument otherwise.
    void SetPixels(std::vector<Engine::Color> pixels) {
        if (pixels.size() != static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height))
            throw std::invalid_argument("Texture2D.SetPixels: pixel count does not match the size");
        _pixels = std::move(pixels);
    }
    Engine::Color GetPixel(int x, int y) const { return _pixels.at(Index(x, y)); }
    void SetPixel(int x, int y, Engine::Color c) { _pixels.at(Index(x, y)) = c; }

    // New size; every pixel becomes `fill`.
    void Reinitialize(int width, int height, Engine::Color fill = Engine::Color::Clear()) {
        if (width < 0 || height < 0) throw std::invalid_argument("Texture2D: negative size");
        _width = width;
        _height = height;
        _pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
    }

  private:
    std::size_t Index(int x, int y) const {
        if (x < 0 || y < 0 || x >= _width || y >= _height) throw std::out_of_range("Texture2D: pixel outside");
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x);
    }

    int _width = 0;
    int _height = 0;
    std::vector<Engine::Color> _pixels;
};

}  // namespace Korvo
