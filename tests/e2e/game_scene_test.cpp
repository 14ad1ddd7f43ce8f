// [e2e][GameScene] The authored game scene in process: its buttons are bound to the screens' actions,
// the level grid shows locked levels, and the sound button of every screen switches all of them.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/GameScene.h"
#include "framework/popups/KorvoToast.h"
#include "framework/popups/KorvoToastTemplate.h"
#include "game/audio/AudioManager.h"
#include "game/definitions/GameDefine.h"
#include "game/play/GameplayControl.h"
#include "game/progress/GameManager.h"
#include "game/ui/GW_SELECT_LEVEL.h"
#include "game/ui/GameplayUI.h"
#include "game/ui/KeyboardFocus.h"
#include "game/ui/LevelButton.h"
#include "game/ui/PopupEndless.h"
#include "game/ui/PopupWin.h"
#include "game/ui/TutorialCard.h"
#include "game/windows/WindowManager.h"
#include "platform/app/Application.h"
#include "platform/assets/AssetCatalog.h"
#include "platform/input/Camera.h"
#include "platform/input/Key.h"
#include "platform/registry/Services.h"
#include "platform/storage/FileBackedPrefs.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace {

using Engine::Vec2;
using Game::GameManager;
using Game::GameState;

// Canvas points of the authored layout (GameScreens.cpp).
constexpr Vec2 kLevel1{174, 1326};
constexpr Vec2 kLevel2{418, 1326};
constexpr Vec2 kPause{115, 1805};
constexpr Vec2 kTutorial{795, 1805};
constexpr Vec2 kSound{965, 1805};
constexpr Vec2 kPauseContinue{540, 1080};
constexpr Vec2 kPauseLevels{540, 880};
constexpr Vec2 kNextPage{840, 315};

class GameSceneTest : public Testing::WorldFixture {
  protected:
    GameSceneTest() {
        app.SetDevelopmentBuildForTests(false);
        App::BuildGameScene(world);
        Run(1.1f);  // the grid has faded in
    }
    Engine::Services Stores() {
        Engine::Services set = Engine::Services::Current();
        set.application = &app;
        set.playerPrefs = &prefs;
        return set;
    }
    Engine::Object& Screen(Game::WindowName name) const { return *Game::WindowManager::GetWindowByName(name)->obj; }
    bool Showing(Game::WindowName name) const { return Screen(name).activeSelf(); }
    void Tap(Vec2 point) {
        TapScreen(point);
        Run(1.1f);  // any fade it started is over
    }

    // Presses on board tile [column, row], drags the pointer `cells` world units sideways over a few
    // frames, releases, and lets the tiles settle.
    void DragRow(int column, int row, float cells) {
        const Engine::Camera& camera = *Engine::Camera::main(world);
        const Vec2 from =
            camera.WorldToScreenPoint(Game::GameplayControl::instance->view().SlotPosition(column, row)).xy();
        const float pixels = cells * camera.pixelsPerWorldUnit();
        DragScreen(from, {pixels, 0});
        Run(0.4f);
    }
    static const Game::BoardModel& Board() { return Game::GameplayControl::instance->ShownBoard(); }

    // A key pressed for one frame; the name of the button the keyboard focus is on ("none").
    void Press(Engine::Key key) {
        world.input().KeyDown(key, false);
        Frame();
    }
    std::string FocusedName() const {
        const Engine::Button* button = world.FindObjectOfType<Game::KeyboardFocus>()->focused();
        return button ? button->object().name() : std::string("none");
    }

    TestSupport::TempDir dir;
    Engine::Application app{dir.path()};
    Engine::PlayerPrefs prefs{dir / "PlayerPrefs.json"};
    Engine::ServicesScope stores{Stores()};
};

TEST_F(GameSceneTest, TheSceneHoldsItsClipsUndecodedUntilADriverPlaysThem) {
    const Game::AudioManager* manager = Game::AudioManager::instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_FALSE(manager->listAudioStruct.empty());
    for (const auto& entry : manager->listAudioStruct) {
        ASSERT_NE(entry.clip, nullptr);
        EXPECT_GT(entry.clip->samples(), 0) << entry.clip->name();
        EXPECT_FALSE(entry.clip->loaded()) << entry.clip->name();
    }
}

