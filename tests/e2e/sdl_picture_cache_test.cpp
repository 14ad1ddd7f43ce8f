// Software drawing through pre-scaled pictures: the same pixels as SDL's own scaling, and bounded memory.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/AssetCatalog.h"
#include "platform/log/Log.h"
#include "platform/sdl/ScaledPictureCache.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/ui/DrawItem.h"
#include "support/SoftwareCanvas.h"
#include "support/SwapService.h"

namespace {

using Engine::Color;
using Engine::DrawItem;
using Engine::DrawKind;
using Engine::Rect;
using Engine::Sdl::RenderQuality;
using Engine::Sdl::ScaledPictureCache;
using Engine::Sdl::SdlRenderer;

constexpr Engine::Vec2 kScreen{1080, 1920};

DrawItem Picture(const char* name, Rect dest, Color color = Color::White()) {
    DrawItem item;
    item.kind = DrawKind::Image;
    item.picture = name;
    item.dest = dest;
    item.color = color;
    item.pivot = dest.center();
    return item;
}

// Draws item lists on the software canvas and compares what it drew.
class SoftwareDrawing : public ::testing::Test {
  protected:
    SoftwareDrawing() { Engine::Log::SetConsole(false); }
    ~SoftwareDrawing() override { Engine::Log::SetConsole(true); }

    void Draw(const std::vector<DrawItem>& items) {
        renderer->Begin(kScreen, {0.1f, 0.2f, 0.3f, 1});
        for (const DrawItem& item : items) renderer->Draw(item);
        renderer->End();
        SDL_RenderFlush(sdl);
    }

    std::vector<Uint32> Frame(const std::vector<DrawItem>& items) {
        Draw(items);
        return canvas.Pixels();
    }

    // The largest difference of any channel of any pixel.
    static int LargestDifference(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
        int largest = 0;
        for (std::size_t i = 0; i < a.size(); ++i)
            for (int shift : {0, 8, 16})
                largest = std::max(largest, std::abs(static_cast<int>((a[i] >> shift) & 0xFF) -
                                                     static_cast<int>((b[i] >> shift) & 0xFF)));
        return largest;
    }

    Engine::LogCapture log;
    Engine::AssetCatalog assets{TILELOOP_SOURCE_ASSETS};
    Engine::ServicesScope installed{Testing::WithService(&Engine::Services::assets, &assets)};
    TestSupport::SoftwareCanvas canvas;
    SDL_Renderer* sdl = canvas.sdl;
    std::unique_ptr<SdlRenderer>& renderer = canvas.renderer;
};

// A game-like frame: opaque background, scaled tiles at fractional places, a tinted translucent
// overlay, a translucent box and the dimming fade over everything.
std::vector<DrawItem> SceneItems() {
    DrawItem box;
    box.kind = DrawKind::Rect;
    box.dest = {600, 300, 300, 200};
    box.color = {1, 0, 0, 0.5f};
    return {Picture("background", {0, 0, 1080, 1920}),
            Picture("tile_2", {100.4f, 200.7f, 135, 135}),
            Picture("tile_5", {235.6f, 200.7f, 135.3f, 135.3f}),
            Picture("level_button", {69, 489, 210, 210}),
            Picture("level_button", {69, 489, 210, 210}, {0.05f, 0.06f, 0.14f, 0.6f}),
            Picture("button_round", {155, 1520, 170, 170}, {0.78f, 0.78f, 0.78f, 0.5f}),
            Picture("title", {220, 1230, 640, 160}),
            box,
            Picture("fade", {0, 0, 1080, 1920}, {0.09f, 0.11f, 0.22f, 0.6f})};
}

TEST_F(SoftwareDrawing, PreScaledPicturesLookLikeSdlScalingAtEveryQuality) {
    ASSERT_TRUE(renderer) << SDL_GetError();
    for (int level : {5, 2, 0}) {
        SCOPED_TRACE(level);
        renderer->SetQuality(RenderQuality::ForLevel(level, 6));
        const std::vector<DrawItem> items = SceneItems();
        const std::vector<Uint32> direct = Frame(items);  // sizes not steady yet: SDL scales
        Draw(items);
        const std::vector<Uint32> cached = Frame(items);
        EXPECT_GE(renderer->scaledPictures().entries(), 7u);
        EXPECT_LE(LargestDifference(direct, cached), 2);  // rounding of the tint and the blend
    }
}

// Pictures are held once, their texture over the pixels the scaled copies are made from; drawn 1:1
// they look as SDL draws the file's pixels through an ARGB texture of its own.
TEST_F(SoftwareDrawing, UnscaledPicturesLookLikeSdlDrawingTheFile) {
    ASSERT_TRUE(renderer) << SDL_GetError();
    struct Case {
        const char* name;
        int size;
        float alpha;
    };
    for (const Case& c : {Case{"tile_2", 128, 1}, Case{"tile_2", 128, 0.5f}, Case{"level_button", 192, 1},
                          Case{"level_button", 192, 0.5f}}) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.alpha));
        const Rect dest{100, 1920 - 300 - static_cast<float>(c.size), static_cast<float>(c.size),
                        static_cast<float>(c.size)};
        const std::vector<Uint32> ours = Frame({Picture(c.name, dest, {1, 1, 1, c.alpha})});

        const auto path = assets.PicturePath(c.name);
        ASSERT_TRUE(path);
        SDL_Surface* loaded = IMG_Load(path->string().c_str());
        ASSERT_NE(loaded, nullptr);
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(argb, nullptr);
        SDL_Texture* file = SDL_CreateTextureFromSurface(sdl, argb);
        SDL_FreeSurface(argb);
        ASSERT_NE(file, nullptr);
        SDL_SetTextureBlendMode(file, SDL_BLENDMODE_BLEND);
        SDL_SetTextureAlphaMod(file, static_cast<Uint8>(std::lround(c.alpha * 255)));
        SDL_SetRenderDrawColor(sdl, 26, 51, 77, 255);  // the frame's background
        SDL_RenderClear(sdl);
        const SDL_Rect at{100, 300, c.size, c.size};
        SDL_RenderCopy(sdl, file, nullptr, &at);
        SDL_RenderFlush(sdl);
        SDL_DestroyTexture(file);
        EXPECT_EQ(LargestDifference(ours, canvas.Pixels()), 0);
    }
}

