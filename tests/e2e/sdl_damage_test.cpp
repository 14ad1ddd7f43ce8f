// Redrawing only what changed on the software renderer gives the pixels of a full redraw, over a real drag.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/sdl/SdlRenderer.h"
#include "support/GameFixture.h"

namespace {

using Engine::Sdl::SdlRenderer;

class DamageDrawing : public Testing::GameFixture {
  protected:
    DamageDrawing() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_RGB888);
        if (surface) sdl = SDL_CreateSoftwareRenderer(surface);
        if (sdl) renderer = std::make_unique<SdlRenderer>(sdl);
    }
    ~DamageDrawing() override {
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }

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
    // This frame drawn as the game loop draws it, then drawn whole: the two must not differ.
    void ExpectPartialMatchesFull(int frame) {
        renderSystem.RenderIfChanged(world, *renderer, false);
        const std::vector<Uint32> partial = Pixels();
        renderSystem.Render(world, *renderer);
        const std::vector<Uint32> full = Pixels();
        const auto diff = std::mismatch(partial.begin(), partial.end(), full.begin());
        ASSERT_TRUE(diff.first == partial.end())
            << "frame " << frame << ": first differing pixel at x=" << (diff.first - partial.begin()) % surface->w
            << " y=" << (diff.first - partial.begin()) / surface->w;
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
};

TEST_F(DamageDrawing, ADraggedRowRedrawnInPartsMatchesAFullRedrawPixelForPixel) {
    ASSERT_TRUE(renderer);
    UseShippedStages();
    StartPlay(1);
    for (int i = 0; i < 4; ++i) {  // the scaled pictures settle (they are kept once drawn twice)
        Frame();
        renderSystem.Render(world, *renderer);
    }
    const Engine::Vec2 start = ScreenOfSlot(2, 3);
    TouchDown(start);
    int frame = 0;
    // Right across two cells and through the ring, then back: tiles wrap, the ring follows.
    for (int step : {12, 12, 12, 12, 12, 12,  12,  12,  12,  12,  12,  12,  12,  12,  12,
                     12, 12, 12, 12, 12, -24, -24, -24, -24, -24, -24, -24, -24, -24, -24}) {
        TouchMove({start.x + static_cast<float>(step) * static_cast<float>(frame < 20 ? frame : 40 - frame), start.y});
        Frame();
        ExpectPartialMatchesFull(frame++);
    }
    TouchUp(ScreenOfSlot(2, 3));
    for (int i = 0; i < 20; ++i) {  // the line glides into its slots; labels change
        Frame();
        ExpectPartialMatchesFull(frame++);
    }
    EXPECT_GT(renderer->partialFrames(), frame / 2);  // most frames really were drawn in part
}

}  // namespace
