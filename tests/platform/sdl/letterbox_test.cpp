// Letterbox: window points to logical points (bottom-left origin) and logical rects to output pixels.
#include <gtest/gtest.h>

#include "platform/sdl/Letterbox.h"

namespace {

using Engine::Rect;
using Engine::Vec2;
using Engine::Sdl::AreaRect;
using Engine::Sdl::Letterbox;

// Checks the mapping between a window or output area and a fixed logical canvas that is scaled
// evenly to fit and centred between bars. Fit() derives scale and offset from the two sizes, and
// ToLogical() and ToArea() then convert in opposite directions. The area counts y down from its
// top and the logical side counts up from its bottom, so both conversions flip y.
constexpr Vec2 kLogical{1080, 1920};

TEST(Letterbox, WindowPointsToLogicalPoints) {
    struct Case {
        const char* what;
        Vec2 window;
        Vec2 point;
        Vec2 logical;
    };
    const Case cases[] = {
        {"exact half size, top-left", {540, 960}, {0, 0}, {0, 1920}},
        {"exact half size, bottom-right", {540, 960}, {540, 960}, {1080, 0}},
        {"exact half size, centre", {540, 960}, {270, 480}, {540, 960}},
        {"full size", {1080, 1920}, {100, 1820}, {100, 100}},
        {"wide window: bars left and right", {1000, 960}, {230, 960}, {0, 0}},
        {"wide window: right edge of the canvas", {1000, 960}, {770, 0}, {1080, 1920}},
        {"wide window: a point on the left bar", {1000, 960}, {130, 480}, {-200, 960}},
        {"tall window: bars top and bottom", {540, 1160}, {0, 100}, {0, 1920}},
        {"tall window: canvas bottom", {540, 1160}, {540, 1060}, {1080, 0}},
        {"tall window: a point on the bottom bar", {540, 1160}, {270, 1110}, {540, -100}},
        {"high-DPI output, twice the points", {2160, 3840}, {1080, 1920}, {540, 960}},
    };
    for (const Case& c : cases) {
        const Letterbox box = Letterbox::Fit(kLogical, c.window);
        // For the 1000x960 window the scale is min(1000/1080, 960/1920) = 0.5, so the canvas is
        // 540 wide with bars of 230. The point (130,480) gives x = (130 - 230) / 0.5 = -200 and y
        // = 1920 - 480 / 0.5 = 960.
        const Vec2 got = box.ToLogical(c.point);
        EXPECT_NEAR(got.x, c.logical.x, 1e-3) << c.what;
        EXPECT_NEAR(got.y, c.logical.y, 1e-3) << c.what;
        // The way back has to work for points on the bars too, so neither direction may clamp to
        // the canvas.
        const Vec2 back = box.ToArea(got);
        EXPECT_NEAR(back.x, c.point.x, 1e-3) << c.what;
        EXPECT_NEAR(back.y, c.point.y, 1e-3) << c.what;
    }
}

TEST(Letterbox, CanvasAndRectsInTheArea) {
    // At scale 0.5 the 108x192 rect becomes 54x96. Its area y is that of its top edge: 960 - 96 =
    // 864.
    const Letterbox wide = Letterbox::Fit(kLogical, {1000, 960});
    EXPECT_EQ(wide.canvas(), (AreaRect{230, 0, 540, 960}));
    // The lower-left 108x192 logical rect lands at the bottom-left of the canvas.
    EXPECT_EQ(wide.ToArea(Rect{0, 0, 108, 192}), (AreaRect{230, 864, 54, 96}));
    const Letterbox tall = Letterbox::Fit(kLogical, {540, 1160});
    EXPECT_EQ(tall.canvas(), (AreaRect{0, 100, 540, 960}));
}

TEST(Letterbox, EmptyAreaKeepsAUsableMapping) {
    const Letterbox box = Letterbox::Fit(kLogical, {0, 0});
    // Fitting into nothing would give scale 0, and ToLogical would then divide by it.
    EXPECT_EQ(box.scale, 1.0f);
    EXPECT_EQ(box.ToLogical({0, 0}), (Vec2{0, 1920}));
}

}  // namespace
