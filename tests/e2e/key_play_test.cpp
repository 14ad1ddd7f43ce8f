// [e2e][Keyboard] The authored game scene played by keys alone: Shift held over several arrow presses on
// one line is one move of their net cells, as a drag is, so the stored solution of every shipped stage
// and of a month of days earns three stars by keys; a hint step of three cells is completed by keys.
#include <gtest/gtest.h>

#include <vector>

#include "app/GameScene.h"
#include "game/daily/GeneratedPlay.h"
#include "game/definitions/GameDefine.h"
#include "game/model/ParallelFor.h"
#include "game/model/RandomStages.h"
#include "game/play/GameplayControl.h"
#include "game/progress/GameManager.h"
#include "game/ui/GameplayUI.h"
#include "game/ui/PlayerName.h"
#include "game/ui/PopupPause.h"
#include "game/ui/PopupWin.h"
#include "framework/core/MessageManager.h"
#include "framework/core/PlayerNameMessages.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/app/Application.h"
#include "platform/input/Key.h"
#include "platform/registry/Services.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace {

using Engine::Key;
using Game::GameManager;
using Game::GameState;

constexpr Engine::Vec2 kLevel1{174, 1326};

class KeyPlayTest : public Testing::WorldFixture {
  protected:
    KeyPlayTest() {
        app.SetDevelopmentBuildForTests(false);
        App::BuildGameScene(world);
        Run(1.1f);
        TapScreen(kLevel1);
        Run(1.1f);
    }
    ~KeyPlayTest() override { Game::GeneratedPlay::End(); }
    Engine::Services Stores() {
        Engine::Services set = Engine::Services::Current();
        set.application = &app;
        set.playerPrefs = &prefs;
        return set;
    }
    static Game::GameplayControl& Control() { return *Game::GameplayControl::instance; }

    void Press(Key key) {
        world.input().KeyDown(key);
        Frame();
    }
    // Arrows (no Shift) until the cursor is on row `row` / column `column` (0-based); -1 leaves it.
    void CursorTo(int column, int row) {
        ASSERT_TRUE(Control().CanDrag());
        for (int i = 0; i < Game::kStageSize && row >= 0 && Control().cursor().row() != row; ++i)
            Press(row < Control().cursor().row() ? Key::Up : Key::Down);
        for (int i = 0; i < Game::kStageSize && column >= 0 && Control().cursor().column() != column; ++i)
            Press(column < Control().cursor().column() ? Key::Left : Key::Right);
    }
    // Shift held over `cells` presses of `arrow`, then released.
    void HeldShift(Key arrow, int cells) {
        world.input().ShiftDown();
        Frame();
        for (int i = 0; i < cells; ++i) Press(arrow);
        world.input().ShiftUp();
        Frame();
    }
    // A stored step as a player types it: the cursor onto its line, then Shift held over its cells.
    void PlayStep(const Game::HintStepModule& step) {
        if (step.direction == "left" || step.direction == "right") {
            CursorTo(-1, step.row - 1);
            HeldShift(step.direction == "left" ? Key::Left : Key::Right, step.positions);
        } else {
            CursorTo(step.column - 1, -1);
            HeldShift(step.direction == "up" ? Key::Up : Key::Down, step.positions);
        }
    }
    // Plays the board's stage by its stored steps and waits for the win popup; its result.
    std::optional<Game::LevelResult> PlayStoredSolution() {
        Frame();
        // Some stored solutions reach the target before their last step: the win ends the play there.
        for (const Game::HintStepModule& step : Control().md().steps)
            if (GameManager::gameState == GameState::PLAYING) PlayStep(step);
        if (GameManager::gameState != GameState::WIN) {
            ADD_FAILURE() << "not solved";
            return std::nullopt;
        }
        Run(2.6f);
        Game::PopupWin& win = *Game::GameplayUI::instance->popupWin;
        EXPECT_TRUE(win.object().activeSelf());
        win.object().SetActive(false);
        return GameManager::lastResult;
    }

    TestSupport::TempDir dir;
    Engine::Application app{dir.path()};
    Engine::PlayerPrefs prefs{dir / "PlayerPrefs.json"};
    Engine::ServicesScope stores{Stores()};
};

