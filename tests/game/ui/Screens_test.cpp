// [Screens] window switching with fades, the level grid and its pages, popups, game states and ad requests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/popups/KorvoToast.h"
#include "framework/popups/KorvoToastTemplate.h"
#include "game/daily/SolveRecorder.h"
#include "game/progress/DataSaveModule.h"
#include "platform/storage/Crypto.h"
#include "platform/ui/FocusFirst.h"
#include "support/ScreensFixture.h"

namespace {

using Game::GameManager;
using Game::GameState;
using Game::WindowName;

// Drives the game's screens by calling the methods behind the buttons and then letting time run. A
// window switch is a fade of about one second: the screens change places near 0.5 s, while the
// fade image is almost opaque, and by 1.1 s the image is clear and disabled. Run lengths such as
// 0.45, 0.55 and 1.1 pick a side of those moments. Levels, progress and game state sit in the
// static GameManager, so tests set them up before opening the grid or popup that shows them.
class ScreensTest : public Testing::ScreensFixture {
  protected:
    // Counts from the last audio.Clear(), so a test clears the recorder before the action it wants
    // to measure.
    int EnterSounds() const {
        int count = 0;
        for (const std::string& clip : audio.PlayedClips()) count += clip == "SE_Enter";
        return count;
    }
    // Keeps the order of the button list, so comparing the result checks the positions as well as
    // the numbers.
    std::vector<int> ButtonLevels() const {
        std::vector<int> levels;
        for (const auto& button : grid->listLevelButtons) levels.push_back(button->level);
        return levels;
    }
    std::string StoredRecord() const { return prefs.GetString(Game::kSaveDataKey); }
    // Reads what was really stored, not the live dataSave: Base64 to JSON to record. Text that
    // fails either step gives -1, which matches no expected level.
    int StoredLevelMax() const {
        const auto json = Engine::Base64Decode(StoredRecord());
        if (!json) return -1;
        const auto record = Game::DataSaveModule::FromJson(*json);
        return record ? record.value->levelMax.GetValue() : -1;
    }
    // The win popup as the board controller shows it, on the play screen.
    void ShowWinPopup(int level) {
        // The level is selected before the popup is switched on, since the popup's next button
        // depends on which level was won.
        GameManager::SelectLevel(level);
        playScreen->SetActive(true);
        popupWin->object().SetActive(true);
    }
};

TEST_F(ScreensTest, StartOpensTheLevelGridAfterTheFade) {
    // One frame is enough for the game state to change; the screens themselves still wait for the
    // fade.
    Frame();
    EXPECT_EQ(GameManager::gameState, GameState::SELECT_LEVEL);
    Run(0.45f);
    EXPECT_FALSE(gridScreen->activeSelf());
    // 0.55 s in all: just past the exchange, so the grid is up while the image has barely begun to
    // clear.
    Run(0.1f);
    EXPECT_TRUE(gridScreen->activeSelf());
    EXPECT_FALSE(menuScreen->activeSelf());
    ASSERT_TRUE(windows->openningWindow);
    EXPECT_EQ(windows->openningWindow->name, WindowName::GW_SELECT_LEVEL);
    EXPECT_GT(windows->fadeImg->alpha(), 0.8f);
    EXPECT_TRUE(windows->fadeImg->enabled());
    Run(0.55f);
    EXPECT_FLOAT_EQ(windows->fadeImg->alpha(), 0.0f);
    EXPECT_FALSE(windows->fadeImg->enabled());  // a transparent fade takes no touches

    ASSERT_EQ(grid->listLevelButtons.size(), 16u);
    // An id is the button's place on the page, 1 to 16, and is not the level number, which changes
    // with the page.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(grid->listLevelButtons[static_cast<std::size_t>(i)]->id(), i + 1);
    EXPECT_EQ(grid->levelPage(), 0);
    EXPECT_EQ(BannerRequests(), 1);
    EXPECT_EQ(MusicClip(), "BGM_TItle");
}

TEST_F(ScreensTest, HundredLevelsGiveSevenPagesAndTheLastShowsOnlyItsFourLevels) {
    // Both builds run the same checks because unlocking everything in a development build must not
    // bring up levels that do not exist.
    for (const bool development : {false, true}) {
        SCOPED_TRACE(development ? "development build" : "release build");
        app.SetDevelopmentBuildForTests(development);
        SetLevelCount(100);
        SetLevelMax(100);
        OpenGrid();
        // With 16 buttons to a page, six pages hold 96 levels and the last four need a seventh.
        EXPECT_EQ(Game::GW_SELECT_LEVEL::maxPage(), 7);

        grid->SetLevelPage(6);
        ASSERT_EQ(grid->levelPage(), 6);
        std::vector<int> expected;
        // Page index 6 starts at 6 * 16 + 1 = 97. The buttons are numbered on to 112 and the
        // surplus ones are hidden.
        for (int level = 97; level <= 112; ++level) expected.push_back(level);
        EXPECT_EQ(ButtonLevels(), expected);
        for (const auto& button : grid->listLevelButtons) {
            const bool exists = button->level <= 100;
            EXPECT_EQ(button->object().activeSelf(), exists) << button->level;  // no buttons for 101 ... 112
            if (!exists) continue;
            EXPECT_FALSE(button->oLock->activeSelf()) << button->level;
            EXPECT_EQ(button->tLevel->text, std::to_string(button->level));
            // Level 100 is the highest open level, so it is open but not cleared; 97 to 99 are
            // cleared.
            EXPECT_EQ(button->oClear->activeSelf(), button->level < 100) << button->level;
        }
        grid->NextPage();
        EXPECT_EQ(grid->levelPage(), 6);
        grid->SetLevelPage(0);
        grid->BackPage();
        EXPECT_EQ(grid->levelPage(), 0);
        EXPECT_EQ(grid->listLevelButtons.front()->level, 1);
        // Valid indexes are 0 to 6. An index of 7 is ignored, not clamped: the page stays at 0 and
        // does not jump to 6.
        grid->SetLevelPage(7);
        EXPECT_EQ(grid->levelPage(), 0);
        // The twelve buttons hidden on the last page have to come back on a full one.
        for (const auto& button : grid->listLevelButtons) EXPECT_TRUE(button->object().activeSelf());
    }
}

TEST_F(ScreensTest, GridShowsClearedUnlockedAndLockedLooks) {
    SetLevelMax(5);
    OpenGrid();
    for (const auto& button : grid->listLevelButtons) {
        SCOPED_TRACE(button->level);
        // levelMax is the newest open level: with 5, levels 1 to 4 are cleared, 5 is open and
        // plain, and 6 onwards are locked.
        EXPECT_EQ(button->oClear->activeSelf(), button->level < 5);
        EXPECT_EQ(button->oLock->activeSelf(), button->level > 5);
        EXPECT_EQ(button->tLevel->text, std::to_string(button->level));  // a locked level keeps its number
    }
}

TEST_F(ScreensTest, DevelopmentBuildUnlocksEveryLevelOnTheGrid) {
    app.SetDevelopmentBuildForTests(true);
    SetLevelMax(1);
    OpenGrid();
    grid->SetLevelPage(3);
    for (const auto& button : grid->listLevelButtons) EXPECT_FALSE(button->oLock->activeSelf()) << button->level;

    // Page 3 starts at 3 * 16 + 1 = 49, so index 4 is level 53.
    grid->listLevelButtons[4]->Click();  // level 53
    EXPECT_EQ(GameManager::currentLevel, 53);
    // The development unlock only lets the player in; the stored progress must not move.
    EXPECT_EQ(GameManager::dataSave.levelMax.GetValue(), 1);
}

TEST_F(ScreensTest, WithoutLevelsThereAreNoPagesAndEveryPageChangeIsIgnored) {
    SetLevelCount(0);
    OpenGrid();
    // With no pages even index 0 is out of range, so the page keeps its starting value.
    EXPECT_EQ(Game::GW_SELECT_LEVEL::maxPage(), 0);
    EXPECT_EQ(grid->levelPage(), 0);
    EXPECT_EQ(grid->listLevelButtons.front()->tLevel->text, "");  // the initial refresh was ignored too
    grid->NextPage();
    grid->BackPage();
    EXPECT_EQ(grid->levelPage(), 0);
}

// The keyboard starts on the newest open level where the page shows it, else on the page's first level.
TEST_F(ScreensTest, TheGridsKeyboardFocusStartsOnTheNewestOpenLevel) {
    SetLevelMax(3);
    OpenGrid();
    // Collects every button whose focus mark is enabled, so comparing the list also proves that no
    // second button is marked.
    const auto marked = [&] {
        std::vector<int> levels;
        for (const auto& button : grid->listLevelButtons)
            if (const auto* first = button->object().GetComponent<Engine::FocusFirst>(); first && first->enabled())
                levels.push_back(button->level);
        return levels;
    };
    EXPECT_EQ(marked(), std::vector<int>{3});
    // The second page starts at 17 and cannot show level 3, so the mark falls back to its first
    // button.
    grid->NextPage();
    EXPECT_EQ(marked(), std::vector<int>{grid->listLevelButtons.front()->level});
}

TEST_F(ScreensTest, LockedButtonSaysWhichLevelOpensItAndUnlockedButtonOpensThePlayScreen) {
    // The toast is reached through its static instance, so one has to be built before the locked
    // button is clicked.
    world.Build([&] { world.Instantiate(Korvo::BuildKorvoToastTemplate, "Toast"); });
    SetLevelMax(3);
    OpenGrid();
    audio.Clear();
    grid->listLevelButtons[4]->Click();  // level 5, locked, and level 4 with it: level 3 is the one to solve
    Frame();
    const Korvo::KorvoToast* toast = Korvo::KorvoToast::instance.get();
    ASSERT_TRUE(toast && toast->isShowing && toast->messageTransform);
    EXPECT_EQ(toast->messageTransform->object().GetComponent<Engine::Text>()->text, "Solve level 3 to open level 4");
    // Longer than a whole switch: had the locked button started one, the grid would be gone by
    // now.
    Run(1.1f);
    EXPECT_EQ(EnterSounds(), 0);
    EXPECT_TRUE(gridScreen->activeSelf());
    EXPECT_EQ(GameManager::currentLevel, 1);

    grid->listLevelButtons[4]->Click();  // again: the toast is up when the grid goes
    Frame();
    ASSERT_TRUE(toast->isShowing);
    grid->listLevelButtons[2]->Click();  // level 3
    EXPECT_EQ(GameManager::currentLevel, 3);
    EXPECT_EQ(EnterSounds(), 1);
    Run(0.55f);
    EXPECT_TRUE(playScreen->activeSelf());
    EXPECT_FALSE(gridScreen->activeSelf());
    EXPECT_FALSE(toast->isShowing);  // it spoke of the grid, and went with it
    EXPECT_EQ(GameManager::gameState, GameState::PLAYING);
    EXPECT_EQ(MusicClip(), "BGM_InGame");
}

TEST_F(ScreensTest, LevelSelectActionOpensThePageHoldingLevelMax) {
    struct Case {
        int levelMax;
        int page;
    };
    // The page is (levelMax - 1) / 16, rounded down: 16 gives 0, 17 gives 1 and 100 gives 6.
    for (const Case c : {Case{16, 0}, Case{17, 1}, Case{100, 6}}) {
        SCOPED_TRACE(c.levelMax);
        OpenGrid();
        grid->SetLevelPage(3);
        // Raised after the grid was opened on another page, so the right page can only come from
        // the SelectLevel call below.
        SetLevelMax(c.levelMax);
        popupWin->object().SetActive(true);
        GameManager::gameState = GameState::WIN;
        popupWin->SelectLevel();
        EXPECT_EQ(grid->levelPage(), c.page);
        EXPECT_EQ(GameManager::gameState, GameState::SELECT_LEVEL);
        EXPECT_FALSE(popupWin->object().activeSelf());
    }
}

// The win unlocks (through the solve's owner, saved at once); the popup that opens later only shows it.
TEST_F(ScreensTest, AWinUnlocksOnlyAfterTheHighestLevelAndThePopupOffersNoNextAfterTheLast) {
    struct Case {
        int level;
        int levelMax;
        bool nextEnabled;
        int levelMaxAfter;
        bool saved;
    };
    const Case cases[] = {
        {7, 7, true, 8, true},         // the highest unlocked level
        {3, 7, true, 7, false},        // replaying an older level
        {100, 100, false, 100, false}  // the last level
    };
    OpenGrid();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        SetLevelMax(c.levelMax);
        // Saves a baseline, so that any difference in the stored text afterwards comes from
        // recording the solve.
        GameManager::SaveData();
        const std::string before = StoredRecord();
        GameManager::SelectLevel(c.level);
        Game::Solve solve;
        solve.stage = *Game::ShippedStageRef(c.level);
        solve.shortest = 1;
        solve.made = 1;
        // A single shift, to agree with made and shortest, which are both 1.
        solve.shifts = {{Game::ShiftDirection::Left, 2, 1}};
        Game::SolveRecorder::Record(solve);
        EXPECT_EQ(GameManager::dataSave.levelMax.GetValue(), c.levelMaxAfter);
        // Replaying level 3 and solving the last level leave the stored text as it was, character
        // for character.
        EXPECT_EQ(StoredRecord() != before, c.saved);
        EXPECT_EQ(StoredLevelMax(), c.levelMaxAfter);
        ShowWinPopup(c.level);
        EXPECT_EQ(popupWin->bNext->interactable, c.nextEnabled);
        // Opening the popup must not unlock again: after winning level 7 the stored maximum stays
        // at 8.
        EXPECT_EQ(StoredLevelMax(), c.levelMaxAfter);
        // Closed again, so that switching it on in the next round is a real change.
        popupWin->object().SetActive(false);
    }
}

