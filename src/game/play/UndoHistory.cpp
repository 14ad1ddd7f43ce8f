// Snapshot discipline of undo.
#include "game/play/UndoHistory.h"

namespace Game {

bool UndoHistory::BeforeTouch(const BoardModel& now, int kept) {
    if (_lastStepIsMove) return false;
    _snapshots.push_back({now, kept});
    return true;
}

void UndoHistory::AfterMove(const BoardModel& now, int kept) {
    _lastStepIsMove = true;
    _snapshots.push_back({now, kept});
}

std::optional<UndoModule> UndoHistory::Undo() {
    // After a move the newest snapshot is the board as it is now.
    if (_lastStepIsMove && !_snapshots.empty()) _snapshots.pop_back();
    if (_snapshots.empty()) return std::nullopt;
    const UndoModule snapshot = _snapshots.back();
    _snapshots.pop_back();
    _lastStepIsMove = false;
    return snapshot;
}

}  // namespace Game