TEST_F(SoftwareDrawing, RotatedAndFlippedPicturesDrawTheSameOnceSteady) {
    ASSERT_TRUE(renderer) << SDL_GetError();
    DrawItem turned = Picture("tile_2", {300, 300, 135, 135});
    turned.rotation = 30;
    DrawItem flipped = Picture("icon_left", {600, 300, 105.4f, 105.4f});
    flipped.flipX = true;
    const std::vector<Uint32> first = Frame({turned, flipped});
    Draw({turned, flipped});
    EXPECT_EQ(LargestDifference(first, Frame({turned, flipped})), 0);
}

TEST_F(SoftwareDrawing, AnimatedSizesStayBoundedAndIdleOnesGo) {
    ASSERT_TRUE(renderer) << SDL_GetError();
    for (int frame = 0; frame < 200; ++frame) {
        const float size = 135 + static_cast<float>(frame % 40);  // a new pixel size every frame
        Draw({Picture("tile_3", {100, 100, size, size})});
    }
    EXPECT_EQ(renderer->scaledPictures().entries(), 0u);
    for (int frame = 0; frame < 400; ++frame) {
        const float size = 135 + 40 * static_cast<float>(frame % 200) / 200;  // slow: each size held a few frames
        Draw({Picture("tile_3", {100, 100, size, size})});
        ASSERT_LE(renderer->scaledPictures().entries(), ScaledPictureCache::kMaxEntries);
        ASSERT_LE(renderer->scaledPictures().pixels(), renderer->scaledPictures().pixelCap());
    }
    for (std::uint64_t frame = 0; frame <= ScaledPictureCache::kIdleFrames + 1; ++frame) Draw({});
    EXPECT_EQ(renderer->scaledPictures().entries(), 0u);
    Frame({Picture("tile_3", {100, 100, 150, 150})});
    Frame({Picture("tile_3", {100, 100, 150, 150})});
    EXPECT_EQ(renderer->scaledPictures().entries(), 1u);
    for (std::uint64_t frame = 0; frame <= ScaledPictureCache::kIdleFrames + 1; ++frame) Draw({});
    EXPECT_EQ(renderer->scaledPictures().entries(), 0u);
    EXPECT_EQ(renderer->scaledPictures().pixels(), 0);
}