TEST_F(ScreensTest, WinPopupNextPlaysTheFollowingLevel) {
    OpenGrid();
    ShowWinPopup(4);
    GameManager::gameState = GameState::WIN;
    audio.Clear();
    // No time runs after this call: the level, the sound, the music and the popup have all changed
    // when it returns.
    popupWin->Next();
    EXPECT_EQ(GameManager::currentLevel, 5);
    EXPECT_EQ(EnterSounds(), 1);
    EXPECT_EQ(MusicClip(), "BGM_InGame");
    EXPECT_FALSE(popupWin->object().activeSelf());
}

TEST_F(ScreensTest, WinPopupMenuOpensTheMenu) {
    OpenGrid();
    // Enters play through a real switch, so that the window manager knows the play screen as the
    // open window. ShowWinPopup alone only activates the object, and the menu switch has to close
    // the window the manager knows.
    grid->listLevelButtons[0]->Click();
    Run(0.55f);
    ShowWinPopup(1);
    GameManager::gameState = GameState::WIN;
    popupWin->Menu();
    EXPECT_EQ(GameManager::gameState, GameState::MENU);
    EXPECT_FALSE(popupWin->object().activeSelf());
    Run(0.55f);
    EXPECT_TRUE(menuScreen->activeSelf());
    EXPECT_FALSE(gridScreen->activeSelf());
    EXPECT_FALSE(playScreen->activeSelf());
}

