// [KeyboardFocus][FocusOrder] Where an arrow moves the focus among buttons laid out on a screen.
#include "game/ui/FocusOrder.h"

#include <gtest/gtest.h>

namespace {

using Game::FocusStep;
using Game::NextFocus;

// A 2x2 grid of 100 px buttons with a wide button under it: 0 1 / 2 3 / 4.
const std::vector<Engine::Rect> kButtons{
    {0, 300, 100, 100}, {200, 300, 100, 100}, {0, 150, 100, 100}, {200, 150, 100, 100}, {0, 0, 300, 100}};

TEST(FocusOrder, ArrowsMoveToTheNearestButtonThatWayAndStayAtTheEdges) {
    struct Case {
        std::size_t from;
        FocusStep step;
        std::size_t to;
    };
    const Case cases[] = {
        {0, FocusStep::Right, 1}, {1, FocusStep::Left, 0}, {0, FocusStep::Down, 2}, {2, FocusStep::Up, 0},
        {3, FocusStep::Down, 4},  {2, FocusStep::Down, 4}, {4, FocusStep::Up, 2},    // the nearer of the two
        {0, FocusStep::Left, 0},  {0, FocusStep::Up, 0},   {4, FocusStep::Down, 4},  // nothing that way
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextFocus(kButtons, c.from, c.step), c.to) << c.from << " " << static_cast<int>(c.step);
}

TEST(FocusOrder, NoCurrentButtonTakesTheFirstAndNoButtonsGiveNone) {
    EXPECT_EQ(NextFocus(kButtons, std::nullopt, FocusStep::Down), 0u);
    EXPECT_EQ(NextFocus({}, std::nullopt, FocusStep::Down), std::nullopt);
}

}  // namespace
