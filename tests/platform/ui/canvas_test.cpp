// [Engine][Canvas] Canvas scaling: Expand keeps the whole reference rect on screens of every shape.
#include <gtest/gtest.h>

#include "platform/objects/Object.h"
#include "platform/ui/Canvas.h"
#include "support/WorldFixture.h"

namespace {

using Engine::Vec2;

// Checks the scale factor and the logical size a canvas derives from world.screenSize. The tests
// change the screen or the match settings and read the canvas straight away, with no frame
// between, so the values must follow their inputs at once. The expected numbers rest on a
// 1080x1920 reference.
class CanvasTest : public Testing::WorldFixture {
  protected:
    Engine::Canvas& canvas = world.CreateObject("Canvas").AddComponent<Engine::Canvas>();
};

TEST_F(CanvasTest, ExpandFitsTheReferenceAndGrowsAlongTheLongerSide) {
    struct Case {
        Vec2 screen, scaled;  // logical screen -> canvas size
        float scale;
    };
    // The smaller ratio wins: 960x540 gives min(960/1080, 540/1920) = 0.28125, so the canvas is
    // 960 / 0.28125 = 3413.33 wide and 1920 high.
    const Case cases[] = {{{1080, 1920}, {1080, 1920}, 1},
                          {{540, 960}, {1080, 1920}, 0.5f},
                          {{960, 540}, {3413.33f, 1920}, 0.28125f},
                          {{320, 480}, {1280, 1920}, 0.25f},
                          {{1080, 2340}, {1080, 2340}, 1}};
    for (const Case& c : cases) {
        world.screenSize = c.screen;
        EXPECT_FLOAT_EQ(canvas.scaleFactor(), c.scale);
        EXPECT_NEAR(canvas.size().x, c.scaled.x, 0.01f);
        EXPECT_NEAR(canvas.size().y, c.scaled.y, 0.01f);
    }
}

TEST_F(CanvasTest, MatchWidthOrHeightBlendsTheTwoRatios) {
    canvas.screenMatchMode = Engine::ScreenMatchMode::MatchWidthOrHeight;
    world.screenSize = {960, 540};
    canvas.matchWidthOrHeight = 0;
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 960 / 1080.0f);
    canvas.matchWidthOrHeight = 1;
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 540 / 1920.0f);
    canvas.matchWidthOrHeight = 0.5f;
    // The blend is a geometric mean: sqrt(0.8889 * 0.28125) = 0.5. A plain average would give
    // about 0.585.
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 0.5f);
}

}  // namespace