TEST_F(ScreensTest, PauseContinueAndMenuMoveTheGameState) {
    OpenGrid();
    grid->listLevelButtons[0]->Click();
    Run(1.1f);
    ASSERT_EQ(GameManager::gameState, GameState::PLAYING);

    audio.Clear();
    ui->Pause();
    EXPECT_EQ(GameManager::gameState, GameState::PAUSING);
    EXPECT_TRUE(popupPause->object().activeSelf());
    ui->Pause();  // not playing: only the sound
    EXPECT_EQ(EnterSounds(), 2);
    EXPECT_EQ(GameManager::gameState, GameState::PAUSING);

    popupPause->Continue();
    EXPECT_EQ(GameManager::gameState, GameState::PLAYING);
    EXPECT_FALSE(popupPause->object().activeSelf());

    ui->Pause();
    // Taken as baselines, because opening the grid at the start has already made requests of its
    // own.
    const int interstitials = InterstitialRequests();
    const int banners = BannerRequests();
    popupPause->Menu();
    EXPECT_EQ(GameManager::gameState, GameState::SELECT_LEVEL);
    EXPECT_FALSE(popupPause->object().activeSelf());
    // The interstitial is requested during the call; the banner is counted below, once the grid is
    // really open.
    EXPECT_EQ(InterstitialRequests(), interstitials + 1);
    Run(0.55f);
    EXPECT_TRUE(gridScreen->activeSelf());
    EXPECT_EQ(BannerRequests(), banners + 1);  // the grid asks for the banner whenever it opens
    EXPECT_EQ(MusicClip(), "BGM_TItle");
}

