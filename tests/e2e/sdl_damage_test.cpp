// Redrawing only what changed on the software renderer gives the pixels of a full redraw, over a real drag.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/sdl/SdlRenderer.h"
#include "support/GameFixture.h"
#include "support/SoftwareCanvas.h"

namespace {

using Engine::Sdl::SdlRenderer;

class DamageDrawing : public Testing::GameFixture {
  protected:
    // This frame drawn as the game loop draws it, then drawn whole: the two must not differ.
    void ExpectPartialMatchesFull(int frame) {
        renderSystem.RenderIfChanged(world, *renderer, false);
        const std::vector<Uint32> partial = canvas.Pixels();
        renderSystem.Render(world, *renderer);
        const std::vector<Uint32> full = canvas.Pixels();
        const auto diff = std::mismatch(partial.begin(), partial.end(), full.begin());
        ASSERT_TRUE(diff.first == partial.end())
            << "frame " << frame << ": first differing pixel at x=" << (diff.first - partial.begin()) % canvas.width()
            << " y=" << (diff.first - partial.begin()) / canvas.width();
    }

    TestSupport::SoftwareCanvas canvas;
    std::unique_ptr<SdlRenderer>& renderer = canvas.renderer;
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
