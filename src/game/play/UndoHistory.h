// Undo snapshots of the board model, oldest first, and the rule that decides which one an undo restores.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "game/model/BoardModel.h"

namespace Game {

// One snapshot: the board proper as the model holds it (the ring always follows from it), and how many
// of the moves that led there are still on the board (what an undo takes back no longer counts).
struct UndoModule {
    BoardModel board;
    int kept = 0;
};

// Holds, oldest first: the board before the first move of a run of moves, then the board after each
// move of that run. A run begins with the first touch after the stage starts, after an undo, or
// after a hint restored the board.
class UndoHistory {
  public:
    // A touch began: the board before it starts a run unless the newest snapshot already is it.
    // Returns whether a snapshot was taken.
    bool BeforeTouch(const BoardModel& now, int kept);
    // A counted move ended on `now`, with `kept` moves on the board.
    void AfterMove(const BoardModel& now, int kept);
    // The snapshot an undo goes back to, removed from the list; nullopt when none is left.
    std::optional<UndoModule> Undo();

    void Clear() { _snapshots.clear(); }  // keeps whether the last step was a move
    void Reset() {                        // a new stage
        _snapshots.clear();
        _lastStepIsMove = false;
    }

    const UndoModule* Oldest() const { return _snapshots.empty() ? nullptr : &_snapshots.front(); }
    std::size_t size() const { return _snapshots.size(); }
    bool empty() const { return _snapshots.empty(); }
    bool lastStepIsMove() const { return _lastStepIsMove; }

  private:
    std::vector<UndoModule> _snapshots;
    bool _lastStepIsMove = false;  // the newest snapshot is the board after the last move
};

}  // namespace Game