TEST_F(ScreensTest, WinStateEndsOnlyThroughThePopup) {
    OpenGrid();
    grid->listLevelButtons[0]->Click();
    Run(1.1f);
    GameManager::gameState = GameState::WIN;
    // A pause accepted here would let Continue set the state to PLAYING on a board that is already
    // solved.
    ui->Pause();
    EXPECT_EQ(GameManager::gameState, GameState::WIN);
    EXPECT_FALSE(popupPause->object().activeSelf());
}

TEST_F(ScreensTest, TheHouseButtonOpensTheMenuAndPlayComesBackToTheSamePage) {
    OpenGrid();
    grid->SetLevelPage(2);
    grid->BackToMenu();
    // The grid goes at once here, before the fade reaches its middle, while the menu only appears
    // at the exchange.
    EXPECT_FALSE(gridScreen->activeSelf());
    EXPECT_EQ(GameManager::gameState, GameState::MENU);
    Run(0.55f);
    EXPECT_TRUE(menuScreen->activeSelf());
    EXPECT_FALSE(gridScreen->activeSelf());
    menuScreen->GetComponent<Game::GW_MENU>()->Play();
    Run(0.55f);
    EXPECT_TRUE(gridScreen->activeSelf());
    EXPECT_EQ(GameManager::gameState, GameState::SELECT_LEVEL);
    // Play returns to the page the player left, unlike the win popup's SelectLevel, which moves to
    // the page of levelMax.
    EXPECT_EQ(grid->levelPage(), 2);
}

