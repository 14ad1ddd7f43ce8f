// [e2e][Play] Level 1 of the shipped stages, solved by dragging its stored steps with scripted touches.
#include <gtest/gtest.h>

#include "game/definitions/GameDefine.h"
#include "game/progress/GameManager.h"
#include "platform/storage/Crypto.h"
#include "support/GameFixture.h"

namespace {

using PlayLevelTest = Testing::GameFixture;

TEST_F(PlayLevelTest, LevelOneSolvedByItsStepsCelebratesAndOpensTheWinPopup) {
    UseShippedStages();
    StartPlay(1);
    Frame();
    ASSERT_EQ(Game::GameManager::dataSave.levelMax.GetValue(), 1);
    ASSERT_EQ(Game::GameManager::gameState, Game::GameState::PLAYING);
    const Game::StageModule& level = control().md();
    ASSERT_FALSE(level.steps.empty());
    ASSERT_NE(control().ShownBoard(), control().TargetBoard());

    for (const Game::HintStepModule& step : level.steps) DragStep(step);
    EXPECT_EQ(control().ShownBoard(), control().TargetBoard());
    EXPECT_EQ(Game::GameManager::gameState, Game::GameState::WIN);
    EXPECT_TRUE(area.stageClear->object().activeSelf());
    EXPECT_FALSE(winPopup->activeSelf());
    // The unlock was stored with the win: a run that ends now (a closed tab, a killed app) keeps it.
    {
        Engine::PlayerPrefs atWin(prefs.path());
        const auto stored = Engine::Base64Decode(atWin.GetString(Game::kSaveDataKey));
        ASSERT_TRUE(stored);
        EXPECT_EQ(Game::DataSaveModule::FromJson(*stored).value->levelMax.GetValue(), 2);
        EXPECT_NE(atWin.GetString(Game::kBestResultsKey).find(R"("1":)"), std::string::npos);
    }

    Run(2.6f);
    EXPECT_TRUE(winPopup->activeSelf());
    const auto played = audio.PlayedClips();
    EXPECT_NE(std::find(played.begin(), played.end(), "SE_Clear"), played.end());
    EXPECT_EQ(played.back(), "BGM_Result");
    // Level 2 is unlocked and the record reached the store.
    EXPECT_EQ(Game::GameManager::dataSave.levelMax.GetValue(), 2);
    Engine::PlayerPrefs reopened(prefs.path());
    const auto json = Engine::Base64Decode(reopened.GetString(Game::kSaveDataKey));
    ASSERT_TRUE(json);
    EXPECT_EQ(Game::DataSaveModule::FromJson(*json).value->levelMax.GetValue(), 2);
}

// Every shipped level is solved by dragging its stored steps.
TEST_F(PlayLevelTest, EveryShippedLevelIsSolvedByItsSteps) {
    UseShippedStages();
    StartPlay(1);
    const int levels = Game::GameDefine::totalLevels();
    // Keeps the loop from passing over a missing or shortened set of stages.
    ASSERT_GE(levels, 100);
    for (int level = 1; level <= levels; ++level) {
        SCOPED_TRACE(level);
        // Selecting comes first, since StartNewGame builds the selected level. Going directly to
        // each level avoids the win popup and its NEXT button.
        Game::GameManager::SelectLevel(level);
        control().StartNewGame();
        Frame();
        for (const Game::HintStepModule& step : control().md().steps) DragStep(step);
        EXPECT_EQ(control().ShownBoard(), control().TargetBoard());
        EXPECT_EQ(Game::GameManager::gameState, Game::GameState::WIN);
        // Far shorter than the popup's delay, so the next level starts before it opens.
        Run(0.2f);
    }
}

}  // namespace