TEST_F(GameSceneTest, GridOpensWithLevelOneUnlockedAndTheRestLocked) {
    ASSERT_TRUE(Showing(Game::WindowName::GW_SELECT_LEVEL));
    EXPECT_FALSE(Showing(Game::WindowName::GW_MENU));
    EXPECT_FALSE(Showing(Game::WindowName::GW_PLAY));
    EXPECT_EQ(GameManager::gameState, GameState::SELECT_LEVEL);
    const auto& buttons = Game::GW_SELECT_LEVEL::instance->listLevelButtons;
    ASSERT_EQ(buttons.size(), 16u);
    EXPECT_FALSE(buttons[0]->oLock->activeSelf());
    EXPECT_TRUE(buttons[1]->oLock->activeSelf());

    Tap(kLevel2);  // locked
    EXPECT_TRUE(Showing(Game::WindowName::GW_SELECT_LEVEL));
    Tap(kNextPage);
    EXPECT_EQ(Game::GW_SELECT_LEVEL::instance->levelPage(), 1);
    EXPECT_EQ(buttons[0]->level, 17);
}

// A swipe across the grid turns one page, to the left the next, to the right back; the level button it
// began on opens nothing. A short or a mostly upright slide turns nothing, and a tap still opens a level.
TEST_F(GameSceneTest, ASwipeAcrossTheGridTurnsItsPage) {
    const Game::GW_SELECT_LEVEL& grid = *Game::GW_SELECT_LEVEL::instance;
    world.Build([&] { world.Instantiate(Korvo::BuildKorvoToastTemplate, "Toast"); });  // where a locked level says so
    ASSERT_NE(Korvo::KorvoToast::instance.get(), nullptr);
    // Within level 1's own button: the page turns, and neither level 1 nor level 17 (locked, with a
    // toast), which stands under the finger when it lifts, takes the press.
    DragScreen({275, 1326}, {-195, 0});
    Run(0.5f);
    EXPECT_EQ(grid.levelPage(), 1);
    EXPECT_TRUE(Showing(Game::WindowName::GW_SELECT_LEVEL));
    EXPECT_FALSE(Korvo::KorvoToast::instance->isShowing);
    const struct {
        Vec2 from, by;
        int page;
    } swipes[] = {
        {kLevel1, {600, 0}, 0},    {kLevel1, {600, 0}, 0},  // to the right on the first page: there is none before
        {kLevel2, {-600, 40}, 1},                           // across the locked level 2, to the left
        {kLevel1, {-900, 0}, 2},                            // a long one still turns one page
        {kLevel1, {300, 0}, 1},    {kLevel1, {60, 0}, 1},   // too short
        {kLevel1, {-200, 400}, 1},                          // mostly upright
        {kLevel1, {500, 0}, 0},
    };
    for (const auto& swipe : swipes) {
        DragScreen(swipe.from, swipe.by);
        Run(0.5f);
        EXPECT_EQ(grid.levelPage(), swipe.page) << swipe.by.x << "," << swipe.by.y;
        EXPECT_TRUE(Showing(Game::WindowName::GW_SELECT_LEVEL)) << swipe.by.x << "," << swipe.by.y;
    }
    Tap(kLevel1);
    EXPECT_EQ(GameManager::gameState, GameState::PLAYING);
}

// A phone has no keys: a press of the endless popup's seed row opens a digit pad that types the seed;
// OK goes back to the popup, whose keys still type.
TEST_F(GameSceneTest, TheEndlessSeedIsTypedOnTheDigitPad) {
    world.input().KeyDown(Engine::Key::E);  // the endless popup, from the grid
    Run(1.1f);
    Engine::Object& popup = *world.Find("PopupEndless");
    const auto& endless = *popup.GetComponent<Game::PopupEndless>();
    ASSERT_TRUE(endless.isOpen());
    const auto press = [&](Engine::Object& on, const char* name) {
        Engine::Object* button = on.FindChild(name);
        ASSERT_NE(button, nullptr) << name;
        TapScreen(button->GetComponent<Engine::RectTransform>()->screenRect().center());
        Run(0.2f);
    };
    press(popup, "Seed");
    Engine::Object& pad = *world.Find("PopupDigitPad");
    ASSERT_TRUE(pad.activeInHierarchy());
    for (const char* key : {"Key0", "Key4", "Key2", "Key4", "Key2", "Key7", "Erase", "Key0", "Key9", "Key9"})
        press(pad, key);
    EXPECT_EQ(endless.typed(), "424209");  // no leading zero, six digits at most
    press(pad, "Done");
    EXPECT_FALSE(pad.activeInHierarchy());
    EXPECT_TRUE(endless.isOpen());
    world.input().KeyDown(Engine::Key::Backspace);
    Frame();
    EXPECT_EQ(endless.typed(), "42420");
    EXPECT_EQ(popup.FindChild("Seed")->GetComponent<Engine::Text>()->text, "Seed 42420");
}

