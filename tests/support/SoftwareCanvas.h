// SDL's software renderer over a plain surface shaped like the portrait window, so tests read its pixels.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/sdl/SdlRenderer.h"

namespace TestSupport {

// SDL_ttf started for a test's renderers (the app starts it in SdlApp): without it no text is drawn.
struct ScopedFonts {
    ScopedFonts() { TTF_Init(); }
    ~ScopedFonts() { TTF_Quit(); }
    ScopedFonts(const ScopedFonts&) = delete;
    ScopedFonts& operator=(const ScopedFonts&) = delete;
};

class SoftwareCanvas {
  public:
    SoftwareCanvas() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_RGB888);
        if (surface) sdl = SDL_CreateSoftwareRenderer(surface);
        if (sdl) renderer = std::make_unique<Engine::Sdl::SdlRenderer>(sdl);
    }
    ~SoftwareCanvas() {
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

    // Every pixel drawn so far, row by row from the top.
    std::vector<Uint32> Pixels() const {
        SDL_RenderFlush(sdl);
        std::vector<Uint32> pixels(static_cast<std::size_t>(surface->w) * surface->h);
        for (int y = 0; y < surface->h; ++y) {
            const auto* row =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
            std::copy(row, row + surface->w, pixels.begin() + static_cast<std::ptrdiff_t>(y) * surface->w);
        }
        return pixels;
    }
    int width() const { return surface->w; }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<Engine::Sdl::SdlRenderer> renderer;
};

}  // namespace TestSupport
