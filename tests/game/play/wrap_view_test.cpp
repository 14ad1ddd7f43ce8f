// [GameplayControl][Drag] A moving line is drawn within the board frame, the tile that leaves one end
// showing as it enters at the other.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/input/Camera.h"
#include "support/GameFixture.h"

namespace {

using Engine::Rect;
using Engine::Vec2;

constexpr float kPixelSlack = 0.01f;
constexpr int kFar = Game::kStageSize + 1;                // the ring beyond the last row or column
constexpr float kRing = Game::BoardGeometry::kRingCells;  // the board with its ring, across

Rect Visible(const Engine::DrawItem& item) {
    if (!item.clipped) return item.dest;
    const float x0 = std::max(item.dest.x, item.clip.x), y0 = std::max(item.dest.y, item.clip.y);
    const float x1 = std::min(item.dest.x + item.dest.width, item.clip.x + item.clip.width);
    const float y1 = std::min(item.dest.y + item.dest.height, item.clip.y + item.clip.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

class WrapViewTest : public Testing::GameFixture {
  protected:
    void SetUp() override {
        StartPlay();
        Frame();
    }
    float PixelsPerCell() const { return Engine::Camera::main(world)->pixelsPerWorldUnit(); }
    // The board with its ring on the screen.
    Rect RingFrame() const {
        const Vec2 topLeft = ScreenOfSlot(0, 0), bottomRight = ScreenOfSlot(kFar, kFar);
        const float half = PixelsPerCell() / 2;
        return {topLeft.x - half, bottomRight.y - half, bottomRight.x - topLeft.x + 2 * half,
                topLeft.y - bottomRight.y + 2 * half};
    }
    const Engine::DrawItem* GhostItem() {
        const Engine::SpriteRenderer* ghost = control().view().ghost();
        return ghost ? renderer.FindSource(*ghost) : nullptr;
    }
    static std::string Picture(const Game::Block& tile) { return tile.render->sprite.name(); }
};

struct WrapCase {
    const char* name;
    int column, row;            // the touched tile
    Vec2 axis;                  // screen direction of the pull
    int leaveColumn, leaveRow;  // the end tile that leaves the frame
};

TEST_F(WrapViewTest, AThirdOfACellStaysInTheFrameAndTheLeavingTileEntersAtTheOtherEnd) {
    const WrapCase cases[] = {
        {"row right", 3, 2, {1, 0}, kFar, 2},
        {"row left", 4, 5, {-1, 0}, 0, 5},
        {"column down", 2, 3, {0, -1}, 2, kFar},
        {"column up", kFar - 1, 4, {0, 1}, kFar - 1, 0},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        control().StartNewGame();
        Frame();
        Render();
        EXPECT_EQ(GhostItem(), nullptr) << "no ghost at rest";

        const Rect frame = RingFrame();
        const Vec2 from = ScreenOfSlot(c.column, c.row);
        Game::Block* leaving = TileAt(c.leaveColumn, c.leaveRow);
        ASSERT_NE(leaving, nullptr);
        TouchDown(from);
        Frame();
        TouchMove(from + c.axis * (0.01f * PixelsPerCell()));
        Frame();
        TouchMove(from + c.axis * (PixelsPerCell() / 3));
        Frame();
        const auto& items = Render();

        for (const Engine::DrawItem& item : items) {
            const auto* sprite = dynamic_cast<const Engine::SpriteRenderer*>(item.source);
            if (!sprite || !sprite->object().parent() || sprite->object().parent()->name() != "Board") continue;
            const Rect shown = Visible(item);
            if (shown.width <= 0 || shown.height <= 0) continue;
            EXPECT_TRUE(item.clipped) << item.picture;
            EXPECT_GE(shown.x, frame.x - kPixelSlack) << item.picture;
            EXPECT_GE(shown.y, frame.y - kPixelSlack) << item.picture;
            EXPECT_LE(shown.x + shown.width, frame.x + frame.width + kPixelSlack) << item.picture;
            EXPECT_LE(shown.y + shown.height, frame.y + frame.height + kPixelSlack) << item.picture;
        }

        // A third of the leaving tile is past the frame; the ghost shows that third at the other end.
        const Engine::DrawItem* ghost = GhostItem();
        ASSERT_NE(ghost, nullptr);
        const Rect entering = Visible(*ghost);
        const float third = PixelsPerCell() / 3;
        const float pastTheFrame = third - 0.01f * PixelsPerCell();  // the line follows from the nudge on
        EXPECT_NEAR(c.axis.x != 0 ? entering.width : entering.height, pastTheFrame, 0.5f);
        const Vec2 leavingAt = ScreenOf(leaving->object().position());
        const Vec2 ghostAt = ghost->dest.center();
        EXPECT_NEAR((leavingAt - ghostAt).x, c.axis.x * kRing * PixelsPerCell(), 0.5f);
        EXPECT_NEAR((leavingAt - ghostAt).y, c.axis.y * kRing * PixelsPerCell(), 0.5f);
        const std::string entersAs = ghost->picture;

        // Past half a cell the tile wraps: it is where the ghost was, with the ghost's picture.
        TouchMove(from + c.axis * (0.6f * PixelsPerCell()));
        Frame();
        const Vec2 wrappedAt = ScreenOf(leaving->object().position());
        const Vec2 ghostMoved = ghostAt + c.axis * (0.6f * PixelsPerCell() - third);
        EXPECT_NEAR(wrappedAt.x, ghostMoved.x, 0.5f);
        EXPECT_NEAR(wrappedAt.y, ghostMoved.y, 0.5f);
        EXPECT_EQ(Picture(*leaving), entersAs);

        TouchUp(from + c.axis * (0.6f * PixelsPerCell()));
        Frame();
        Settle();
        Render();
        EXPECT_EQ(GhostItem(), nullptr) << "the ghost goes once the line has settled";
        EXPECT_EQ(control().view().Shown(), control().ShownBoard());
    }
}

}  // namespace