TEST_F(GameSceneTest, LevelButtonPauseAndPopupButtonsAreBound) {
    Tap(kLevel1);
    ASSERT_TRUE(Showing(Game::WindowName::GW_PLAY));
    EXPECT_FALSE(Showing(Game::WindowName::GW_SELECT_LEVEL));
    EXPECT_EQ(GameManager::gameState, GameState::PLAYING);
    EXPECT_EQ(Game::GameplayUI::instance->tStage->text, "1");
    EXPECT_EQ(Game::GameplayControl::instance->md().colors, (std::vector<int>{4, 7}));

    Tap(kPause);
    EXPECT_EQ(GameManager::gameState, GameState::PAUSING);
    Tap(kPauseContinue);
    EXPECT_EQ(GameManager::gameState, GameState::PLAYING);
    EXPECT_FALSE(Game::GameplayUI::instance->popupPause->object().activeSelf());

    Tap(kTutorial);
    Engine::Image& tutorial = *Game::GameplayControl::instance->objects().iTutorial;
    EXPECT_TRUE(tutorial.object().activeInHierarchy());
    Tap({540, 960});  // on the picture
    EXPECT_FALSE(tutorial.object().activeInHierarchy());

    Tap(kPause);
    Tap(kPauseLevels);
    EXPECT_TRUE(Showing(Game::WindowName::GW_SELECT_LEVEL));
    EXPECT_FALSE(Showing(Game::WindowName::GW_PLAY));
    EXPECT_EQ(GameManager::gameState, GameState::SELECT_LEVEL);
    EXPECT_EQ(log.Count("WILL SHOW INTERSTITIAL = False"), 1);
}

// With the file-backed store in place, the first opening of level 1 shows the tutorial by itself.
class FirstTutorialTest : public GameSceneTest {
  protected:
    Engine::Image& Tutorial() const { return *Game::GameplayControl::instance->objects().iTutorial; }
    bool TutorialOpen() const { return Tutorial().object().activeInHierarchy(); }
    void OpenLevelOne() {
        Tap(kLevel1);
        ASSERT_TRUE(Showing(Game::WindowName::GW_PLAY));
    }
    void BackToTheGrid() {
        Tap(kPause);
        Tap(kPauseLevels);
    }
    Engine::FileBackedPrefs korvo{dir / "KorvoPrefs.json"};
    Engine::ServicesScope withKorvo{[this] {
        Engine::Services set = Engine::Services::Current();
        set.korvoPrefs = &korvo;
        return set;
    }()};
};

TEST_F(FirstTutorialTest, OpensOnceWithItsTextAndClosesByTheButtonOrAnyTap) {
    OpenLevelOne();
    ASSERT_TRUE(TutorialOpen());
    EXPECT_TRUE(korvo.GetBool(Game::kTutorialShownKey));
    EXPECT_EQ(renderer.IndexOfText(std::string(Game::kTutorialText)), -1) << "not drawn before a frame is rendered";
    Render();
    EXPECT_GE(renderer.IndexOfText(std::string(Game::kTutorialText)), 0);
    EXPECT_FALSE(Game::GameplayControl::instance->CanDrag());

    // The close button, at the picture's top-right corner.
    Engine::Object* close = Tutorial().object().FindChild("Close");
    ASSERT_NE(close, nullptr);
    Render();
    const Engine::DrawItem* face = renderer.FindSource(*close->GetComponent<Engine::Image>());
    ASSERT_NE(face, nullptr);
    Tap(face->dest.center());
    EXPECT_FALSE(TutorialOpen());
    EXPECT_TRUE(Game::GameplayControl::instance->CanDrag());

    // Not again: neither on the next opening nor after the store is read anew.
    BackToTheGrid();
    OpenLevelOne();
    EXPECT_FALSE(TutorialOpen());
    Engine::FileBackedPrefs reread{dir / "KorvoPrefs.json"};
    EXPECT_TRUE(reread.GetBool(Game::kTutorialShownKey));

    // Opened from "?", a tap anywhere closes it, on the picture or beside it over the board.
    for (const Vec2 at : {Vec2{540, 960}, Vec2{100, 300}}) {
        Tap(kTutorial);
        ASSERT_TRUE(TutorialOpen());
        Tap(at);
        EXPECT_FALSE(TutorialOpen()) << at.x << "," << at.y;
    }
}

