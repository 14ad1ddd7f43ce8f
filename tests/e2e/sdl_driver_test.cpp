// The SDL driver on SDL's dummy video driver: drawing read back through screenshots, and the event pump.
#include <gtest/gtest.h>

#include <SDL.h>

#include <thread>

#include "platform/assets/AssetCatalog.h"
#include "platform/log/Log.h"
#include "platform/objects/Component.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/threads/MainThread.h"
#include "platform/ui/DrawItem.h"
#include "platform/ui/Renderer.h"
#include "platform/world/World.h"
#include "support/PixelProbe.h"
#include "support/SwapService.h"
#include "support/TempDir.h"

namespace {

using Engine::Color;
using Engine::DrawItem;
using Engine::DrawKind;
using Engine::Rect;
using Engine::Vec2;
using Testing::PixelProbe;
using Testing::Rgba;

// Checks the headless SDL app from both ends: what it draws and what it hears. Draw items pass
// through the app's renderer into a saved picture, which is loaded back and probed at logical
// points on a 1080 by 1920 canvas whose y runs up. For input, SDL events are pushed onto SDL's own
// queue, PumpEvents hands them to a world, and a world step comes before touches are read. The
// fixture builds a new app for each test, and the tests stop at once if it could not be made.
constexpr Color kBackground{0.1f, 0.2f, 0.3f, 1};
constexpr Color kRed{1, 0, 0, 1};

DrawItem Box(Rect dest, Color color, float rotation = 0) {
    DrawItem item;
    item.kind = DrawKind::Rect;
    item.dest = dest;
    item.color = color;
    item.rotation = rotation;
    // Turning about the centre keeps the box in place: {340, 940, 400, 40} pivots on (540, 960).
    item.pivot = dest.center();
    return item;
}

class SdlDriver : public ::testing::Test {
  protected:
    // The app is created in the body, after all members exist, so the log capture already listens
    // and the asset catalog is already installed while it starts.
    SdlDriver() {
        Engine::Log::SetConsole(false);
        Engine::Sdl::SdlOptions options;
        options.headless = true;
        app = Engine::Sdl::SdlApp::Create(options);
    }
    ~SdlDriver() override {
        // Destroyed by hand so that whatever it logs on the way out still falls in the quiet
        // period, before the console is switched back on.
        app.reset();
        Engine::Log::SetConsole(true);
    }

    // Draws the items over the background, saves the canvas and loads it back.
    PixelProbe Frame(const std::vector<DrawItem>& items) {
        Engine::Renderer& renderer = app->renderer();
        renderer.Begin(Engine::Sdl::SdlApp::kLogicalSize, kBackground);
        // List order is drawing order, so a later item covers or blends over an earlier one.
        for (const DrawItem& item : items) renderer.Draw(item);
        renderer.End();
        const auto file = dir / "frame.png";
        // Saved before Present, because SDL does not promise that the back buffer keeps its
        // contents after presenting. A second call in the same test overwrites the file.
        EXPECT_TRUE(app->SaveScreenshot(file));
        app->Present();
        std::string error;
        auto probe = PixelProbe::Load(file, &error);
        EXPECT_TRUE(probe) << error;
        return *probe;
    }

