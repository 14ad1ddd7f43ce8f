// [GameplayControl][Win] The win test after a settled drag, the stage-clear spring and the win popup.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/progress/GameManager.h"
#include "support/GameFixture.h"

namespace {

using Game::GameManager;
using Game::GameState;

class WinTest : public Testing::GameFixture {
  protected:
    int Played(const std::string& clip) const {
        const auto played = audio.PlayedClips();
        return static_cast<int>(std::count(played.begin(), played.end(), clip));
    }
    Engine::Object& banner() const { return area.stageClear->object(); }
};

TEST_F(WinTest, SolvingDragCelebratesThenOpensThePopup) {
    stage.steps = {{"right", 1, 1, 0}};
    WriteStage(1, stage);
    StartPlay();
    Frame();
    Drag(3, 2, {0.3f, 0});  // no shift: still unsolved
    EXPECT_EQ(GameManager::gameState, GameState::PLAYING);
    EXPECT_FALSE(banner().activeSelf());

    DragAndRelease(3, 1, {1, 0});
    Run(0.25f);  // the glide ends, then the test runs
    EXPECT_EQ(GameManager::gameState, GameState::WIN);
    EXPECT_TRUE(banner().activeSelf());
    EXPECT_LT(banner().localScale.y, 0.5f);
    EXPECT_EQ(Played("SE_Clear"), 1);
    EXPECT_FALSE(winPopup->activeSelf());

    Run(1.0f);
    EXPECT_FLOAT_EQ(banner().localScale.y, 1.0f);
    EXPECT_FALSE(winPopup->activeSelf());
    Run(1.5f);
    EXPECT_TRUE(winPopup->activeSelf());
    EXPECT_FALSE(banner().activeSelf());
    EXPECT_EQ(Played("BGM_Result"), 1);
}

// The ring is not tested, and the state is not looked at: a later drag that keeps the board solved
// celebrates again. The ring is put right while a line moves (the board checks its invariant there)
// and broken again before the win test runs.
TEST_F(WinTest, RingIsIgnoredAndTheTestRunsAgainAfterAWin) {
    stage.steps = {};
    WriteStage(1, stage);
    StartPlay();
    Frame();
    const auto toggleLeftRing = [&] {
        for (int k = 1; k <= Game::kStageSize; ++k) TileAt(0, k)->SetColorId(7 - ColourAt(0, k));
    };
    toggleLeftRing();
    EXPECT_EQ(GameManager::gameState, GameState::PLAYING);  // the start of a stage runs no test

    toggleLeftRing();
    DragAndRelease(3, 3, {0.3f, 0});
    toggleLeftRing();
    Settle();
    EXPECT_EQ(GameManager::gameState, GameState::WIN);
    Run(2.6f);
    EXPECT_TRUE(winPopup->activeSelf());

    winPopup->SetActive(false);
    GameManager::gameState = GameState::PLAYING;  // no drag reaches the board while the stage is won
    toggleLeftRing();
    DragAndRelease(3, 3, {0, 0.3f});
    toggleLeftRing();
    Settle();
    Run(2.6f);
    EXPECT_TRUE(winPopup->activeSelf());
    EXPECT_EQ(Played("BGM_Result"), 2);
}

TEST_F(WinTest, UndoIntoTheSolvedBoardIsSeenOnlyAfterTheNextDrag) {
    stage.steps = {{"right", 1, 1, 0}};
    WriteStage(1, stage);
    StartPlay();
    Frame();
    Drag(3, 1, {1, 0});
    ASSERT_EQ(GameManager::gameState, GameState::WIN);
    GameManager::gameState = GameState::PLAYING;
    Drag(3, 4, {1, 0});
    Press(*area.undo);
    Settle();
    EXPECT_EQ(control().ShownBoard(), control().TargetBoard());
    EXPECT_EQ(GameManager::gameState, GameState::PLAYING);
    TapScreen(ScreenOfSlot(2, 2));  // a tap is no drag: no test
    Settle();
    EXPECT_EQ(GameManager::gameState, GameState::PLAYING);
    Drag(2, 2, {0.2f, 0});
    EXPECT_EQ(GameManager::gameState, GameState::WIN);
}

}  // namespace
