// Redrawing only what changed on the software renderer gives the pixels of a full redraw, over a real drag.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "platform/sdl/SdlRenderer.h"
#include "platform/ui/Damage.h"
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

    TestSupport::ScopedFonts fonts;  // the labels of the play screen are drawn too
    TestSupport::SoftwareCanvas canvas;
    std::unique_ptr<SdlRenderer>& renderer = canvas.renderer;
};

TEST_F(DamageDrawing, ADraggedRowRedrawnInPartsMatchesAFullRedrawPixelForPixel) {
    ASSERT_TRUE(renderer);
    StartPlay(1);                  // the fixture's own stage, so every board size draws it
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

TEST(DamageDrawingFonts, ALabelWhoseGlyphsRunPastItsRectLeavesNoOldPixelsWhenItsTextChanges) {
    // Two canvases: one drawn in part as the game loop does (the damage is each changed item's bounds
    // before and after), one drawn whole; after every change of text they must not differ.
    const TestSupport::ScopedFonts fonts;  // before the renderers, which close their fonts first
    ASSERT_TRUE(TTF_WasInit());
    TestSupport::SoftwareCanvas inParts, whole;
    ASSERT_TRUE(inParts.renderer && whole.renderer);
    const Engine::Vec2 screen{1080, 1920};
    const Engine::Color black{0, 0, 0, 1};
    // A 120 px font in a 20 px high box, one top-aligned and one centred.
    std::vector<Engine::DrawItem> items(2);
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i].kind = Engine::DrawKind::Text;
        items[i].fontSize = 120;
        items[i].text = "Wg\nWg";
        items[i].alignment = i == 0 ? Engine::TextAnchor::UpperCenter : Engine::TextAnchor::MiddleLeft;
        items[i].dest = {190, i == 0 ? 1250.0f : 550.0f, 700, 20};
    }
    inParts.renderer->DrawFrame(screen, black, items, {});
    const std::size_t partialBefore = inParts.renderer->partialFrames();
    int frame = 0;
    for (const char* shown : {"Tj", "Wg\nQy", "W", "gyp\nq", "|"}) {
        Engine::Damage damage;
        std::vector<Engine::DrawItem> next = items;
        for (std::size_t i = 0; i < items.size(); ++i) {
            next[i].text = shown;
            damage.Add(Engine::DrawBounds(items[i], screen));
            damage.Add(Engine::DrawBounds(next[i], screen));
        }
        items = next;
        const std::vector<Engine::Rect> changed(damage.rects().begin(), damage.rects().end());
        inParts.renderer->DrawFrame(screen, black, items, changed);
        whole.renderer->DrawFrame(screen, black, items, {});
        const std::vector<Uint32> partial = inParts.Pixels(), full = whole.Pixels();
        ASSERT_NE(std::count(full.begin(), full.end(), full[0]), static_cast<std::ptrdiff_t>(full.size()));  // drawn
        const auto diff = std::mismatch(partial.begin(), partial.end(), full.begin());
        ASSERT_TRUE(diff.first == partial.end())
            << "frame " << frame << ": first differing pixel at x=" << (diff.first - partial.begin()) % 1080
            << " y=" << (diff.first - partial.begin()) / 1080;
        ++frame;
    }
    EXPECT_EQ(inParts.renderer->partialFrames() - partialBefore, static_cast<std::size_t>(frame));
}

TEST(DamageDrawingFonts, TextsLeftOutsideThePartialRedrawsStayCached) {
    TestSupport::SoftwareCanvas canvas;
    ASSERT_TRUE(canvas.renderer);
    Engine::DrawItem label;
    label.kind = Engine::DrawKind::Text;
    label.text = "LEVEL";
    label.fontSize = 60;
    label.dest = {100, 1700, 400, 100};
    Engine::DrawItem box;
    box.dest = {100, 200, 200, 200};
    std::vector<Engine::DrawItem> items{label, box};
    const Engine::Vec2 screen{1080, 1920};
    canvas.renderer->DrawFrame(screen, Engine::Color{0, 0, 0, 1}, items, {});
    ASSERT_EQ(canvas.renderer->cachedTexts(), 1u);
    // Only the box changes, for longer than the font cache keeps an unused text: the label is still
    // shown, and freeing it would mean rendering it again at the next whole frame.
    const std::vector<Engine::Rect> changed{box.dest};
    for (int frame = 0; frame < 400; ++frame) {
        items[1].color = Engine::Color{static_cast<float>(frame % 2), 0, 0, 1};
        canvas.renderer->DrawFrame(screen, Engine::Color{0, 0, 0, 1}, items, changed);
        ASSERT_EQ(canvas.renderer->cachedTexts(), 1u) << "frame " << frame;
    }
    EXPECT_EQ(canvas.renderer->partialFrames(), 400);
}

}  // namespace