    Engine::LogCapture log;
    TestSupport::TempDir dir;
    Engine::AssetCatalog assets{TILELOOP_SOURCE_ASSETS};
    // Holds a pointer to the catalog above, so it must be declared after it: members are destroyed
    // in reverse order, and the scope ends first.
    Engine::ServicesScope installed{Testing::WithService(&Engine::Services::assets, &assets)};
    std::unique_ptr<Engine::Sdl::SdlApp> app;
};

TEST_F(SdlDriver, HeadlessUsesTheSoftwareRendererAtTheLogicalSize) {
    ASSERT_TRUE(app);
    EXPECT_EQ(app->rendererKind(), Engine::Sdl::RendererKind::Software);
    EXPECT_TRUE(log.Contains("Renderer: software (headless)"));
    const PixelProbe probe = Frame({});
    EXPECT_EQ(probe.width(), 1080);
    EXPECT_EQ(probe.height(), 1920);
    EXPECT_EQ(probe.At({540, 960}), Rgba::From(kBackground));
}

TEST_F(SdlDriver, BoxesLandAtTheirLogicalPlaceWithYUp) {
    ASSERT_TRUE(app);
    // The red box covers x 100 to 300 and y 100 to 200; the half-transparent blue one lies inside
    // it and is drawn second.
    const PixelProbe probe = Frame({Box({100, 100, 200, 100}, kRed), Box({150, 120, 50, 50}, {0, 0, 1, 0.5f})});
    EXPECT_EQ(probe.At({110, 190}), Rgba::From(kRed));
    EXPECT_EQ(probe.At({99, 150}), Rgba::From(kBackground));
    // With y running down, the red box would cover 1720 to 1820 here, and this point would be red.
    EXPECT_EQ(probe.At({110, 1810}), Rgba::From(kBackground));  // the mirrored place stays empty
    // Half blue over red: red keeps about 255 * 0.5 = 128 and blue gains about 127, with 3 allowed
    // for rounding.
    const Rgba blended = probe.At({175, 145});
    EXPECT_TRUE(PixelProbe::Near(blended, {128, 0, 127, 255}, 3)) << blended;
}

TEST_F(SdlDriver, RotationTurnsCounterClockwiseAboutThePivot) {
    ASSERT_TRUE(app);
    // A 400x40 bar turned 90 degrees about its centre stands upright.
    const PixelProbe probe = Frame({Box({340, 940, 400, 40}, kRed, 90)});
    // Upright, the bar covers x 520 to 560 and y 760 to 1160, so this point is inside it, while
    // (700, 960), inside the flat bar, is now bare.
    EXPECT_EQ(probe.At({540, 1120}), Rgba::From(kRed));
    EXPECT_EQ(probe.At({700, 960}), Rgba::From(kBackground));
}

TEST_F(SdlDriver, PicturesAndTextsAreDrawn) {
    ASSERT_TRUE(app);
    DrawItem tile;
    tile.kind = DrawKind::Sprite;
    tile.picture = "tile_2";
    tile.dest = {100, 100, 256, 256};
    DrawItem label;
    label.kind = DrawKind::Text;
    label.text = "Level 12";
    label.fontSize = 80;
    label.dest = {100, 1500, 800, 200};
    label.alignment = Engine::TextAnchor::MiddleCenter;
    const PixelProbe probe = Frame({tile, label});
    EXPECT_FALSE(PixelProbe::Near(probe.Average({228, 228}, 60), Rgba::From(kBackground), 10));
    // Counts near-white samples on a 4-point grid, in a band 80 high around the label's middle
    // line at y 1600. The threshold only asks for visible glyphs, not for exact shapes.
    int inked = 0;
    for (float x = 150; x < 850; x += 4)
        for (float y = 1560; y < 1640; y += 4) inked += PixelProbe::Near(probe.At({x, y}), {255, 255, 255, 255}, 60);
    EXPECT_GT(inked, 50);
    const float width = app->renderer().fontMetrics().LineWidth("Level 12", 80, false, {});
    EXPECT_GT(width, 250);
    EXPECT_LT(width, 450);
}

TEST_F(SdlDriver, LowQualityDrawsASmallerFrameInTheSamePlace) {
    ASSERT_TRUE(app);
    app->SetQualityLevel(0, 6);
    const PixelProbe probe = Frame({Box({100, 100, 200, 100}, kRed)});
    EXPECT_EQ(probe.At({110, 190}), Rgba::From(kRed));
    // Ten points from the edge, not one as in the full-size test, which leaves room for the
    // coarser pixels of a smaller frame.
    EXPECT_EQ(probe.At({90, 150}), Rgba::From(kBackground));
    // Levels count from 0, so 5 is the highest of 6; the same box must land in the same place
    // after switching back.
    app->SetQualityLevel(5, 6);
    EXPECT_EQ(Frame({Box({100, 100, 200, 100}, kRed)}).At({110, 190}), Rgba::From(kRed));
}

// Keeps each pause call in order, so a repeated pause or resume shows up as an extra entry.
class PauseRecorder : public Engine::Component {
  public:
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
    std::vector<bool> pauses;
};

void PushWindowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    // SDL copies the event into its queue, so the local one may go out of scope.
    SDL_PushEvent(&event);
}

// Motion and button events use different members of the SDL_Event union, so the fields are filled
// according to the type. Coordinates are window pixels with y running down.
void PushMouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.which = which;
        event.motion.x = x;
        event.motion.y = y;
    } else {
        event.button.which = which;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
    }
    SDL_PushEvent(&event);
}

// Finger positions are fractions of the window, from 0 to 1 with y running down. The touch device
// id is fixed, so fingers differ by their own id alone.
void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    SDL_PushEvent(&event);
}