TEST_F(ScreensTest, MenuPlayOpensTheGridAndRequestsTheBanner) {
    OpenGrid();
    // Sets the scene by hand: no window counts as open and only the menu is visible, so the switch
    // starts from the menu.
    windows->openningWindow.reset();
    gridScreen->SetActive(false);
    menuScreen->SetActive(true);
    const int banners = BannerRequests();
    menuScreen->GetComponent<Game::GW_MENU>()->Play();
    // Play itself makes this request and the opening grid makes the next one, which gives two in
    // all.
    EXPECT_EQ(BannerRequests(), banners + 1);
    Run(0.55f);
    EXPECT_TRUE(gridScreen->activeSelf());
    EXPECT_EQ(BannerRequests(), banners + 2);
}

TEST_F(ScreensTest, TitleMusicWaitsForTheAudioPlayer) {
    OpenGrid();
    world.Destroy(audioManager->object());
    // The audio player's instance is gone once this frame has passed; the next line makes sure of
    // that before the grid is opened again.
    Frame();
    ASSERT_EQ(Game::AudioManager::instance(), nullptr);
    // Off and on again makes the grid ask for its title music while nothing can play it.
    gridScreen->SetActive(false);
    gridScreen->SetActive(true);
    Frames(3);

    Engine::Object& late = world.CreateObject("LateAudio");
    auto& lateAudio = late.AddComponent<Game::AudioManager>();
    lateAudio.AS_MUSIC = &world.CreateObject("Music", &late).AddComponent<Engine::AudioSource>();
    lateAudio.listAudioStruct.push_back(
        {Game::AudioClipType::BGM_TItle, Engine::AudioClip::Create("BGM_TItle", 10, 1, 100)});
    // Called by hand after the source and the clip list are filled in, so the late player is
    // complete when it announces itself.
    lateAudio.Awake();
    // Cleared after Awake, so that the clip found below was started by the waiting grid in the
    // next frame.
    audio.Clear();
    Frame();
    ASSERT_EQ(audio.PlayedClips(), std::vector<std::string>{"BGM_TItle"});
    // The wait has to end with the first success; a grid that kept asking would start the music
    // again in each frame.
    Frames(3);
    EXPECT_EQ(audio.PlayedClips().size(), 1u);  // once
}

