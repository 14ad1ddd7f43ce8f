// [Game][PlayLayout] The play layout: the reference look on the reference canvas, and on canvases of
// every shape a readable target with nothing over anything else or the banner's strip.
#include <gtest/gtest.h>

#include "game/play/PlayLayout.h"

namespace {

using Engine::Rect;
using Engine::Vec2;
using Game::BoardGeometry;
using Game::ComputePlayLayout;
using Game::PlayLayout;
using Game::PlayLayoutInput;

// The tests that drive the real screens, and the authored look, rely on these figures.
TEST(PlayLayoutTest, TheReferenceCanvasKeepsTheAuthoredLook) {
    const PlayLayout l = ComputePlayLayout({});
    EXPECT_FALSE(l.sideBySide);
    // The board's frame across the width with a sliver either side: a phone page shows it whole.
    EXPECT_FLOAT_EQ(l.boardCell, 1080 / (BoardGeometry::kFrameCells + 0.1f));
    const float frame = BoardGeometry::kFrameCells * l.boardCell;
    EXPECT_GT(l.board.center().x - frame / 2, 0);
    EXPECT_LT(l.board.center().x + frame / 2, 1080);
    EXPECT_NEAR(l.board.center().x, 540, 0.01f);
    EXPECT_NEAR(l.board.width, BoardGeometry::kRingCells * l.boardCell, 0.01f);
    EXPECT_FLOAT_EQ(l.targetCell, 40);
    EXPECT_EQ(l.undo, (Rect{540 - 345 - 90, 40, 180, 180}));  // undo, redo, replay and hint 230 apart
    EXPECT_EQ(l.redo, (Rect{540 - 115 - 90, 40, 180, 180}));
}

TEST(PlayLayoutTest, EveryShapeKeepsTheTargetReadableAndThePartsApart) {
    struct Case {
        const char* name;
        PlayLayoutInput in;
        bool sideBySide;
    };
    const Case cases[] = {
        {"reference, banner at the bottom", {{1080, 1920}, 168, 0, 16}, false},
        {"reference, banner at the top", {{1080, 1920}, 0, 168, 16}, false},
        {"320x480 window", {{1280, 1920}, 168, 0, 64}, false},
        {"tall phone", {{1080, 2340}, 168, 0, 16}, false},
        {"480x320 window", {{2880, 1920}, 168, 0, 96}, true},
        {"960x540 window", {{3413, 1920}, 168, 0, 57}, true},
        {"nearly square", {{2133, 1920}, 168, 0, 34}, true},
        {"very wide", {{6000, 1920}, 0, 0, 16}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlayLayout l = ComputePlayLayout(c.in);
        EXPECT_EQ(l.sideBySide, c.sideBySide);
        EXPECT_GE(l.targetCell, c.in.minTargetCell);
        EXPECT_GT(l.boardCell, l.targetCell);
        const Rect bottom{0, 0, c.in.canvas.x, c.in.bannerBottom};
        const Rect top{0, c.in.canvas.y - c.in.bannerTop, c.in.canvas.x, c.in.bannerTop};
        const auto parts = l.Parts();
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const Rect& r = parts[i].rect;
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= c.in.canvas.x && r.y + r.height <= c.in.canvas.y)
                << parts[i].name;
            EXPECT_FALSE(Game::Overlap(r, bottom) || Game::Overlap(r, top)) << parts[i].name << " under the banner";
            for (std::size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(Game::Overlap(r, parts[j].rect)) << parts[i].name << " / " << parts[j].name;
        }
    }
}

}  // namespace
