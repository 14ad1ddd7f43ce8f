// Snapshot discipline of undo.
#include "game/play/UndoHistory.h"

namespace Game {

bool UndoHistory::BeforeTouch(const BoardModel& now) {
    if (_lastStepIsMove) return false;
    _snapshots.push_back({now});
    return true;
}

void UndoHistory::AfterMove(const BoardModel& now) {
    _lastStepIsMove = true;
    _snapshots.push_back({now});
}

std::optional<BoardModel> UndoHistory::Undo() {
    // After a move the newest snapshot is the board as it is now.
    if (_lastStepIsMove && !_snapshots.empty()) _snapshots.pop_back();
    if (_snapshots.empty()) return std::nullopt;
    const BoardModel board = _snapshots.back().board;
    _snapshots.pop_back();
    _lastStepIsMove = false;
    return board;
}

}  // namespace Game