TEST_F(SdlDriver, MouseIsTheFirstTouchInLogicalPointsAndSyntheticMouseIsDropped) {
    ASSERT_TRUE(app);
    Engine::World world;
    app->PumpEvents(world);  // whatever the window sent at start
    PushMouse(SDL_MOUSEBUTTONDOWN, 100, 1820);
    // If this were taken, the touch would move to (900, 1900) and the position check below would
    // fail.
    PushMouse(SDL_MOUSEMOTION, 900, 20, SDL_TOUCH_MOUSEID);  // made by SDL from a touch
    app->PumpEvents(world);
    world.Step(1.0f / 60);
    ASSERT_EQ(world.input().touchCount(), 1);
    EXPECT_EQ(world.input().GetTouch(0).phase, Engine::TouchPhase::Began);
    // The window's y is flipped: 1920 - 1820 = 100.
    EXPECT_EQ(world.input().GetTouch(0).position, (Vec2{100, 100}));
    // Move and release arrive in one pump, so the step must report both the button going up and
    // the place where it did.
    PushMouse(SDL_MOUSEMOTION, 300, 1820);
    PushMouse(SDL_MOUSEBUTTONUP, 300, 1820);
    app->PumpEvents(world);
    world.Step(1.0f / 60);
    EXPECT_TRUE(world.input().GetMouseButtonUp(0));
    EXPECT_EQ(world.input().mousePosition(), (Vec2{300, 100}));
}

TEST_F(SdlDriver, OnlyTheFirstFingerIsTheTouch) {
    ASSERT_TRUE(app);
    Engine::World world;
    app->PumpEvents(world);
    PushFinger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
    // The second finger goes down and moves while the first is held; the touch must stay at 0.5 *
    // 1080 = 540 and 0.5 * 1920 = 960.
    PushFinger(SDL_FINGERDOWN, 8, 0.1f, 0.1f);
    PushFinger(SDL_FINGERMOTION, 8, 0.2f, 0.2f);
    app->PumpEvents(world);
    world.Step(1.0f / 60);
    ASSERT_EQ(world.input().touchCount(), 1);
    EXPECT_EQ(world.input().GetTouch(0).position, (Vec2{540, 960}));
    // Lifting the second finger must not end the first one's touch, which moves on to x 0.25 *
    // 1080 = 270 and y (1 - 0.75) * 1920 = 480.
    PushFinger(SDL_FINGERUP, 8, 0.2f, 0.2f);
    PushFinger(SDL_FINGERMOTION, 7, 0.25f, 0.75f);
    app->PumpEvents(world);
    world.Step(1.0f / 60);
    EXPECT_EQ(world.input().GetTouch(0).phase, Engine::TouchPhase::Moved);
    EXPECT_EQ(world.input().GetTouch(0).position, (Vec2{270, 480}));
}

TEST_F(SdlDriver, LifecycleEventsPauseOnceResumeOnceAndCloseQuits) {
    ASSERT_TRUE(app);
    Engine::World world;
    auto& recorder = world.CreateObject("recorder").AddComponent<PauseRecorder>();
    app->PumpEvents(world);
    // Two events that both suspend the app, as a real minimise may send, must give a single pause;
    // the pair below must likewise give a single resume.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    const auto minimised = app->PumpEvents(world);
    EXPECT_TRUE(minimised.suspended);
    EXPECT_FALSE(minimised.quit);
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    const auto back = app->PumpEvents(world);
    EXPECT_FALSE(back.suspended);
    EXPECT_TRUE(back.resumed);
    // The world is never stepped here, so these calls came from PumpEvents itself.
    EXPECT_EQ(recorder.pauses, (std::vector<bool>{true, false}));
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_TRUE(app->PumpEvents(world).quit);
}

TEST_F(SdlDriver, AWakeFromAnotherThreadEndsTheIdleWait) {
    ASSERT_TRUE(app);
    Engine::World world;
    app->PumpEvents(world);
    const double start = app->Now();
    // The wake may come before or during the wait: either way the wait ends on it.
    std::thread waker([] { Engine::MainThread::Wake(); });
    app->WaitForEvents(30);
    waker.join();
    // A missed wake would use up the whole wait of 30 and break this limit.
    EXPECT_LT(app->Now() - start, 20);
    app->PumpEvents(world);  // the wake is read; the next one pushes again
    std::thread again([] { Engine::MainThread::Wake(); });
    // Joined before the wait starts, so this wake is already pending and the wait must notice it.
    again.join();
    app->WaitForEvents(30);
    EXPECT_LT(app->Now() - start, 20);
}

}  // namespace
