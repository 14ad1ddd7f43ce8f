// [TextureScale] Nearest and bilinear resizing against hand-computed pixels, edge sizes and bad sizes.
#include "framework/utilities/TextureScale.h"

#include <gtest/gtest.h>

#include "platform/log/Log.h"

namespace {

using Engine::Color;
using Korvo::Texture2D;
using Korvo::TextureScale;

// A texture whose red channel holds the given values, row 0 first (the bottom row).
Texture2D Reds(int width, int height, std::vector<float> reds) {
    Texture2D t(width, height);
    std::vector<Color> pixels;
    for (const float r : reds) pixels.push_back({r, 0.5f, 1, 1});
    t.SetPixels(std::move(pixels));
    return t;
}

std::vector<float> RedsOf(const Texture2D& t) {
    std::vector<float> reds;
    for (const Color& c : t.GetPixels()) reds.push_back(c.r);
    return reds;
}

void ExpectReds(const Texture2D& t, const std::vector<float>& expected) {
    const std::vector<float> reds = RedsOf(t);
    ASSERT_EQ(reds.size(), expected.size());
    for (size_t i = 0; i < reds.size(); ++i) EXPECT_NEAR(reds[i], expected[i], 1e-5f) << "pixel " << i;
}

TEST(TextureScaleTest, BilinearTwoByTwoToThreeByThree) {
    // Steps of (w - 1) / newW = 1/3 never reach the last source row or column, so red = a + 0.1 x + 0.2 y.
    Texture2D t = Reds(2, 2, {0.0f, 0.3f, 0.6f, 0.9f});
    TextureScale::Bilinear(t, 3, 3);
    EXPECT_EQ(t.width(), 3);
    EXPECT_EQ(t.height(), 3);
    ExpectReds(t, {0.0f, 0.1f, 0.2f, 0.2f, 0.3f, 0.4f, 0.4f, 0.5f, 0.6f});
    EXPECT_FLOAT_EQ(t.GetPixel(2, 2).g, 0.5f);  // channels that do not vary stay put
}

TEST(TextureScaleTest, BilinearShrinkBlendsNeighbours) {
    // 4x1 to 2x1: ratio 3/2, so x = 0 takes pixel 0 and x = 1 lies half way between pixels 1 and 2.
    Texture2D t = Reds(4, 1, {0.0f, 0.2f, 0.6f, 1.0f});
    TextureScale::Bilinear(t, 2, 1);
    ExpectReds(t, {0.0f, 0.4f});
}

TEST(TextureScaleTest, PointRepeatsNearestPixels) {
    Texture2D t = Reds(2, 2, {0.1f, 0.2f, 0.3f, 0.4f});
    TextureScale::Point(t, 4, 3);
    ExpectReds(t, {0.1f, 0.1f, 0.2f, 0.2f,    // y 0 -> row 0
                   0.1f, 0.1f, 0.2f, 0.2f,    // y 1 -> row 0 (2/3)
                   0.3f, 0.3f, 0.4f, 0.4f});  // y 2 -> row 1
}

TEST(TextureScaleTest, ASinglePixelSourceScalesWithoutReadingPastIt) {
    Texture2D t = Reds(1, 1, {0.7f});
    TextureScale::Bilinear(t, 3, 2);
    ExpectReds(t, std::vector<float>(6, 0.7f));
    Texture2D column = Reds(1, 2, {0.2f, 0.8f});
    TextureScale::Bilinear(column, 2, 4);
    ExpectReds(column, {0.2f, 0.2f, 0.35f, 0.35f, 0.5f, 0.5f, 0.65f, 0.65f});
}

TEST(TextureScaleTest, BadSizesAreLoggedAndLeaveTheTexture) {
    Engine::Log::SetConsole(false);
    Engine::LogCapture log;
    Texture2D t = Reds(2, 1, {0.1f, 0.2f});
    TextureScale::Bilinear(t, 0, 5);
    TextureScale::Point(t, 3, -1);
    EXPECT_EQ(t.width(), 2);
    ExpectReds(t, {0.1f, 0.2f});
    EXPECT_TRUE(
        log.Contains("TextureScale.Bilinear: cannot scale a 2x1 texture to 0x5; the texture is left as it was"));
    Texture2D empty;
    TextureScale::Point(empty, 4, 4);
    EXPECT_EQ(empty.width(), 0);
    EXPECT_EQ(log.Texts(Engine::LogLevel::Error).size(), 3u);
    Engine::Log::SetConsole(true);
}

}  // namespace
