// The solver against a second opinion: a plain breadth-first search written here, sharing none of the
// solver's code (its own board, its own shifts, its own visited sets). It checks the solver's lengths on
// random positions and proves each daily stage of a month shortest on its own.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "game/model/RandomStages.h"
#include "game/model/Solver.h"

namespace Game {
namespace {

constexpr int kN = kStageSize;
using Cells = std::array<std::uint8_t, kStageCells>;  // row by row from the top, each left to right

struct CellsHash {
    std::size_t operator()(const Cells& cells) const {
        std::uint64_t h = 1469598103934665603ull;
        for (const std::uint8_t c : cells) h = (h ^ c) * 1099511628211ull;
        return static_cast<std::size_t>(h);
    }
};
using Seen = std::unordered_set<Cells, CellsHash>;

// Row `line` moved `by` cells to the right, or column `line` moved `by` cells down, wrapping around.
Cells Shifted(const Cells& board, bool row, int line, int by) {
    Cells out = board;
    const int step = ((by % kN) + kN) % kN;
    for (int i = 0; i < kN; ++i) {
        const int to = (i + step) % kN;
        if (row)
            out[line * kN + to] = board[line * kN + i];
        else
            out[to * kN + line] = board[i * kN + line];
    }
    return out;
}

template <typename Visit>
void ForEachNeighbour(const Cells& board, Visit&& visit) {
    for (const bool row : {true, false})
        for (int line = 0; line < kN; ++line)
            for (int by = 1; by < kN; ++by) visit(Shifted(board, row, line, by));
}

// Fewest moves from `from` to `to` if there is a way within maxDepth: a frontier grows from each end,
// the smaller one first, until a board reached from one end has been seen from the other.
std::optional<int> Distance(const Cells& from, const Cells& to, int maxDepth) {
    if (from == to) return 0;
    struct Side {
        Seen seen;
        std::vector<Cells> frontier;
        int depth = 0;
    };
    Side a{{from}, {from}}, b{{to}, {to}};
    while (a.depth + b.depth < maxDepth) {
        Side& grow = a.frontier.size() <= b.frontier.size() ? a : b;
        const Side& other = &grow == &a ? b : a;
        std::vector<Cells> next;
        bool met = false;
        for (const Cells& board : grow.frontier) {
            ForEachNeighbour(board, [&](const Cells& n) {
                if (other.seen.contains(n)) met = true;
                if (grow.seen.insert(n).second) next.push_back(n);
            });
            if (met) return a.depth + b.depth + 1;
        }
        if (next.empty()) return std::nullopt;
        grow.frontier = std::move(next);
        ++grow.depth;
    }
    return std::nullopt;
}

PackedBoard Packed(const Cells& cells) {
    PackedBoard packed;
    for (int k = 0; k < kStageCells; ++k) packed.SetCell(k % kN, k / kN, cells[k]);
    return packed;
}

Cells FromLayout(const std::vector<std::int32_t>& layout) {
    Cells cells{};
    for (int k = 0; k < kStageCells; ++k) cells[k] = static_cast<std::uint8_t>(layout[k]);
    return cells;
}

// The solver's moves replayed with the shifts above.
Cells Replayed(Cells board, const std::vector<LineShift>& path) {
    for (const LineShift& s : path) {
        const bool row = s.direction == ShiftDirection::Left || s.direction == ShiftDirection::Right;
        const bool back = s.direction == ShiftDirection::Left || s.direction == ShiftDirection::Up;
        board = Shifted(board, row, s.line, back ? -s.positions : s.positions);
    }
    return board;
}

// Random boards of three colours, scrambled by up to five random moves (some undo or repeat each other, so
// the shortest way back is often shorter than the scramble): the solver's length matches the oracle's.
class SolverOracleTest : public ::testing::TestWithParam<int> {};

TEST_P(SolverOracleTest, ShortestLengthsMatchABreadthFirstSearchOnRandomPositions) {
    std::mt19937_64 random(0x5eed0000u + static_cast<unsigned>(GetParam()));
    const auto below = [&random](int n) { return static_cast<int>(random() % static_cast<std::uint64_t>(n)); };
    int shorterThanScramble = 0;
    for (int i = 0; i < 50; ++i) {
        Cells target{};
        for (std::uint8_t& c : target) c = static_cast<std::uint8_t>(below(3));
        const int scramble = 1 + below(5);
        Cells start = target;
        for (int m = 0; m < scramble; ++m) start = Shifted(start, below(2) == 0, below(kN), 1 + below(kN - 1));
        SCOPED_TRACE("position " + std::to_string(i) + ", scrambled by " + std::to_string(scramble));

        const std::optional<int> oracle = Distance(start, target, 5);
        ASSERT_TRUE(oracle);
        const SolveResult solved = SolveShortest(Packed(start), Packed(target), 5);
        ASSERT_TRUE(solved.path);
        EXPECT_EQ(static_cast<int>(solved.path->size()), *oracle);
        EXPECT_EQ(Replayed(start, *solved.path), target);
        shorterThanScramble += *oracle < scramble ? 1 : 0;
    }
    EXPECT_GT(shorterThanScramble, 0) << "the sample holds no position with a shortcut";
}

INSTANTIATE_TEST_SUITE_P(RandomPositions, SolverOracleTest, ::testing::Range(0, 6));

// Every day of January 2027: the stored steps reach the solution, and no shorter way exists.
class DailyOracleTest : public ::testing::TestWithParam<int> {};

TEST_P(DailyOracleTest, TheDailyStageIsShortestByABreadthFirstSearch) {
    const CivilDate date{2027, 1, GetParam()};
    const GeneratedStage generated = BuildDailyStage(date);
    ASSERT_EQ(generated.error, "");
    const Cells start = FromLayout(generated.stage.start);
    const Cells target = FromLayout(generated.stage.solution);
    std::vector<LineShift> stored;
    for (const HintStepModule& step : generated.stage.steps) {
        const std::optional<LineShift> shift = FromHintStep(step);
        ASSERT_TRUE(shift);
        stored.push_back(*shift);
    }
    ASSERT_EQ(static_cast<int>(stored.size()), DailyShifts(date));
    EXPECT_EQ(Replayed(start, stored), target);
    EXPECT_EQ(Distance(start, target, static_cast<int>(stored.size()) - 1), std::nullopt)
        << "a way shorter than " << stored.size();
}

INSTANTIATE_TEST_SUITE_P(January2027, DailyOracleTest, ::testing::Range(1, 32));

}  // namespace
}  // namespace Game