// Every button with a label shows the one icon of its action, on every screen and popup.
TEST_F(GameSceneTest, EachLabelledActionHasOneIconEverywhere) {
    const std::map<std::string, std::string> iconOf = {
        {"LEVELS", "icon_levels"}, {"MENU", "icon_home"}, {"NEXT", "icon_next"}, {"CONTINUE", "icon_play"}};
    std::map<std::string, std::set<std::string>> seen;
    std::vector<Engine::Text*> labels;
    for (const auto& object : world.objects()) {
        const auto* text = object->GetComponent<Engine::Text>();
        if (!text || !iconOf.count(text->text) || !object->parent()) continue;
        // A wide button: its face holds the label and an icon image beside it.
        for (const Engine::Object* sibling : object->parent()->children())
            if (const auto* icon = sibling->GetComponent<Engine::Image>();
                icon && sibling != object.get() && icon->sprite)
                if (icon->sprite.name().rfind("icon_", 0) == 0) seen[text->text].insert(icon->sprite.name());
    }
    for (const auto& [label, icon] : iconOf) {
        SCOPED_TRACE(label);
        EXPECT_EQ(seen[label], (std::set<std::string>{icon}));
    }
}

TEST_F(GameSceneTest, EveryScreenHasASoundButtonAndEachSwitchesAllOfThem) {
    const auto& soundButtons = Game::GameDefine::instance->bSound;
    const std::size_t screens = Game::WindowManager::instance->listWindows.size();  // one button on each
    ASSERT_EQ(soundButtons.size(), screens);
    Engine::AssetCatalog& catalog = Engine::AssetCatalog::Current();
    auto icons = [&] {
        std::vector<std::string> names;
        for (const auto& button : soundButtons)
            names.push_back(button->object().GetComponent<Engine::Image>()->sprite.name());
        return names;
    };
    EXPECT_EQ(icons(), std::vector<std::string>(screens, catalog.GetSprite("icon_music_on").name()));

    Tap(kSound);  // on the grid
    EXPECT_FALSE(GameManager::dataSave.isMusicOn);
    EXPECT_FALSE(GameManager::dataSave.isSoundOn);
    EXPECT_EQ(icons(), std::vector<std::string>(screens, "icon_music_off"));

    Tap(kLevel1);
    Tap(kSound);  // on the play screen
    EXPECT_TRUE(GameManager::dataSave.isMusicOn);
    EXPECT_EQ(icons(), std::vector<std::string>(screens, "icon_music_on"));
}

// Whatever covers the board (the pause popup, the tutorial picture, the win popup) keeps the touch,
// so no line moves under it; with nothing over it the same drag moves the row.
TEST_F(GameSceneTest, NothingIsDraggedUnderAPopupOrTheTutorial) {
    Tap(kLevel1);
    ASSERT_EQ(GameManager::gameState, GameState::PLAYING);
    Game::GameplayUI& ui = *Game::GameplayUI::instance;
    Engine::Object& tutorial = Game::GameplayControl::instance->objects().iTutorial->object();
    const Game::BoardModel start = Board();

    Tap(kPause);
    ASSERT_TRUE(ui.popupPause->object().activeSelf());
    DragRow(0, 3, 1.0f);  // beside the popup's buttons
    EXPECT_EQ(Board(), start) << "under the pause popup";
    Tap(kPauseContinue);

    Tap(kTutorial);
    ASSERT_TRUE(tutorial.activeInHierarchy());
    DragRow(3, 2, 1.0f);  // the release on the picture also closes it, as a tap does
    EXPECT_EQ(Board(), start) << "under the tutorial picture";
    tutorial.SetActive(false);

    ui.popupWin->object().SetActive(true);
    DragRow(0, 3, 1.0f);  // beside the popup's buttons
    EXPECT_EQ(Board(), start) << "under the win popup";
    ui.popupWin->object().SetActive(false);

    DragRow(3, 3, 1.0f);
    EXPECT_NE(Board(), start) << "with nothing over the board";
    EXPECT_EQ(GameManager::gameState, GameState::PLAYING);
}