TEST_F(KeyPlayTest, EveryShippedStageByKeysEarnsThreeStars) {
    const int levels = Game::GameDefine::totalLevels();
    ASSERT_GE(levels, 100);
    for (int level = 1; level <= levels; ++level) {
        SCOPED_TRACE(level);
        GameManager::SelectLevel(level);
        Control().StartNewGame();
        const std::optional<Game::LevelResult> result = PlayStoredSolution();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->stars, 3);
        EXPECT_LE(result->moves, static_cast<int>(Control().md().steps.size()));
        EXPECT_EQ(Control().moveCount(), result->moves);
    }
    // Each win unlocked the next level on its own.
    EXPECT_EQ(GameManager::dataSave.levelMax.GetValue(), levels);
}

TEST_F(KeyPlayTest, AMonthOfDaysByKeysEarnsThreeStarsEach) {
    constexpr int kDays = 30;
    std::vector<Game::GeneratedStageInfo> days(kDays);
    Game::ParallelFor(kDays, 4, [&days](int i) {
        Game::GeneratedStageInfo& info = days[static_cast<std::size_t>(i)];
        info.kind = Game::GeneratedKind::Daily;
        info.date = Game::AddDays(Game::CivilDate{2027, 1, 1}, i);
        info.stage = Game::BuildDailyStage(info.date).stage;
    });
    for (const Game::GeneratedStageInfo& day : days) {
        SCOPED_TRACE(Game::DateText(day.date));
        Game::GeneratedPlay::Begin(day);
        Control().StartNewGame();
        const std::optional<Game::LevelResult> result = PlayStoredSolution();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->stars, 3);
        EXPECT_LE(result->moves, static_cast<int>(day.stage.steps.size()));
    }
}

// Held Shift: presses on one line glide it cell by cell and count once when Shift is released; back
// where it began is no move; another line ends the move so far; undo takes the whole move back.
TEST_F(KeyPlayTest, AHeldShiftIsOneMoveOfItsNetCells) {
    Frame();
    const Game::BoardModel start = Control().ShownBoard();
    CursorTo(2, 2);
    world.input().ShiftDown();
    Press(Key::Right);
    Press(Key::Right);
    Game::BoardModel twoRight = start;
    twoRight.Shift({Game::ShiftDirection::Right, 2, 2});
    EXPECT_EQ(Control().ShownBoard(), twoRight);  // the line follows each press
    EXPECT_EQ(Control().moveCount(), 0);          // the move is not over while Shift is held
    Press(Key::Left);
    Press(Key::Left);
    world.input().ShiftUp();
    Frame();
    EXPECT_EQ(Control().ShownBoard(), start);
    EXPECT_EQ(Control().moveCount(), 0) << "a net of no cells is no move";

    world.input().ShiftDown();
    Press(Key::Right);
    Press(Key::Right);
    Press(Key::Right);
    Press(Key::Down);  // another line (the cursor's column): the row's move ends first
    Press(Key::Down);
    world.input().ShiftUp();
    Frame();
    EXPECT_EQ(Control().moveCount(), 2);
    ASSERT_EQ(Control().keptShifts().size(), 2u);
    EXPECT_EQ(Control().keptShifts()[0], (Game::LineShift{Game::ShiftDirection::Right, 2, 3}));
    EXPECT_EQ(Control().keptShifts()[1].positions, 2);

    Press(Key::U);
    Press(Key::U);
    EXPECT_EQ(Control().ShownBoard(), start);
    EXPECT_EQ(Control().keptMoves(), 0);
}

