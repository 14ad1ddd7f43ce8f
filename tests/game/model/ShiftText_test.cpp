// The kept shifts' text: written as played, read back the same, anything else refused.
#include "game/model/ShiftText.h"

#include <gtest/gtest.h>

#include <string>

namespace Game {
namespace {

TEST(ShiftTextTest, WritesAndReadsBackTheShiftsAsPlayed) {
    const std::vector<LineShift> shifts = {{ShiftDirection::Right, 3, 1},
                                           {ShiftDirection::Up, 0, 2},
                                           {ShiftDirection::Left, 4, 4},
                                           {ShiftDirection::Down, 2, 3}};
    const std::string text = FormatShifts(shifts);
    // Each move is r or c for row or column, the 0-based line, then + for right or down and - for
    // left or up with the cell count. Left 4 stays r4-4: the direction played is kept even where
    // the other way round is shorter.
    EXPECT_EQ(text, "r3+1 c0-2 r4-4 c2+3");
    EXPECT_EQ(ParseShifts(text), shifts);
    // Empty text is a valid list of no shifts, not a refusal.
    EXPECT_EQ(ParseShifts(""), std::vector<LineShift>{});
}

TEST(ShiftTextTest, LeavesOutWholeTurnsAndFoldsLongShifts) {
    // A shift of exactly the board size moves nothing and is dropped; size + 2 keeps the remainder
    // 2.
    const std::vector<LineShift> shifts = {{ShiftDirection::Right, 1, kStageSize},
                                           {ShiftDirection::Down, 4, kStageSize + 2}};
    EXPECT_EQ(FormatShifts(shifts), "c4+2");
}

TEST(ShiftTextTest, RefusesEveryOtherText) {
    const std::string size = std::to_string(kStageSize);
    // Lines and lengths both stop at size - 1, and a length of 0 is refused too, matching the
    // whole turns the writer leaves out.
    const std::vector<std::string> bads = {"r" + size + "+1", "r3+" + size, "c-1+1", "r3+0", "r3*1", "x3+1",   "r3+1 ",
                                           " r3+1",           "r3+1  c0-2", "r+1",   "r3+",  "r3",   "r03+1x", "R3+1",
                                           "r3++1",           "r3+1,c0-2",  "r3+-1", "r 3+1"};
    for (const std::string& bad : bads) {
        EXPECT_FALSE(ParseShifts(bad)) << bad;
    }
}

TEST(ShiftTextTest, RefusesMoreMovesThanAReplayTakes) {
    std::string longest;
    for (std::size_t i = 0; i < kMaxShiftTextMoves; ++i) longest += i == 0 ? "r1+1" : " r1+1";
    ASSERT_TRUE(ParseShifts(longest));
    EXPECT_EQ(ParseShifts(longest)->size(), kMaxShiftTextMoves);
    EXPECT_FALSE(ParseShifts(longest + " r1+1"));
    EXPECT_FALSE(ParseShifts(std::string(kMaxShiftTextBytes + 1, 'r')));
}

}  // namespace
}  // namespace Game