// Pausing while a line is held lets it go where it stands; the pointer then moves nothing.
TEST_F(GameSceneTest, PausingDuringADragEndsIt) {
    Tap(kLevel1);
    const Engine::Camera& camera = *Engine::Camera::main(world);
    const Game::GameplayControl& control = *Game::GameplayControl::instance;
    const Vec2 from = camera.WorldToScreenPoint(control.view().SlotPosition(3, 3)).xy();
    TouchDown(from);
    Frame();
    TouchMove(from + Vec2{0.2f * camera.pixelsPerWorldUnit(), 0});
    Frame();
    ASSERT_TRUE(control.drag().isMoving());
    Game::GameplayUI::instance->Pause();
    Frame();
    EXPECT_FALSE(control.drag().isMoving());
    const Game::BoardModel held = Board();
    TouchMove(from + Vec2{2.0f * camera.pixelsPerWorldUnit(), 0});
    Frames(5);
    TouchUp(from + Vec2{2.0f * camera.pixelsPerWorldUnit(), 0});
    Run(0.4f);
    EXPECT_EQ(Board(), held);
    EXPECT_EQ(control.view().Shown(), Board());
}

// The back key steps out of whatever is open, and asks before quitting from the level grid.
TEST_F(GameSceneTest, BackKeyClosesPausesAndAsksBeforeQuitting) {
    const auto back = [&] {
        world.input().KeyDown(Engine::Key::Escape);
        Run(1.1f);
    };
    Tap(kLevel1);
    Game::GameplayUI& ui = *Game::GameplayUI::instance;
    back();
    EXPECT_EQ(GameManager::gameState, GameState::PAUSING);
    back();
    EXPECT_EQ(GameManager::gameState, GameState::PLAYING);
    EXPECT_FALSE(ui.popupPause->object().activeSelf());

    Tap(kTutorial);
    Engine::Object& tutorial = Game::GameplayControl::instance->objects().iTutorial->object();
    ASSERT_TRUE(tutorial.activeInHierarchy());
    back();
    EXPECT_FALSE(tutorial.activeInHierarchy());
    EXPECT_EQ(GameManager::gameState, GameState::PLAYING);

    ui.popupWin->object().SetActive(true);
    back();
    EXPECT_FALSE(ui.popupWin->object().activeSelf());
    ASSERT_TRUE(Showing(Game::WindowName::GW_SELECT_LEVEL));

    Engine::Object& question = *Screen(Game::WindowName::GW_SELECT_LEVEL).FindChild("PopupQuit");
    back();
    EXPECT_TRUE(question.activeSelf());
    back();
    EXPECT_FALSE(question.activeSelf());
    EXPECT_FALSE(app.quitRequested());
    back();
    Tap({540, 1920.0f / 2 - 230});  // QUIT
    EXPECT_TRUE(app.quitRequested());
    EXPECT_EQ(app.exitCode(), 0);
}

// Arrows move the cursor; Shift+arrow shifts its line as one move with one undo step, through the
// same model move as a drag; level 1 is solved by the keyboard alone.
TEST_F(GameSceneTest, KeyboardMovesTheCursorAndShiftsItsLine) {
    Tap(kLevel1);
    const Game::GameplayControl& control = *Game::GameplayControl::instance;
    const auto press = [&](Engine::Key key, bool shift = false) {
        world.input().KeyDown(key, shift);
        Frame();
    };
    const Game::BoardModel start = control.ShownBoard();
    EXPECT_FALSE(control.cursor().shown());
    press(Engine::Key::Right);
    press(Engine::Key::Down);
    EXPECT_TRUE(control.cursor().shown());
    EXPECT_EQ(control.cursor().column(), 3);
    EXPECT_EQ(control.cursor().row(), 3);

    press(Engine::Key::Right, true);  // row 4 one cell to the right
    Game::BoardModel expected = start;
    expected.Shift({Game::ShiftDirection::Right, 3, 1});
    EXPECT_EQ(control.ShownBoard(), expected);
    EXPECT_EQ(control.view().Shown(), expected);
    EXPECT_TRUE(control.RingMirrorsEdges());
    EXPECT_EQ(control.moveCount(), 1);
    EXPECT_EQ(Game::GameplayUI::instance->tMove->text, "1");
    EXPECT_EQ(control.cursor().column(), 4);  // the cursor rides with its tile

    press(Engine::Key::U);
    EXPECT_EQ(control.ShownBoard(), start);
    EXPECT_TRUE(control.undoHistory().empty());

    press(Engine::Key::Up);  // back to row 3, the line level 1's stored step shifts
    const Game::HintStepModule step = control.md().steps.front();
    ASSERT_EQ(step.direction, "left");
    ASSERT_EQ(step.row, control.cursor().row() + 1);
    for (int i = 0; i < step.positions; ++i) press(Engine::Key::Left, true);
    Run(0.2f);
    EXPECT_EQ(GameManager::gameState, GameState::WIN);

    // The undone move counts on the counter but not in the result: the one kept move earns three stars.
    Run(2.6f);
    Game::PopupWin& win = *Game::GameplayUI::instance->popupWin;
    ASSERT_TRUE(win.object().activeSelf());
    EXPECT_EQ(win.tStars->text, "\u2605\u2605\u2605");
    EXPECT_EQ(win.tResult->text, "Moves 2 (1 kept)   Shortest 1");
    press(Engine::Key::Escape);  // to the level grid
    Run(1.1f);
    ASSERT_TRUE(Showing(Game::WindowName::GW_SELECT_LEVEL));
    EXPECT_EQ(Game::GW_SELECT_LEVEL::instance->listLevelButtons[0]->tStars->text, "\u2605\u2605\u2605");
    EXPECT_EQ(Game::GW_SELECT_LEVEL::instance->listLevelButtons[1]->tStars->text, "");
}