// A shipped stage whose first stored step moves three cells: the hint shows it, the keys perform it
// (not taken back as a wrong move), and the win is marked as hinted.
TEST_F(KeyPlayTest, AThreeCellHintStepIsCompletedByKeysAndTheWinIsMarked) {
    int level = 0;
    for (int candidate = 1; candidate <= Game::GameDefine::totalLevels() && level == 0; ++candidate) {
        GameManager::SelectLevel(candidate);
        Control().StartNewGame();
        if (!Control().md().steps.empty() && Control().md().steps.front().positions == 3) level = candidate;
    }
    ASSERT_NE(level, 0) << "no shipped stage starts with a three-cell step";
    Frame();
    Press(Key::H);
    Run(0.3f);
    ASSERT_TRUE(Control().hints().isHinting());
    PlayStep(Control().md().steps.front());
    Run(0.3f);
    EXPECT_EQ(Control().hints().hintCount(), 1);
    EXPECT_EQ(Control().moveCount(), 1);
    EXPECT_EQ(Control().keptMoves(), 1) << "the step was taken back as a wrong move";
    for (std::size_t i = 1; i < Control().md().steps.size(); ++i) PlayStep(Control().md().steps[i]);
    EXPECT_EQ(GameManager::gameState, GameState::WIN);
    ASSERT_TRUE(GameManager::lastResult);
    EXPECT_TRUE(GameManager::lastResult->hinted);
    EXPECT_EQ(GameManager::lastResult->stars, 3);
    ASSERT_TRUE(GameManager::bestResults.Best(level));
    EXPECT_TRUE(GameManager::bestResults.Best(level)->hinted);
}

// Hints shown count for the stage until it is won: a replay does not wipe them; the next stage starts
// unaided.
TEST_F(KeyPlayTest, AReplayKeepsTheHintMarkAndTheNextStageStartsWithout) {
    Frame();
    Press(Key::H);
    Run(0.3f);
    ASSERT_EQ(Control().hintStepsShown() + Control().hints().stepsShown(), 1);
    Press(Key::R);
    ASSERT_TRUE(PlayStoredSolution());
    EXPECT_TRUE(GameManager::lastResult->hinted);
    GameManager::GoToNextLevel();
    Control().StartNewGame();
    ASSERT_TRUE(PlayStoredSolution());
    EXPECT_FALSE(GameManager::lastResult->hinted);
}

// The name is made at first start and shown on the pause popup; a press on it types a new one (Space
// types a space there, Backspace takes a letter back), and Enter keeps it: stored and announced.
TEST_F(KeyPlayTest, ANameIsTypedOnThePausePopup) {
    namespace Names = Korvo::PlayerNameMessages;
    const std::string generated = prefs.GetString(Names::kNamePref);
    ASSERT_TRUE(Game::PlayerName::Clean(generated)) << generated;
    std::vector<std::string> announced;
    const Korvo::MessageObserver observer(this, "names", [&announced](const Korvo::Message& m) {
        if (m.data) announced.push_back(Korvo::ParamAs<std::string>(*m.data, Names::kNameKey).value_or(""));
    });
    Korvo::MessageManager::main().AddObserver(Names::kNameChanged, observer);

    Press(Key::Escape);  // pauses the level
    Run(0.5f);
    Engine::Object* label = world.Find("PlayerName");
    ASSERT_NE(label, nullptr);
    Engine::Text& name = *label->GetComponent<Engine::Text>();
    EXPECT_EQ(name.text, "Your name: " + generated);
    label->GetComponent<Engine::Button>()->Click();  // as Enter does with the focus on it
    world.input().TextTyped("Ada");
    Press(Key::Space);
    world.input().TextTyped(" Lovelacx");
    Frame();
    Press(Key::Backspace);
    world.input().TextTyped("e");
    Frame();
    EXPECT_EQ(name.text, "New name: Ada Lovelace_");
    EXPECT_TRUE(label->activeInHierarchy()) << "Space pressed a button";
    Press(Key::Enter);  // keeps the name; the popup stays
    EXPECT_TRUE(label->activeInHierarchy()) << "Enter pressed a button";
    EXPECT_EQ(name.text, "Your name: Ada Lovelace");
    EXPECT_EQ(Engine::PlayerPrefs(dir / "PlayerPrefs.json").GetString(Names::kNamePref), "Ada Lovelace");
    EXPECT_EQ(announced, std::vector<std::string>{"Ada Lovelace"});

    // Markup is no name: the old one stays.
    label->GetComponent<Engine::Button>()->Click();
    world.input().TextTyped("<b>");
    Frame();
    label->GetComponent<Engine::Button>()->Click();
    EXPECT_EQ(name.text, "Your name: Ada Lovelace");
    Korvo::MessageManager::main().RemoveObserver(Names::kNameChanged, observer);
}

}  // namespace