// Pictures drawn only through their scaled copies let go of their pixels; a new size (a resized
// window) loads them again and draws what a renderer that never let go draws.
TEST_F(SoftwareDrawing, PixelsOfPicturesDrawnOnlyScaledGoAndComeBackForNewSizes) {
    ASSERT_TRUE(renderer) << SDL_GetError();
    std::vector<DrawItem> items = SceneItems();
    items.push_back(Picture("tile_1", {700, 900, 128, 128}));  // 1:1: its own texture is drawn, kept
    for (int frame = 0; frame < 12; ++frame) Draw(items);
    EXPECT_EQ(renderer->heldPicturePixels(), 128 * 128);
    const std::vector<Uint32> steady = Frame(items);

    std::vector<DrawItem> resized = items;
    for (DrawItem& item : resized) {
        item.dest = {item.dest.x * 0.8f, item.dest.y * 0.8f, item.dest.width * 0.8f, item.dest.height * 0.8f};
        item.pivot = item.dest.center();
    }
    for (int frame = 0; frame < 12; ++frame) Draw(resized);
    const std::vector<Uint32> ours = Frame(resized);
    EXPECT_EQ(renderer->heldPicturePixels(), 0);

    TestSupport::SoftwareCanvas fresh;
    ASSERT_TRUE(fresh.renderer);
    for (const auto* list : {&resized, &resized, &resized}) {
        fresh.renderer->Begin(kScreen, {0.1f, 0.2f, 0.3f, 1});
        for (const DrawItem& item : *list) fresh.renderer->Draw(item);
        fresh.renderer->End();
    }
    EXPECT_EQ(LargestDifference(ours, fresh.Pixels()), 0);
    EXPECT_EQ(LargestDifference(steady, Frame(items)), 0);  // and back at the first size
}

// Pictures on screen keep their pixels and their scaled copies while frames redraw only other parts: a
// later whole redraw (a wrap, a popup) must not decode a PNG again in the middle of a drag.
TEST_F(SoftwareDrawing, PicturesOnScreenKeepTheirPixelsAndScaledCopiesThroughPartialRedraws) {
    ASSERT_TRUE(renderer) << SDL_GetError();
    const std::vector<DrawItem> items = SceneItems();
    const Engine::Color background{0.1f, 0.2f, 0.3f, 1};
    for (int frame = 0; frame < 3; ++frame) renderer->DrawFrame(kScreen, background, items, {});
    const std::int64_t held = renderer->heldPicturePixels();
    const std::size_t scaled = renderer->scaledPictures().entries();
    ASSERT_GT(held, 0);
    ASSERT_GT(scaled, 0u);
    const std::vector<Engine::Rect> elsewhere{{1000, 1850, 10, 10}};
    for (std::uint64_t frame = 0; frame <= ScaledPictureCache::kIdleFrames + 2; ++frame)
        renderer->DrawFrame(kScreen, background, items, elsewhere);
    EXPECT_EQ(renderer->heldPicturePixels(), held);
    EXPECT_GE(renderer->scaledPictures().entries() + 1, scaled);  // the partial frames may retire one size
    // Off screen they go as before.
    for (std::uint64_t frame = 0; frame <= ScaledPictureCache::kIdleFrames + 2; ++frame)
        renderer->DrawFrame(kScreen, background, {}, {});
    EXPECT_EQ(renderer->scaledPictures().entries(), 0u);
}

// A frame's new pictures are decoded together on several threads: the same pixels as one by one,
// a missing one drawn as a box by both.
TEST_F(SoftwareDrawing, PicturesDecodedTogetherDrawAsThoseDecodedOneByOne) {
    ASSERT_TRUE(renderer) << SDL_GetError();
    std::vector<DrawItem> items = SceneItems();
    items.push_back(Picture("no_such_picture", {700, 900, 100, 100}));
    items.push_back(Picture("tile_1", {700, 1100, 128, 128}));
    const std::vector<Uint32> oneByOne = Frame(items);

    TestSupport::SoftwareCanvas together;
    ASSERT_TRUE(together.renderer);
    together.renderer->DrawFrame(kScreen, {0.1f, 0.2f, 0.3f, 1}, items, {});
    EXPECT_EQ(LargestDifference(oneByOne, together.Pixels()), 0);
}

