// [GameplayControl][Drag] Dragging rows and columns: wrap-around, release and glide, border refresh,
// counting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/model/LineShift.h"
#include "game/play/PlayLog.h"
#include "platform/input/Camera.h"
#include "platform/ui/Modal.h"
#include "support/GameFixture.h"

namespace {

using Engine::Vec2;
using Game::BoardModel;
using Game::LineShift;
using Game::ShiftDirection;

constexpr int N = Game::kStageSize;

class DragTest : public Testing::GameFixture {
  protected:
    void SetUp() override {
        StartPlay();
        Frame();  // tiles created by the first build have started
        audio.Clear();
    }
    BoardModel Shifted(ShiftDirection direction, int line, int positions) const {
        BoardModel board = stage.start;
        board.Shift(LineShift{direction, line, positions});
        return board;
    }
    int MoveSounds() const {
        const auto played = audio.PlayedClips();
        return static_cast<int>(std::count(played.begin(), played.end(), "SE_Move"));
    }
    void ExpectRingMirrorsEdges() const {
        EXPECT_TRUE(control().RingMirrorsEdges());
        for (int k = 1; k <= Game::kStageSize; ++k) {
            EXPECT_EQ(ColourAt(0, k), ColourAt(N, k)) << "left of row " << k;
            EXPECT_EQ(ColourAt(N + 1, k), ColourAt(1, k)) << "right of row " << k;
            EXPECT_EQ(ColourAt(k, 0), ColourAt(k, N)) << "above column " << k;
            EXPECT_EQ(ColourAt(k, N + 1), ColourAt(k, 1)) << "below column " << k;
        }
    }
    // Every tile of the board rests in the slot of its index.
    void ExpectTilesInSlots() const {
        for (int x = 0; x < N + 2; ++x)
            for (int y = 0; y < N + 2; ++y)
                if (const Game::Block* tile = TileAt(x, y)) {
                    const Vec2 at = ScreenOf(tile->object().position());
                    const Vec2 slot = ScreenOfSlot(x, y);
                    EXPECT_NEAR(at.x, slot.x, 0.05f) << x << "," << y;
                    EXPECT_NEAR(at.y, slot.y, 0.05f) << x << "," << y;
                }
    }
    // The GameBoard [column, row] of the tile whose slot holds the screen point.
    Vec2 SlotUnder(Vec2 screen) const {
        const float half = Engine::Camera::main(const_cast<Engine::World&>(world))->pixelsPerWorldUnit() / 2;
        for (int x = 0; x < N + 2; ++x)
            for (int y = 0; y < N + 2; ++y)
                if (const Vec2 slot = ScreenOfSlot(x, y);
                    std::abs(screen.x - slot.x) < half && std::abs(screen.y - slot.y) < half)
                    return {static_cast<float>(x), static_cast<float>(y)};
        return {-1, -1};
    }
};

struct DragCase {
    const char* name;
    int column, row;  // the touched tile, in GameBoard coordinates
    Vec2 cells;       // how far the line is pulled, in world units
    ShiftDirection direction;
    int line, positions;  // expected shift (0-based line)
    bool counted;
};

TEST_F(DragTest, LineShiftsByTheRoundedDragDistance) {
    const DragCase cases[] = {
        {"0.4 right: glides back", 3, 2, {0.4f, 0}, ShiftDirection::Right, 1, 0, false},
        {"0.6 left: one wrap", 3, 2, {-0.6f, 0}, ShiftDirection::Left, 1, 1, true},
        {"2.6 right: three wraps", 2, 5, {2.6f, 0}, ShiftDirection::Right, 4, 3, true},
        {"1.4 up: one", 4, 3, {0, 1.4f}, ShiftDirection::Up, 3, 1, true},
        {"1.6 down: two", 1, N - 2, {0, -1.6f}, ShiftDirection::Down, 0, 2, true},
        {"2.6 down in one frame: three", N, 1, {0, -2.6f}, ShiftDirection::Down, N - 1, 3, true},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        control().StartNewGame();
        Frame();
        audio.Clear();
        const bool oneFrame = std::string_view(c.name).find("one frame") != std::string_view::npos;
        Drag(c.column, c.row, c.cells, oneFrame ? 1 : 6);
        EXPECT_EQ(control().ShownBoard(), Shifted(c.direction, c.line, c.positions));
        EXPECT_EQ(MoveSounds(), c.positions);
        EXPECT_EQ(control().moveCount(), c.counted ? 1 : 0);
        EXPECT_EQ(moveLabel->text, c.counted ? "1" : "0");
        EXPECT_FALSE(control().drag().isMoving());
        EXPECT_FALSE(control().isAnimating());
        EXPECT_EQ(control().view().Shown(), control().ShownBoard());  // the tiles show the model
        ExpectRingMirrorsEdges();
        ExpectTilesInSlots();
    }
}

TEST_F(DragTest, WrappedTileTakesTheColourOfTheNewFirstTile) {
    const std::vector<int> before = RowColours(2);
    DragAndRelease(3, 2, {-0.6f, 0});
    // The row moved one cell left: its old left border tile is now its right border tile.
    const std::vector<int> after = RowColours(2);
    EXPECT_EQ(after[N + 1], after[1]);
    EXPECT_EQ(after[1], before[2]);
    EXPECT_TRUE(log.Contains(Game::PlayLog::kTileWrapped));
    EXPECT_TRUE(log.Contains(Game::PlayLog::kLineChosen));
}

TEST_F(DragTest, DragBackToTheStartUnwraps) {
    const Vec2 from = ScreenOfSlot(3, 2);
    const float ppu = 1920 / Game::BoardGeometry::kViewHeight;
    TouchDown(from);
    Frame();
    for (const float x : {0.01f, 0.4f, 0.8f, 0.8f, 0.8f, 0.4f, 0.01f, 0.01f, 0.01f}) {
        TouchMove(from + Vec2{x * ppu, 0});
        Frame();
    }
    EXPECT_EQ(MoveSounds(), 2);  // wrapped once, then back
    TouchUp(from + Vec2{0.01f * ppu, 0});
    Frame();
    Settle();
    EXPECT_EQ(control().ShownBoard(), stage.start);
    EXPECT_EQ(control().moveCount(), 0);
    ExpectTilesInSlots();
}

TEST_F(DragTest, EdgeColumnsRefreshTheFarBorder) {
    for (const int column : {1, N, 3}) {
        SCOPED_TRACE(column);
        Drag(column, 3, {0, -1.0f});
        ExpectRingMirrorsEdges();
    }
    for (const int row : {1, N}) {
        SCOPED_TRACE(row);
        Drag(2, row, {1.0f, 0});
        ExpectRingMirrorsEdges();
    }
}

// Anything on the modal stack stops drags, even a cover that draws nothing over the board (an ad between
// its frames, a dialog of another layer): the stack, not what the touch happens to hit, decides.
TEST_F(DragTest, ACoverOnTheModalStackStopsDrags) {
    Engine::Object& cover = world.CreateObject("Cover");
    cover.AddComponent<Engine::Modal>();
    Frame();
    EXPECT_FALSE(control().CanDrag());
    Drag(2, 2, {1.0f, 0});
    EXPECT_EQ(control().ShownBoard(), stage.start);

    world.Destroy(cover);
    Frame();
    EXPECT_TRUE(control().CanDrag());
    Drag(2, 2, {1.0f, 0});
    EXPECT_EQ(control().ShownBoard(), Shifted(ShiftDirection::Right, 1, 1));
}

TEST_F(DragTest, DiagonalPointerKeepsWaiting) {
    // Screen points on the camera's diagonal give exactly equal world dx and dy.
    const Vec2 centre{540, 960};
    const Vec2 from = centre + Vec2{-100, -100};  // inside a tile of the board proper (GameBoard[3, 3] on 6x6)
    TouchDown(from);
    Frame();
    EXPECT_TRUE(control().drag().isWaitingMove());
    EXPECT_EQ(control().drag().initBlock(), SlotUnder(from));
    TouchMove(centre + Vec2{-60, -60});
    Frame();
    EXPECT_TRUE(control().drag().isWaitingMove());
    EXPECT_FALSE(control().drag().isMoving());
    TouchMove(centre + Vec2{-20, -60});
    Frame();
    EXPECT_FALSE(control().drag().isWaitingMove());
    EXPECT_TRUE(control().drag().isMoving());
    EXPECT_EQ(control().drag().moveDir(), Game::MoveDir::H);
}

TEST_F(DragTest, PointerIsClampedButReleaseDistanceIsNot) {
    // From the last column but one the clamp stops the pointer at board x + half the board (3 on
    // 6x6): 2.49 cells, two wraps.
    Drag(N - 2, 2, {5.5f, 0});
    EXPECT_EQ(control().ShownBoard(), Shifted(ShiftDirection::Right, 1, 2));
    // From the last column the line moves 0.49 cells (no shift), but the pointer travelled 0.61: counted.
    Drag(N, 3, {0.6f, 0});
    EXPECT_EQ(control().ShownBoard(), Shifted(ShiftDirection::Right, 1, 2));
    EXPECT_EQ(control().moveCount(), 2);
}

TEST_F(DragTest, TouchDuringTheGlideStartsAfterTheTilesSettle) {
    DragAndRelease(3, 2, {1.0f, 0});
    ASSERT_TRUE(control().isAnimating());
    const Vec2 from = ScreenOfSlot(4, 4);
    const Engine::Vec3 tileBefore = TileAt(4, 4)->object().position();
    TouchDown(from);
    Frame();
    EXPECT_EQ(control().drag().initBlock(), (Vec2{4, 4}));
    TouchMove(from + Vec2{0, -60});
    Frame();
    EXPECT_TRUE(control().drag().isWaitingMove());
    EXPECT_EQ(TileAt(4, 4)->object().position(), tileBefore);
    Run(0.3f);
    EXPECT_FALSE(control().isAnimating());
    EXPECT_TRUE(control().drag().isMoving());
    EXPECT_EQ(control().drag().moveDir(), Game::MoveDir::V);
    TouchMove(from + Vec2{0, -200});
    Frames(3);
    TouchUp(from + Vec2{0, -200});
    Frame();
    Settle();
    BoardModel expected = Shifted(ShiftDirection::Right, 1, 1);
    expected.Shift({ShiftDirection::Down, 3, 1});
    EXPECT_EQ(control().ShownBoard(), expected);
}

// A border tile is the end of one line: it drags that line along its own axis and ignores the other.
TEST_F(DragTest, BorderTileDragsItsOwnLine) {
    Drag(0, 2, {1.0f, 0});
    EXPECT_EQ(control().ShownBoard(), Shifted(ShiftDirection::Right, 1, 1));
    ExpectRingMirrorsEdges();

    const BoardModel before = control().ShownBoard();
    // Across its line (a left-ring tile pulled up, a top-ring tile pulled sideways) there is no line to
    // move: the drag keeps waiting and moves nothing.
    const struct {
        int column, row;
        Vec2 pull;
    } across[] = {{0, 3, {0, -150}}, {3, 0, {150, 0}}};
    for (const auto& c : across) {
        SCOPED_TRACE(std::to_string(c.column) + "," + std::to_string(c.row));
        const Vec2 from = ScreenOfSlot(c.column, c.row);
        TouchDown(from);
        Frame();
        TouchMove(from + c.pull);
        Frames(3);
        EXPECT_FALSE(control().drag().isMoving());
        EXPECT_TRUE(control().drag().isWaitingMove());
        TouchUp(from + c.pull);
        Frame();
        Settle();
        EXPECT_EQ(control().ShownBoard(), before);
    }

    Drag(3, 0, {0, -1.0f});
    BoardModel expected = before;
    expected.Shift({ShiftDirection::Down, 2, 1});
    EXPECT_EQ(control().ShownBoard(), expected);
    ExpectRingMirrorsEdges();
    ExpectTilesInSlots();
}

}  // namespace
