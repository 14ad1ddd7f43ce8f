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
    _redo.clear();
}

void UndoHistory::TakeBack(const BoardModel& now, int kept) {
    if (!_lastStepIsMove || _snapshots.empty()) return;
    _snapshots.pop_back();
    // The newest snapshot is the board as it is now again, as after any move.
    if (!_snapshots.empty() && _snapshots.back().board != now) _snapshots.push_back({now, kept});
}

std::optional<UndoModule> UndoHistory::Undo(const BoardModel& now, int kept) {
    // After a move the newest snapshot is the board as it is now.
    if (_lastStepIsMove && !_snapshots.empty()) _snapshots.pop_back();
    if (_snapshots.empty()) return std::nullopt;
    const UndoModule snapshot = _snapshots.back();
    _snapshots.pop_back();
    _lastStepIsMove = false;
    _redo.push_back({now, kept});
    return snapshot;
}

std::optional<UndoModule> UndoHistory::Redo(const BoardModel& now, int kept) {
    if (_redo.empty()) return std::nullopt;
    const UndoModule next = _redo.back();
    _redo.pop_back();
    // As a move would: the board before it (unless the newest snapshot already is it), then the board after.
    if (!_lastStepIsMove && (_snapshots.empty() || _snapshots.back().board != now)) _snapshots.push_back({now, kept});
    _snapshots.push_back(next);
    _lastStepIsMove = true;
    return next;
}

}  // namespace Game
