// Hints: which stored steps are on show, the marker that glides over the step's line with the marks
// beside it, and the check
// that a settled drag performed the step.
#pragma once

#include <optional>
#include <vector>

#include "game/model/BoardModel.h"
#include "game/model/StageModule.h"
#include "game/play/Block.h"
#include "game/play/BoardView.h"
#include "game/play/HintView.h"
#include "game/play/UndoHistory.h"
#include "platform/objects/Handle.h"
#include "platform/objects/Math.h"
#include "platform/objects/Task.h"
#include "platform/world/World.h"

namespace Game {

class HintGuide {
  public:
    static constexpr float kHintPoll = 0.1f;
    static constexpr float kHintDotSeconds = 1.0f;
    static constexpr Engine::Vec3 kHintDotParking{20, 20, 0};
    static constexpr int kHintStepsPerPress = 2;

    // GameBoard coordinates of the tile a step drags and of where it must end: the first tile of the
    // line for "down" and "right", the border tile at its far end for "up" and "left".
    struct Coordinates {
        Engine::Vec2 start;
        Engine::Vec2 end;
    };
    static std::optional<Coordinates> StepCoordinates(const HintStepModule& step, int size);

    void SetDot(Engine::Ref<Engine::Object> dot) { _dot = std::move(dot); }
    // A new stage: nothing completed, no hint snapshot, the dot parked.
    void Reset(Engine::World& world);

    // Shows up to two steps from hintCount() on, each until the board reaches the model that step
    // leads to. `steps`, `board` and `view` must outlive the task (they are its owner's members).
    Engine::Task Run(const std::vector<HintStepModule>& steps, const BoardModel& board, const BoardView& view,
                     Engine::World& world);
    // The task was stopped from outside: the dot is parked.
    void Stop(Engine::World& world);

    enum class Verdict { Performed, Other };
    // After a settled drag while hinting: a board that matches the step on show completes it (and
    // becomes the hint snapshot, with `kept` moves on it); anything else is another move, to be taken back.
    Verdict Check(const BoardModel& board, int kept);
    // The tiles at the step's coordinates again, after a drag changed which objects stand there.
    void FindTiles(const BoardView& view);

    int hintCount() const { return _hintCount; }
    // Steps shown on this board (from the first on); a new stage (Reset) starts at 0.
    int stepsShown() const { return _stepsShown; }
    bool isHinting() const { return _hinting; }
    const std::optional<UndoModule>& hintUndo() const { return _hintUndo; }
    Engine::Vec2 startBlockXY() const { return _startBlockXY; }
    Engine::Vec2 endBlockXY() const { return _endBlockXY; }
    const Engine::Ref<Block>& startBlock() const { return _startBlock; }
    const HintView& marks() const { return _marks; }

  private:
    void Show(const HintStepModule& step, const BoardModel& board, const BoardView& view, Engine::World& world);
    void ParkDot(Engine::World& world);

    Engine::Ref<Engine::Object> _dot;  // the marker that glides from the tile to drag to where it ends
    HintView _marks;
    int _hintCount = 0;  // steps completed by following hints in this stage
    int _stepsShown = 0;
    int _numHint = 0;    // steps completed while the current task runs
    bool _hinting = false;
    std::optional<UndoModule> _hintUndo;  // the board after the last completed step
    std::optional<BoardModel> _expected;  // the board the step on show leads to
    Engine::Vec2 _startBlockXY, _endBlockXY;
    Engine::Vec3 _endBlockPos;  // where the step's tile must end
    Engine::Ref<Block> _startBlock, _endBlock;
};

}  // namespace Game