// Pictures asked for ahead (a popup about to open) are decoded elsewhere and taken when drawn, with
// the pixels of pictures never asked for; one never drawn is let go of after a while.
TEST_F(SoftwareDrawing, PreparedPicturesDrawAsThoseLoadedWhenDrawn) {
    ASSERT_TRUE(renderer) << SDL_GetError();
    const std::vector<DrawItem> items = SceneItems();
    const std::vector<Uint32> plain = Frame(items);

    TestSupport::SoftwareCanvas prepared;
    ASSERT_TRUE(prepared.renderer);
    const std::vector<std::string> names{"background", "tile_2", "title", "panel", "no_such_picture"};
    prepared.renderer->PreparePictures(names);
    EXPECT_EQ(prepared.renderer->preparingPictures(), 4u);  // the missing one has no file to decode
    prepared.renderer->Begin(kScreen, {0.1f, 0.2f, 0.3f, 1});
    for (const DrawItem& item : items) prepared.renderer->Draw(item);
    prepared.renderer->End();
    EXPECT_EQ(LargestDifference(plain, prepared.Pixels()), 0);
    EXPECT_EQ(prepared.renderer->preparingPictures(), 1u);  // the panel, not drawn
    for (int frame = 0; frame < 1000 && prepared.renderer->preparingPictures() > 0; ++frame)
        prepared.renderer->DrawFrame(kScreen, {0.1f, 0.2f, 0.3f, 1}, {}, {});
    EXPECT_EQ(prepared.renderer->preparingPictures(), 0u);
}

TEST_F(SoftwareDrawing, CacheStaysWithinItsCapsUnderManySteadySizes) {
    ASSERT_TRUE(sdl) << SDL_GetError();
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(source);
    ScaledPictureCache cache(sdl);
    cache.SetPixelCap(200'000);
    for (int frame = 0; frame < 50; ++frame) {
        for (int size = 10; size < 210; ++size) cache.Get(1, source, size, size, false);
        EXPECT_LE(cache.entries(), ScaledPictureCache::kMaxEntries);
        // What one frame draws may pass the cap, up to its bound for a frame.
        EXPECT_LE(cache.pixels(), ScaledPictureCache::kOnScreenCapFactor * cache.pixelCap());
        cache.EndFrame();
    }
    EXPECT_GT(cache.entries(), 0u);
    EXPECT_EQ(cache.Get(1, source, 1000, 1000, false), nullptr);  // never fits
    cache.Get(1, source, 1000, 1000, false);
    EXPECT_LE(cache.pixels(), ScaledPictureCache::kOnScreenCapFactor * cache.pixelCap());  // the last frame's
    cache.SetPixelCap(10'000);
    EXPECT_LE(cache.pixels(), 10'000);
    SDL_FreeSurface(source);
}

// A screen whose copies pass the cap (a popup over a full-screen background and board) keeps what it
// draws: the next frame scales nothing again, where taking the oldest copy scaled one per frame.
TEST_F(SoftwareDrawing, CopiesDrawnInAFrameAreNotTakenForAnotherOfTheSameFrame) {
    ASSERT_TRUE(sdl) << SDL_GetError();
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(source);
    ScaledPictureCache cache(sdl);
    cache.SetPixelCap(10'000);
    const auto frame = [&] {
        cache.Get(1, source, 80, 80, false);  // 6,400 pixels each: the two pass the cap
        cache.Get(2, source, 80, 80, false);
        cache.EndFrame();
    };
    frame();
    frame();  // steady: both made
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(cache.Has(1, 80, 80, false)) << "frame " << i;
        EXPECT_TRUE(cache.Has(2, 80, 80, false)) << "frame " << i;
        frame();
    }
    // A copy from an earlier frame still makes room.
    cache.Get(3, source, 80, 80, false);
    cache.EndFrame();
    EXPECT_NE(cache.Get(3, source, 80, 80, false), nullptr);
    EXPECT_LE(cache.pixels(), cache.pixelCap());
    SDL_FreeSurface(source);
}

TEST_F(SoftwareDrawing, TintIsMultipliedIntoTheScaledPixels) {
    ASSERT_TRUE(sdl) << SDL_GetError();
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(source);
    SDL_FillRect(source, nullptr, 0xFFFFFFFFu);
    ScaledPictureCache cache(sdl);
    const Uint32 tint = 0x80402010u;
    EXPECT_EQ(cache.Get(1, source, 8, 8, false, tint), nullptr);  // asked once: not steady yet
    cache.EndFrame();
    SDL_Texture* texture = cache.Get(1, source, 8, 8, false, tint);
    ASSERT_TRUE(texture);
    EXPECT_EQ(cache.Get(1, source, 8, 8, false, tint), texture);
    // Drawn without blending, the texture's pixels land as they are.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    const SDL_Rect at{0, 0, 8, 8};
    SDL_RenderCopy(sdl, texture, nullptr, &at);
    SDL_RenderFlush(sdl);
    EXPECT_EQ(canvas.Pixels()[0] & 0xFFFFFF, 0x402010u);
    SDL_FreeSurface(source);
}

}  // namespace
