// [e2e][GameScene][Layout] The play screen on windows of every shape, with and without a banner: the
// target's cells stay readable, nothing covers anything, taps reach the buttons beside a real banner
// strip, the target opens large on a tap, and a resize re-lays the screen with input still aligned.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameScene.h"
#include "local/LocalAdNetworkView.h"
#include "game/play/GameplayControl.h"
#include "game/play/PlayLayout.h"
#include "game/play/PlayScreenLayout.h"
#include "game/progress/GameManager.h"
#include "game/windows/WindowManager.h"
#include "platform/input/Camera.h"
#include "platform/objects/Object.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteRenderer.h"
#include "support/AdTestFixture.h"

namespace {

using Engine::Rect;
using Engine::Vec2;

class PlayScreenLayoutTest : public Testing::AdFixture {
  protected:
    PlayScreenLayoutTest() {
        Korvo::AdvertisementManager& manager = AddManager();
        Frame();
        manager.RegisterAdManager(adapter);
    }
    Engine::Services Stores() {
        Engine::Services set = Engine::Services::Current();
        set.playerPrefs = &playerPrefs;
        return set;
    }
    // The game scene on a `window`-sized screen, level 1 on the play screen, its tutorial closed.
    void Play(Vec2 window, float bannerHeight = 0) {
        world.screenSize = window;
        adapter.bannerSlot = {Engine::AdBannerPosition::Bottom, bannerHeight};
        App::BuildGameScene(world);
        Run(1.1f);
        Game::GameManager::SelectLevel(1);
        Game::WindowManager::OpenWindow(Game::WindowName::GW_PLAY);
        Run(1.1f);
        Control().CloseTutorialImage();
        Frame();
    }
    static Game::GameplayControl& Control() { return *Game::GameplayControl::instance; }
    const Engine::Camera& Camera() const { return *Engine::Camera::main(world); }
    Rect ScreenRectOf(const char* name) const {
        const Engine::Object* object = world.Find(name);
        return object ? object->GetComponent<Engine::RectTransform>()->screenRect() : Rect{};
    }
    // World rectangle centred on `centre`, `side` units wide, on the screen.
    Rect OnScreen(Engine::Vec3 centre, float side) const {
        const Vec2 low = Camera().WorldToScreenPoint(centre - Engine::Vec3{side / 2, side / 2, 0}).xy();
        const Vec2 high = Camera().WorldToScreenPoint(centre + Engine::Vec3{side / 2, side / 2, 0}).xy();
        return {low.x, low.y, high.x - low.x, high.y - low.y};
    }
    // Drawn side of a target cell, in screen pixels.
    float TargetCellPixels() const {
        const Engine::SpriteRenderer& cell = *Control().view().cells()(0, 0)->render;
        return cell.sprite.worldSize().x * cell.object().lossyScale().x * Camera().pixelsPerWorldUnit();
    }
    Vec2 SlotOnScreen(int column, int row) const {
        return Camera().WorldToScreenPoint(Control().view().SlotPosition(column, row)).xy();
    }
    void DragRow(int column, int row, float cells) {
        const Vec2 from = SlotOnScreen(column, row);
        const float pixels = cells * Camera().pixelsPerWorldUnit();
        DragScreen(from, {pixels, 0});
        Run(0.4f);
    }

