// Layered bidirectional search: each layer is a sorted, duplicate-free vector of packed boards.
#include "game/model/Solver.h"

#include <algorithm>
#include <chrono>

namespace Game {
namespace {

using Layer = std::vector<PackedBoard>;

constexpr int kAmounts = kStageSize - 1;
constexpr int kRowMoves = kStageSize * kAmounts;

int InverseMove(int move) {
    const int amount = move % kAmounts + 1;
    return move - (amount - 1) + (kStageSize - amount - 1);
}

// Keeps the entries of sorted `next` that are in neither sorted layer; works in place.
void DropKnown(Layer& next, const Layer& current, const Layer* previous) {
    auto a = current.begin();
    auto b = previous ? previous->begin() : current.end();
    const auto bEnd = previous ? previous->end() : current.end();
    std::size_t kept = 0;
    for (const PackedBoard& board : next) {
        while (a != current.end() && *a < board) ++a;
        while (b != bEnd && *b < board) ++b;
        const bool known = (a != current.end() && *a == board) || (b != bEnd && *b == board);
        if (!known) next[kept++] = board;
    }
    next.resize(kept);
}

// The next layer of a side: every board one move beyond its last layer and not seen before.
Layer Expand(const std::vector<Layer>& layers, std::uint64_t& generated) {
    const Layer& frontier = layers.back();
    Layer next;
    next.reserve(frontier.size() * kMoveCount);
    for (const PackedBoard& board : frontier) {
        for (int move = 0; move < kMoveCount; ++move) {
            PackedBoard child = board;
            ApplyMove(child, move);
            next.push_back(child);
        }
    }
    generated += next.size();
    std::sort(next.begin(), next.end());
    next.erase(std::unique(next.begin(), next.end()), next.end());
    DropKnown(next, frontier, layers.size() >= 2 ? &layers[layers.size() - 2] : nullptr);
    next.shrink_to_fit();
    return next;
}

// The last layer the depth limit allows is never kept: its boards (children of the frontier) are only
// looked up in the other side's last layer, and the smallest one found is the meeting, the same board
// FirstCommon would give on the whole layer. Saves sorting and storing the largest layer.
std::optional<PackedBoard> ProbeLastLayer(const Layer& frontier, const Layer& other, std::uint64_t& generated) {
    std::optional<PackedBoard> meeting;
    for (const PackedBoard& board : frontier) {
        for (int move = 0; move < kMoveCount; ++move) {
            PackedBoard child = board;
            ApplyMove(child, move);
            if ((!meeting || child < *meeting) && std::binary_search(other.begin(), other.end(), child))
                meeting = child;
        }
    }
    generated += frontier.size() * kMoveCount;
    return meeting;
}

std::optional<PackedBoard> FirstCommon(const Layer& a, const Layer& b) {
    auto i = a.begin();
    auto j = b.begin();
    while (i != a.end() && j != b.end()) {
        if (*i < *j) {
            ++i;
        } else if (*j < *i) {
            ++j;
        } else {
            return *i;
        }
    }
    return std::nullopt;
}

// Moves that lead from layers[0] to `board` in layers[depth], in order; forward = built from the start.
std::vector<int> WalkBack(const std::vector<Layer>& layers, PackedBoard board, int depth, bool fromStart) {
    std::vector<int> moves;
    for (int k = depth; k > 0; --k) {
        for (int move = 0; move < kMoveCount; ++move) {
            PackedBoard neighbour = board;
            ApplyMove(neighbour, fromStart ? InverseMove(move) : move);
            if (std::binary_search(layers[k - 1].begin(), layers[k - 1].end(), neighbour)) {
                moves.push_back(move);
                board = neighbour;
                break;
            }
        }
    }
    if (fromStart) std::reverse(moves.begin(), moves.end());
    return moves;
}

}  // namespace

void ApplyMove(PackedBoard& board, int move) {
    const int amount = move % kAmounts + 1;
    if (move < kRowMoves) {
        board.ShiftRowRight(move / kAmounts, amount);
    } else {
        board.ShiftColumnDown((move - kRowMoves) / kAmounts, amount);
    }
}

LineShift MoveShift(int move) {
    const int amount = move % kAmounts + 1;
    if (move < kRowMoves) return {ShiftDirection::Right, move / kAmounts, amount};
    return {ShiftDirection::Down, (move - kRowMoves) / kAmounts, amount};
}

SolveResult SolveShortest(const PackedBoard& start, const PackedBoard& target, int maxDepth) {
    const auto began = std::chrono::steady_clock::now();
    SolveResult result;
    std::vector<Layer> fromStart{{start}};
    std::vector<Layer> fromTarget{{target}};
    std::optional<PackedBoard> meeting;
    if (start == target) meeting = start;

    // Invariant: no solution shorter than the two depths together exists. A shortest solution of
    // length d+1 passes through a board in the new layer of one side and the last layer of the other.
    int startDepth = 0;
    int targetDepth = 0;
    while (!meeting && result.searchedDepth < maxDepth) {
        const bool growStart = fromStart.back().size() <= fromTarget.back().size();
        std::vector<Layer>& grown = growStart ? fromStart : fromTarget;
        const std::vector<Layer>& other = growStart ? fromTarget : fromStart;
        ++(growStart ? startDepth : targetDepth);
        ++result.searchedDepth;
        if (result.searchedDepth == maxDepth) {
            meeting = ProbeLastLayer(grown.back(), other.back(), result.statesGenerated);
            break;
        }
        grown.push_back(Expand(grown, result.statesGenerated));
        meeting = FirstCommon(grown.back(), other.back());
        if (grown.back().empty()) break;  // the whole reachable set is known: no solution at all
    }
    if (meeting) {
        std::vector<int> moves = WalkBack(fromStart, *meeting, startDepth, true);
        const std::vector<int> rest = WalkBack(fromTarget, *meeting, targetDepth, false);
        moves.insert(moves.end(), rest.begin(), rest.end());
        std::vector<LineShift> path;
        path.reserve(moves.size());
        for (const int move : moves) path.push_back(ShortestForm(MoveShift(move)));
        result.path = std::move(path);
    }
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    return result;
}

}  // namespace Game