TEST_F(ScreensTest, UnknownWindowNameFadesOutAndInAndKeepsTheOpenScreen) {
    OpenGrid();
    windows->listWindows.erase(windows->listWindows.begin());  // no GW_MENU entry
    EXPECT_EQ(Game::WindowManager::GetWindowByName(WindowName::GW_MENU), nullptr);
    Game::WindowManager::OpenWindow(WindowName::GW_MENU);
    Run(0.45f);
    // The fade runs although the lookup finds nothing, because the name only matters at the
    // exchange in the middle.
    EXPECT_GT(windows->fadeImg->alpha(), 0.85f);
    Run(0.1f);
    EXPECT_TRUE(gridScreen->activeSelf());
    // The record of the open window stays too, so a later switch still knows which screen to
    // close.
    EXPECT_EQ(windows->openningWindow->name, WindowName::GW_SELECT_LEVEL);
    Run(0.55f);
    EXPECT_FLOAT_EQ(windows->fadeImg->alpha(), 0.0f);
    EXPECT_TRUE(gridScreen->activeSelf());
    EXPECT_FALSE(menuScreen->activeSelf());
}

TEST_F(ScreensTest, TwoSwitchesWithinHalfASecondEachCompleteOnUnscaledTime) {
    OpenGrid();
    world.clock().timeScale = 0;  // the fades ignore the game's time scale
    Game::WindowManager::OpenWindow(WindowName::GW_PLAY);
    // The first switch exchanges screens at about 0.5 s; the second starts at 0.2 s and exchanges
    // at about 0.7 s.
    Run(0.2f);
    Game::WindowManager::OpenWindow(WindowName::GW_MENU);
    // At 0.55 s only the first exchange has happened, so the play screen shows for a moment.
    Run(0.35f);
    EXPECT_TRUE(playScreen->activeSelf());
    EXPECT_FALSE(gridScreen->activeSelf());
    EXPECT_FALSE(menuScreen->activeSelf());
    // At 0.75 s the second has followed and closed the play screen, which the first one had
    // opened.
    Run(0.2f);
    EXPECT_TRUE(menuScreen->activeSelf());
    EXPECT_FALSE(playScreen->activeSelf());
    EXPECT_EQ(windows->openningWindow->name, WindowName::GW_MENU);
    // At 1.35 s the later fade, which lasts until about 1.2 s, is over as well.
    Run(0.6f);
    EXPECT_FLOAT_EQ(windows->fadeImg->alpha(), 0.0f);
    EXPECT_FALSE(windows->fadeImg->enabled());
}

TEST_F(ScreensTest, WithoutAManagerOpenWindowDoesNothing) {
    world.Destroy(windows->object());
    Run(1.1f);
    EXPECT_FALSE(Game::WindowManager::instance);
    // With the manager gone there is nothing to run a fade; the call has to return without
    // touching a screen, and a lookup gives null.
    Game::WindowManager::OpenWindow(WindowName::GW_PLAY);
    Run(1.1f);
    EXPECT_FALSE(playScreen->activeSelf());
    EXPECT_EQ(Game::WindowManager::GetWindowByName(WindowName::GW_PLAY), nullptr);
}

}  // namespace
