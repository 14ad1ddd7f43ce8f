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
// after a hint restored the board. Beside it, the boards undo left, newest last, for redo: a new move
// forgets them.
class UndoHistory {
  public:
    // A touch began: the board before it starts a run unless the newest snapshot already is it.
    // Returns whether a snapshot was taken.
    bool BeforeTouch(const BoardModel& now, int kept);
    // A counted move ended on `now`, with `kept` moves on the board.
    void AfterMove(const BoardModel& now, int kept);
    // The last move was taken back (a hint's check) and the board is `now` again: that move's snapshot
    // goes, so an undo from here goes behind it rather than putting it back.
    void TakeBack(const BoardModel& now, int kept);
    // The snapshot an undo goes back to, removed from the list; nullopt when none is left. `now` (the
    // board being left) is kept for redo.
    std::optional<UndoModule> Undo(const BoardModel& now, int kept);
    // The board the newest undo left, which becomes the board after a move again (undo takes it back as
    // it would the move); nullopt when there is nothing to redo. `now` is the board it leaves.
    std::optional<UndoModule> Redo(const BoardModel& now, int kept);

    void Clear() {  // keeps whether the last step was a move
        _snapshots.clear();
        _redo.clear();
    }
    void Reset() {  // a new stage
        Clear();
        _lastStepIsMove = false;
    }

    const UndoModule* Oldest() const { return _snapshots.empty() ? nullptr : &_snapshots.front(); }
    std::size_t size() const { return _snapshots.size(); }
    bool empty() const { return _snapshots.empty(); }
    bool lastStepIsMove() const { return _lastStepIsMove; }
    bool canRedo() const { return !_redo.empty(); }

  private:
    std::vector<UndoModule> _snapshots;
    std::vector<UndoModule> _redo;  // newest last
    bool _lastStepIsMove = false;   // the newest snapshot is the board after the last move
};

}  // namespace Game
