// [GameplayControl][Undo] Undo snapshots around moves, undo and replay, and the undo button's state.
#include <gtest/gtest.h>

#include "game/play/PlayLog.h"
#include "game/progress/GameManager.h"
#include "platform/ui/Image.h"
#include "support/GameFixture.h"

namespace {

using Game::BoardModel;

class UndoTest : public Testing::GameFixture {
  protected:
    void SetUp() override {
        StartPlay();
        Frame();
    }
    int EnterSounds() const {
        int count = 0;
        for (const std::string& clip : audio.PlayedClips()) count += clip == "SE_Enter";
        return count;
    }
};

TEST_F(UndoTest, TwoMovesThenUndoTwice) {
    EXPECT_FALSE(area.undo->interactable);
    Engine::Image* picture = area.undo->object().GetComponent<Engine::Image>();
    picture->color = Engine::Color{1, 0.5f, 0.5f, 0.4f};
    Drag(3, 2, {1, 0});
    EXPECT_EQ(picture->color, Engine::Color::White());  // a faded picture becomes opaque white
    const BoardModel afterFirst = control().ShownBoard();
    Drag(4, 3, {0, -1});
    EXPECT_EQ(control().undoHistory().size(), 3u);
    EXPECT_TRUE(area.undo->interactable);

    Press(*area.undo);
    EXPECT_EQ(control().ShownBoard(), afterFirst);
    EXPECT_TRUE(log.Contains(std::string(Game::PlayLog::kUndoCount) + "3"));
    EXPECT_TRUE(log.Contains(Game::PlayLog::kUndone));
    Press(*area.undo);  // right after an undo: nothing is dropped first
    EXPECT_EQ(control().ShownBoard(), stage.start);
    EXPECT_FALSE(area.undo->interactable);
    EXPECT_EQ(control().moveCount(), 2);  // undo does not take back the count

    audio.Clear();
    control().Undo();  // the disabled button's action still sounds and changes nothing
    EXPECT_EQ(EnterSounds(), 1);
    EXPECT_EQ(control().ShownBoard(), stage.start);
    // The restored ring shows the start's mirrors again.
    EXPECT_EQ(ColourAt(0, 2), ColourAt(Game::kStageSize, 2));
}

TEST_F(UndoTest, TapWithoutDragPushesTheCurrentBoard) {
    TapScreen(ScreenOfSlot(2, 2));
    Settle();
    EXPECT_EQ(control().undoHistory().size(), 1u);
    EXPECT_EQ(control().moveCount(), 0);
    Press(*area.undo);  // the pointer jumping to the button drags nothing
    EXPECT_EQ(control().ShownBoard(), stage.start);
    EXPECT_EQ(control().moveCount(), 0);
    EXPECT_TRUE(control().undoHistory().empty());
}

TEST_F(UndoTest, UndoOnlyWhilePlaying) {
    Drag(3, 2, {1, 0});
    const BoardModel moved = control().ShownBoard();
    for (const Game::GameState state : {Game::GameState::PAUSING, Game::GameState::WIN}) {
        Game::GameManager::gameState = state;
        control().Undo();
        EXPECT_EQ(control().ShownBoard(), moved);
    }
}

TEST_F(UndoTest, ReplayRebuildsTheStageAndTurnsTheButtonOff) {
    Drag(3, 2, {1, 0});
    Press(*area.replay);
    EXPECT_EQ(control().ShownBoard(), stage.start);
    EXPECT_EQ(control().moveCount(), 0);
    EXPECT_TRUE(control().undoHistory().empty());
    EXPECT_FALSE(area.undo->interactable);  // 0 moves: nothing to take back
}

// Replay during the glide: the destroyed tiles' movements no longer block the next drag.
TEST_F(UndoTest, ReplayDuringTheGlideLeavesTheBoardDraggable) {
    DragAndRelease(3, 2, {1, 0});
    ASSERT_TRUE(control().isAnimating());
    control().Replay();
    Frame();
    EXPECT_FALSE(control().isAnimating());
    Drag(3, 2, {1, 0});
    EXPECT_EQ(control().moveCount(), 1);
}

// After a hint restored the board from its snapshot the list is empty while lastStepIsMove stays true.
TEST_F(UndoTest, UndoAfterHintRestoreDropsTheOnlySnapshot) {
    Press(*area.hint);
    Drag(3, 1, {1, 0});  // the first hinted step
    Run(0.3f);
    Drag(3, 3, {0, -2});  // the second
    Run(0.3f);
    ASSERT_EQ(control().hints().hintCount(), 2);
    Press(*area.hint);
    EXPECT_TRUE(control().undoHistory().empty());
    EXPECT_TRUE(control().undoHistory().lastStepIsMove());

    Drag(3, 2, {-1, 0});  // the third step, now on show
    EXPECT_EQ(control().undoHistory().size(), 1u);
    const BoardModel moved = control().ShownBoard();
    Press(*area.undo);
    EXPECT_EQ(control().ShownBoard(), moved);
    EXPECT_FALSE(area.undo->interactable);
}

// A wrong move during a hint is taken back: undo then goes behind it, never putting it back.
TEST_F(UndoTest, UndoAfterAHintTookBackAWrongMoveReturnsToTheBoardBeforeIt) {
    Press(*area.hint);
    Drag(3, 1, {1, 0});  // the first hinted step
    Run(0.3f);
    const BoardModel afterStep = control().ShownBoard();
    Drag(2, 4, {-1, 0});  // a wrong move, taken back
    Run(0.3f);
    ASSERT_EQ(control().ShownBoard(), afterStep);
    Drag(3, 3, {0, -2});  // the second hinted step
    Run(0.3f);
    Press(*area.undo);
    EXPECT_EQ(control().ShownBoard(), afterStep);
    Press(*area.undo);
    EXPECT_EQ(control().ShownBoard(), stage.start);
}

TEST_F(UndoTest, RedoReplaysUndoneMovesUntilANewMoveIsMade) {
    EXPECT_FALSE(area.redo->interactable);
    Drag(3, 2, {1, 0});
    const BoardModel first = control().ShownBoard();
    Drag(4, 3, {0, -1});
    const BoardModel second = control().ShownBoard();
    Press(*area.undo);
    Press(*area.undo);
    ASSERT_EQ(control().ShownBoard(), stage.start);
    ASSERT_EQ(control().keptMoves(), 0);
    EXPECT_TRUE(area.redo->interactable);

    Press(*area.redo);  // counts as the move did: one more made, one more kept
    EXPECT_EQ(control().ShownBoard(), first);
    EXPECT_EQ(control().moveCount(), 3);
    EXPECT_EQ(control().keptMoves(), 1);
    EXPECT_TRUE(log.Contains(Game::PlayLog::kRedone));
    control().Redo();
    EXPECT_EQ(control().ShownBoard(), second);
    EXPECT_EQ(control().keptMoves(), 2);
    // The kept shifts (what a solve posts) come back with the redone moves: replayed, they give this board.
    BoardModel replayed = stage.start;
    for (const Game::LineShift& shift : control().keptShifts()) replayed.Shift(shift);
    EXPECT_EQ(replayed, second);
    EXPECT_FALSE(area.redo->interactable);
    control().Redo();  // nothing left to redo
    EXPECT_EQ(control().ShownBoard(), second);
    EXPECT_EQ(control().moveCount(), 4);

    Press(*area.undo);  // a redone move undoes as a move does
    EXPECT_EQ(control().ShownBoard(), first);
    EXPECT_TRUE(area.redo->interactable);
    Drag(1, 5, {1, 0});  // a new move forgets what was undone
    EXPECT_FALSE(area.redo->interactable);
    const BoardModel moved = control().ShownBoard();
    control().Redo();
    EXPECT_EQ(control().ShownBoard(), moved);
    Press(*area.undo);
    EXPECT_EQ(control().ShownBoard(), first);
    Press(*area.replay);  // a new board has nothing to redo
    Frame();
    EXPECT_FALSE(area.redo->interactable);
}

// A new board has nothing to take back: the button is off and looks it, icon included, after a level
// played before, a replay or the next level.
TEST_F(UndoTest, NewBoardStartsWithTheUndoButtonOffAndFaded) {
    const auto iconAlpha = [this] {
        Render();
        const Engine::DrawItem* icon = renderer.FindPicture("icon_undo");
        return icon ? icon->color.a : -1.0f;
    };
    EXPECT_FALSE(area.undo->interactable);
    EXPECT_LT(iconAlpha(), 0.5f);
    Drag(3, 2, {1, 0});
    ASSERT_TRUE(area.undo->interactable);
    EXPECT_EQ(iconAlpha(), 1.0f);
    Press(*area.replay);
    Frame();
    EXPECT_FALSE(area.undo->interactable);
    EXPECT_LT(iconAlpha(), 0.5f);
    Drag(3, 2, {1, 0});
    control().StartNewGame();  // the next level on the same screen
    Frame();
    EXPECT_FALSE(area.undo->interactable);
}

}  // namespace