TEST_F(GameSceneTest, YAndShiftURedoWhatUUndid) {
    Tap(kLevel1);
    const Game::GameplayControl& control = *Game::GameplayControl::instance;
    const auto press = [&](Engine::Key key, bool shift = false) {
        world.input().KeyDown(key, shift);
        Frame();
    };
    const Game::BoardModel start = control.ShownBoard();
    press(Engine::Key::Right);  // shows the cursor
    press(Engine::Key::Right, true);
    const Game::BoardModel moved = control.ShownBoard();
    ASSERT_NE(moved, start);
    for (const bool shift : {false, true}) {
        press(Engine::Key::U);
        EXPECT_EQ(control.ShownBoard(), start);
        press(shift ? Engine::Key::U : Engine::Key::Y, shift);
        EXPECT_EQ(control.ShownBoard(), moved) << shift;
    }
    EXPECT_EQ(control.moveCount(), 3);
}

// Off the board the arrows move a focus ring over the top layer's buttons and Enter presses the one it is
// on: the grid starts on level 1, a popup on its first button, and nothing under the popup is reached.
TEST_F(GameSceneTest, ArrowsMoveTheFocusOverTheTopLayerAndEnterPressesIt) {
    Frame();
    EXPECT_EQ(FocusedName(), "LevelButton_1");
    Press(Engine::Key::Enter);
    Run(1.1f);
    ASSERT_TRUE(Showing(Game::WindowName::GW_PLAY));
    Tap(kPause);
    Frame();
    EXPECT_EQ(FocusedName(), "Continue");
    Press(Engine::Key::Down);
    EXPECT_EQ(FocusedName(), "Menu");
    const Engine::Object* ring = world.Find("FocusRing");
    ASSERT_NE(ring, nullptr);  // shown once a key was used
    Press(Engine::Key::Space);
    Run(1.1f);
    EXPECT_TRUE(Showing(Game::WindowName::GW_SELECT_LEVEL));
    EXPECT_EQ(GameManager::gameState, GameState::SELECT_LEVEL);
}

// A button the press itself disables (the last page's arrow) gives the focus up at once, not at the next
// key: the ring never rests on a button Enter cannot press.
TEST_F(GameSceneTest, TheFocusLeavesAButtonThatHasJustBeenDisabled) {
    Frame();
    for (int i = 0; i < 12 && FocusedName() != "NextPage"; ++i) Press(Engine::Key::Down);
    for (int i = 0; i < 12 && FocusedName() != "NextPage"; ++i) Press(Engine::Key::Right);
    ASSERT_EQ(FocusedName(), "NextPage");
    const Engine::Button& next = *world.FindObjectOfType<Game::KeyboardFocus>()->focused();
    for (int page = 1; page < Game::GW_SELECT_LEVEL::maxPage(); ++page) {
        ASSERT_EQ(FocusedName(), "NextPage") << "page " << page;
        Press(Engine::Key::Enter);
    }
    EXPECT_EQ(Game::GW_SELECT_LEVEL::instance->levelPage(), Game::GW_SELECT_LEVEL::maxPage() - 1);
    Frame();  // no key since the press
    EXPECT_FALSE(next.IsInteractable());
    EXPECT_NE(FocusedName(), "NextPage");
    EXPECT_NE(FocusedName(), "none");
}

}  // namespace