    Testing::FakeAdapter adapter{0};
    Engine::PlayerPrefs playerPrefs{dir / "PlayerPrefs.json"};
    Engine::ServicesScope stores{Stores()};
};

// Rectangles that only touch may meet by a rounding error of the scaling.
Rect Inner(const Rect& r) { return {r.x + 0.01f, r.y + 0.01f, r.width - 0.02f, r.height - 0.02f}; }

struct Window {
    const char* name;
    Vec2 size;
    float banner;  // logical pixels the bottom banner takes
};

// Board, target picture, counters and every button, each on the screen, none over another or the banner.
TEST_F(PlayScreenLayoutTest, TargetCellsStayReadableAndNothingOverlapsOnEveryWindow) {
    const Window windows[] = {{"reference portrait", {1080, 1920}, 168},
                              {"desktop portrait", {540, 960}, 84},
                              {"desktop landscape", {960, 540}, 47},
                              {"small portrait", {320, 480}, 42},
                              {"small landscape", {480, 320}, 28},
                              {"tall phone", {1080, 2340}, 168},
                              {"square", {800, 800}, 70},
                              {"wide, no banner", {1920, 1080}, 0}};
    Play({540, 960});
    for (const Window& w : windows) {
        SCOPED_TRACE(w.name);
        world.screenSize = w.size;  // the window resized, the banner's strip with it
        adapter.bannerSlot = {Engine::AdBannerPosition::Bottom, w.banner};
        Frame();

        EXPECT_GE(TargetCellPixels(), Game::PlayScreenLayout::kMinTargetCellPixels);
        const Engine::Vec3 first = Control().view().cells()(0, 0)->object().position();
        const Engine::Vec3 last = Control().view().cells()(5, 5)->object().position();
        const float targetSide = (last.x - first.x) * 6 / 5;
        struct Part {
            std::string name;
            Rect rect;
        };
        std::vector<Part> parts = {{"board", OnScreen(Control().objects().board->position(), 8)},
                                   {"target", OnScreen((first + last) * 0.5f, targetSide)}};
        if (w.banner > 0) parts.push_back({"banner", {0, 0, w.size.x, w.banner}});
        for (const char* name : {"UndoButton", "ReplayButton", "HintButton", "Pause", "Tutorial", "SoundButton",
                                 "StageCaption", "Stage", "MovesCaption", "Moves"})
            parts.push_back({name, ScreenRectOf(name)});
        const Rect screen{0, 0, w.size.x, w.size.y};
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const Rect& r = parts[i].rect;
            EXPECT_GT(r.width, 0) << parts[i].name;
            EXPECT_TRUE(screen.Contains({r.x + 0.5f, r.y + 0.5f}) &&
                        screen.Contains({r.x + r.width - 0.5f, r.y + r.height - 0.5f}))
                << parts[i].name << " leaves the screen";
            for (std::size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(Game::Overlap(Inner(parts[i].rect), parts[j].rect))
                    << parts[i].name << " / " << parts[j].name;
        }
    }
}

// The house banner's own strip takes touches; the buttons sit above it, so a tap on them reaches them.
TEST_F(PlayScreenLayoutTest, BesideARealBannerStripUndoAndHintTakeTheirTaps) {
    Play({540, 960});
    const Engine::Ref<Engine::Object> banner =
        Engine::LocalAdNetworkView::ShowBanner(world, Engine::AdBannerPosition::Bottom, [] {});
    adapter.bannerSlot = {Engine::AdBannerPosition::Bottom, Engine::LocalAdNetworkView::BannerHeight(*banner)};
    Frame();
    const Game::BoardModel start = Control().ShownBoard();
    DragRow(3, 3, 1);
    ASSERT_NE(Control().ShownBoard(), start);

    const Vec2 undo = ScreenRectOf("UndoButton").center();
    EXPECT_EQ(&Engine::EventSystem::RaycastUI(world, undo)->object(), world.Find("UndoButton"));
    TapScreen(undo);
    EXPECT_EQ(Control().ShownBoard(), start);
    TapScreen(ScreenRectOf("HintButton").center());
    EXPECT_TRUE(Control().hints().isHinting());
}

TEST_F(PlayScreenLayoutTest, ATapShowsTheTargetLargeUntilTheNextTapAndNoDragReachesTheBoard) {
    Play({480, 320});
    const Game::TargetZoom& zoom = *Control().objects().targetZoom;
    TapScreen(ScreenRectOf("TargetButton").center());
    ASSERT_TRUE(zoom.isOpen());
    EXPECT_FALSE(Control().CanDrag());
    const Rect panel = zoom.panel->GetComponent<Engine::RectTransform>()->screenRect();
    EXPECT_NEAR(panel.center().x, 240, 0.5f);
    EXPECT_NEAR(panel.center().y, 160, 0.5f);
    EXPECT_GE(ScreenRectOf("Large_0_0").width, 1.5f * TargetCellPixels());

    const Game::BoardModel before = Control().ShownBoard();
    DragRow(3, 3, 1);  // the touch lands on the dim layer: it closes the view and moves nothing
    EXPECT_FALSE(zoom.isOpen());
    EXPECT_EQ(Control().ShownBoard(), before);
    EXPECT_EQ(Control().moveCount(), 0);

    TapScreen(ScreenRectOf("TargetButton").center());
    ASSERT_TRUE(zoom.isOpen());
    TapScreen({5, 5});  // anywhere
    EXPECT_FALSE(zoom.isOpen());
    DragRow(3, 3, 1);
    EXPECT_EQ(Control().moveCount(), 1);
}

// A window turned from portrait to landscape: the board moves beside the column, and a drag at the
// new place of its tiles moves their row.
TEST_F(PlayScreenLayoutTest, AResizeRelaysTheScreenAndDragsStillHitTheirTiles) {
    Play({540, 960});
    const Vec2 portraitSlot = SlotOnScreen(3, 3);
    EXPECT_FALSE(world.Find("GW_PLAY")->GetComponent<Game::PlayScreenLayout>()->layout().sideBySide);
    world.screenSize = {960, 540};
    Frame();
    EXPECT_TRUE(world.Find("GW_PLAY")->GetComponent<Game::PlayScreenLayout>()->layout().sideBySide);
    EXPECT_NE(SlotOnScreen(3, 3), portraitSlot);

    Game::BoardModel expected = Control().ShownBoard();
    expected.Shift({Game::ShiftDirection::Right, 2, 1});  // the third row, one cell
    DragRow(3, 3, 1);
    EXPECT_EQ(Control().ShownBoard(), expected);
}

// A turn of the phone in the middle of a drag: the board moves to its new place, so the line is let go
// where it stood; the finger, still down and moving, drags nothing until it lifts and touches again.
TEST_F(PlayScreenLayoutTest, ATurnMidDragLetsTheLineGoWhereItStood) {
    Play({390, 844});
    const Vec2 from = SlotOnScreen(3, 3);
    const float cell = Camera().pixelsPerWorldUnit();
    TouchDown(from);
    Frame();
    TouchMove(from + Vec2{1.2f * cell, 0});
    Frame();
    ASSERT_TRUE(Control().drag().isMoving());
    world.screenSize = {844, 390};
    Frame();
    EXPECT_FALSE(Control().drag().isMoving());
    Run(0.4f);
    const Game::BoardModel held = Control().ShownBoard();  // settled on whole cells, as a release there
    EXPECT_EQ(Control().view().Shown(), held);
    TouchMove(from + Vec2{3 * cell, 0});
    Frames(5);
    TouchUp(from + Vec2{3 * cell, 0});
    Run(0.4f);
    EXPECT_EQ(Control().ShownBoard(), held);
    EXPECT_EQ(Control().view().Shown(), held);
}

}  // namespace
