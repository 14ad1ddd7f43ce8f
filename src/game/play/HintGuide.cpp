// Hint steps on show, the gliding marker with its marks, and the step check.
#include "game/play/HintGuide.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

#include "game/model/LineShift.h"
#include "game/play/PlayLog.h"
#include "platform/log/Log.h"
#include "platform/objects/Object.h"

namespace Game {
namespace {

// A float as the log shows it: up to 7 significant digits ("0", "0.2", "3.605551").
std::string FloatText(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
    return text;
}

}  // namespace

// Only the step's own axis varies: up and down keep the column, left and right keep the row. With
// size 4 the far border index is 5, so "up" by 2 in column 3 runs from (3, 5) to (3, 3), and
// "down" by 2 from (3, 1) to (3, 3). A direction that does not parse gives nullopt.
std::optional<HintGuide::Coordinates> HintGuide::StepCoordinates(const HintStepModule& step, int size) {
    const std::optional<ShiftDirection> direction = ParseDirection(step.direction);
    if (!direction) return std::nullopt;
    const float end = static_cast<float>(size + 1);
    const float column = static_cast<float>(step.column);
    const float line = static_cast<float>(step.row);
    const float positions = static_cast<float>(step.positions);
    switch (*direction) {
        case ShiftDirection::Up:
            return Coordinates{{column, end}, {column, end - positions}};
        case ShiftDirection::Down:
            return Coordinates{{column, 1}, {column, 1 + positions}};
        case ShiftDirection::Right:
            return Coordinates{{1, line}, {1 + positions, line}};
        case ShiftDirection::Left:
            return Coordinates{{end, line}, {end - positions, line}};
    }
    return std::nullopt;
}

void HintGuide::Reset(Engine::World& world) {
    _hintCount = 0;
    _stepsShown = 0;
    _hintUndo.reset();
    ParkDot(world);
}

Engine::Task HintGuide::Run(const std::vector<HintStepModule>& steps, const BoardModel& board, const BoardView& view,
                            Engine::World& world) {
    _hinting = true;
    // Taken once, because Check raises _hintCount together with _numHint; reading it live would
    // count each completed step twice. Starting at 3, the task shows indexes 3 and 4.
    const int firstStep = _hintCount;
    int lastShown = -1;
    _numHint = 0;
    while (_numHint < kHintStepsPerPress) {
        if (_numHint == lastShown) {  // the player has not yet done the step on show
            co_await Engine::Seconds{kHintPoll};
            continue;
        }
        lastShown = _numHint;
        const int index = firstStep + _numHint;
        if (index >= static_cast<int>(steps.size())) break;
        // A step left undone and shown again by a later run has the same index, so it is not
        // counted twice.
        _stepsShown = std::max(_stepsShown, index + 1);
        Show(steps[static_cast<std::size_t>(index)], board, view, world);
        co_await Engine::Seconds{kHintPoll};
    }
    Stop(world);
}

void HintGuide::Stop(Engine::World& world) {
    if (!_hinting) return;
    _hinting = false;
    _expected.reset();
    ParkDot(world);
}

void HintGuide::Show(const HintStepModule& step, const BoardModel& board, const BoardView& view, Engine::World& world) {
    if (const std::optional<Coordinates> at = StepCoordinates(step, view.size())) {
        _startBlockXY = at->start;
        _endBlockXY = at->end;
    }
    // The step is applied to a copy, so the board in play stays as it is. This comes before the
    // tile and dot checks below: Check can still recognise the step when there is nothing to draw.
    _expected = board;
    if (!_expected->Apply(step)) _expected.reset();  // a step no move can perform never completes
    FindTiles(view);
    if (!_startBlock || !_endBlock) return;
    _endBlockPos = _endBlock->object().position();
    if (!_dot) return;
    // The glide loops without end, so the previous step's must be killed before the dot is placed,
    // or it would keep moving the dot along the old line.
    world.tweens().Kill(*_dot);
    _dot->SetPosition(_startBlock->object().position());
    world.tweens().Move(*_dot, _endBlockPos, kHintDotSeconds).SetLoops(-1, Engine::LoopType::Restart);
    _marks.Show(world, *_dot, view, _startBlock->object().position(), _endBlockPos, step.positions);
}

// The distance the step's tile still has to go is logged; the verdict compares boards, so any drag
// that leaves the board where the step leads counts.
HintGuide::Verdict HintGuide::Check(const BoardModel& board, int kept) {
    const float distance = _startBlock ? Engine::Vec3::Distance(_startBlock->object().position(), _endBlockPos)
                                       : std::numeric_limits<float>::infinity();
    Engine::Log::Debug(std::string(PlayLog::kHintDistance) + FloatText(distance));
    if (!_expected || board != *_expected) return Verdict::Other;
    // Run sees this at its next poll and moves on to the next step; _hintCount outlasts the task
    // and tells the next run where to start.
    ++_numHint;
    _hintUndo = UndoModule{board, kept};
    ++_hintCount;
    // Until Show sets the next board, a further check cannot complete the same step again.
    _expected.reset();
    return Verdict::Performed;
}

// _endBlockPos is left alone: it is a place on the board, not tied to the tile that stood there.
void HintGuide::FindTiles(const BoardView& view) {
    _startBlock = view.TileAt(static_cast<int>(_startBlockXY.x), static_cast<int>(_startBlockXY.y));
    _endBlock = view.TileAt(static_cast<int>(_endBlockXY.x), static_cast<int>(_endBlockXY.y));
}

void HintGuide::ParkDot(Engine::World& world) {
    // Hidden before the dot is tested, so the marks go even when there is no dot.
    _marks.Hide();
    if (!_dot) return;
    world.tweens().Kill(*_dot);
    _dot->SetPosition(kHintDotParking);
}

}  // namespace Game
