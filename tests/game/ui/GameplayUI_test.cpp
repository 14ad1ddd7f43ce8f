// [Game][GameplayUI] The play screen follows the board's reports: a refused stage takes the player
// back to the level grid with a message, a new stage starts with no popup open, and a win without a
// stage-clear banner still opens the win popup.
#include <gtest/gtest.h>

#include "framework/popups/KorvoToast.h"
#include "framework/popups/KorvoToastTemplate.h"
#include "game/progress/GameManager.h"
#include "game/ui/GameplayUI.h"
#include "game/windows/WindowManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/GameFixture.h"

namespace {

using Game::GameManager;
using Game::GameState;

class GameplayUITest : public Testing::GameFixture {
  protected:
    GameplayUITest() {
        stage.steps = {{"right", 1, 1, 0}};  // one drag of row 1 solves level 1
        WriteStage(1, stage);
    }

    // A level grid and the play screen under a window manager, and the toast overlay the screen is handed.
    void AddGridAndToast() {
        world.Build([&] {
            gridScreen = &world.CreateObject("Grid");
            gridScreen->SetActive(false);
            auto& windows = world.CreateObject("WindowManager").AddComponent<Game::WindowManager>();
            windows.listWindows = {{Game::WindowName::GW_SELECT_LEVEL, gridScreen},
                                   {Game::WindowName::GW_PLAY, area.board->parent()}};
            windows.openningWindow = windows.listWindows[1];
            auto& toast = world.Instantiate(Korvo::BuildKorvoToastTemplate, "Toast");
            Game::GameplayUI::instance->showToast =
                [ref = Engine::Ref<Korvo::KorvoToast>(toast.GetComponent<Korvo::KorvoToast>())](const std::string& text,
                                                                                                float seconds) {
                    if (Korvo::KorvoToast* shown = ref.get()) shown->ShowMessage(text, seconds);
                };
        });
    }
    std::string ToastText() const {
        const Korvo::KorvoToast* toast = Korvo::KorvoToast::instance.get();
        if (!toast || !toast->isShowing || !toast->messageTransform) return "";
        return toast->messageTransform->object().GetComponent<Engine::Text>()->text;
    }
    void Win() {
        Drag(1, 1, {1, 0});
        ASSERT_EQ(GameManager::gameState, GameState::WIN);
        Run(2.6f);
        ASSERT_TRUE(winPopup->activeSelf());
    }

    Engine::Object* gridScreen = nullptr;
};

TEST_F(GameplayUITest, BrokenNextStageShowsAMessageAndOpensTheLevelGrid) {
    WriteStageText(2, "stage2.json", R"({"colors": [0, 1], "solution": [1], "start": [1], "steps": []})");
    StartPlay();
    AddGridAndToast();
    Frame();
    Win();

    Game::GameplayUI::instance->popupWin->Next();
    Frame();
    EXPECT_EQ(ToastText(), "Level 2 cannot be played");
    EXPECT_TRUE(log.ContainsPart("Stage 2 cannot be built: "));
    EXPECT_EQ(GameManager::gameState, GameState::SELECT_LEVEL);
    EXPECT_FALSE(winPopup->activeSelf());
    Run(1.1f);
    EXPECT_TRUE(gridScreen->activeSelf());
    EXPECT_FALSE(area.board->parent()->activeSelf());
}

TEST_F(GameplayUITest, ANewStageStartsWithNoPopupOpen) {
    StartPlay();
    Game::GameplayUI& ui = *Game::GameplayUI::instance;
    world.Build([&] { ui.popupPause = &world.CreateObject("PopupPause").AddComponent<Game::PopupPause>(); });
    Frame();
    ui.Pause();
    ASSERT_TRUE(ui.popupPause->object().activeSelf());
    winPopup->SetActive(true);

    control().StartNewGame();
    EXPECT_FALSE(ui.popupPause->object().activeSelf());
    EXPECT_FALSE(winPopup->activeSelf());
    EXPECT_EQ(GameManager::gameState, GameState::PLAYING);
    EXPECT_EQ(stageLabel->text, "1");
    EXPECT_EQ(moveLabel->text, "0");
}

TEST_F(GameplayUITest, WinWithoutAStageClearBannerStillOpensThePopup) {
    StartPlay();
    Game::GameplayControl::SceneObjects objects = control().objects();
    objects.iStageClear = nullptr;
    control().Attach(objects);
    Frame();
    Drag(1, 1, {1, 0});
    ASSERT_EQ(GameManager::gameState, GameState::WIN);
    Run(1.9f);
    EXPECT_FALSE(winPopup->activeSelf());  // the popup keeps its time after the win
    Run(0.8f);
    EXPECT_TRUE(winPopup->activeSelf());
}

}  // namespace
