// The play screen's board controller: the board model is the state of record; the tile objects show
// it. It builds the stage, turns drags into line shifts, keeps undo and hints, and tests for the win.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "framework/core/SingletonComponent.h"
#include "game/model/BoardGeometry.h"
#include "game/model/BoardModel.h"
#include "game/model/Solve.h"
#include "game/model/StageModule.h"
#include "game/play/BoardCursor.h"
#include "game/play/BoardListener.h"
#include "game/play/BoardView.h"
#include "game/play/HintGuide.h"
#include "game/play/LineDrag.h"
#include "game/play/TargetZoom.h"
#include "game/play/UndoHistory.h"
#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"
#include "platform/objects/Math.h"
#include "platform/objects/Object.h"
#include "platform/objects/Task.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace Game {

class GameDefine;

class GameplayControl : public Korvo::SingletonComponent<GameplayControl> {
  public:
    // The pointer is clamped to this square around the board: the board proper's half side.
    static constexpr float kPointerReach = BoardGeometry::kHalfBoard;
    static constexpr float kStageClearSeconds = 1.0f;
    static constexpr float kWinPopupDelay = 1.5f;

    Engine::Ref<GameDefine> definitions;  // the stage index and the tile templates; wired with the scene

    // The scene objects the controller works with; any of them may be none.
    struct SceneObjects {
        Engine::Ref<Engine::Object> board;      // parent and reference point of the playing board
        Engine::Ref<Engine::Object> miniBoard;  // parent and reference point of the target picture
        Engine::Ref<Engine::Object> hintDot;
        Engine::Ref<Engine::Image> iStageClear;
        Engine::Ref<Engine::Image> iTutorial;
        Engine::Ref<Engine::Button> bUndo, bReplay, bHint;
        Engine::Ref<Engine::Object> cursor;  // the keyboard cursor's marker
        Engine::Ref<TargetZoom> targetZoom;  // the target picture shown large
        Engine::Ref<Engine::Button> bRedo;
    };

    void Attach(const SceneObjects& objects);
    // The screen that hears about stages, moves and wins; a component, so a destroyed one is not called.
    template <class T>
    void SetListener(T& listener) {
        _listenerOwner = static_cast<Engine::Component*>(&listener);
        _listener = &listener;
    }

    // ---- lifecycle ----
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;      // reads the pointer and takes a touch that begins on a tile
    void LateUpdate() override;  // clamps it and runs the drag
    std::span<const Engine::NamedMethod> InvokableMethods() const override;

    // ---- stage ----
    // The stage of a level, or nullopt (logged, naming the level and the problem) when it cannot be built.
    std::optional<StageModule> LoadStageData(int level) const;
    // Replaces the board and the target picture with the current level's stage.
    void StartNewGame();

    // ---- input and buttons ----
    // A touch began on this tile (only while a drag may start: see CanDrag).
    void InitMove(Block& block);
    void Undo();
    // Puts back the move the newest undo took back (until a new move is made); it counts as that move
    // did: one more on the counter, the kept moves as they were after it.
    void Redo();
    void Replay();
    void RequestHintAd();
    void Hint();
    void ShowTutorialImage();
    void CloseTutorialImage();
    // The target picture large over the screen, while a line may be dragged (see CanDrag); closed
    // by the next tap anywhere.
    void ShowTargetLarge();
    void CloseTargetLarge();
    // A line may be dragged: a level is being played and nothing is on the modal stack (the tutorial,
    // the large target, a popup, a dialog, a full-screen ad).
    bool CanDrag() const;
    // Keyboard play: the cursor moves by whole cells; Shift+arrow shifts its line by one cell. Presses
    // on the same line while Shift stays held are one move of their net cells, as a drag is: the move
    // ends (counted, one undo step, then the hint check and the win test) when Shift is released, the
    // cursor moves, another line shifts, a touch begins or a button acts; a net of no cells is no move.
    // False when no move may be made now (see CanDrag; also while a drag or its glide runs).
    void MoveCursor(int columns, int rows);
    bool ShiftCursorLine(ShiftDirection direction);
    // Ends a key move in progress (see ShiftCursorLine); nothing when there is none.
    void EndKeyMove();
    bool isKeyMoving() const { return _keyMove.has_value(); }

    // ---- reading the state ----
    const StageModule& md() const { return _stage; }
    const BoardModel& ShownBoard() const { return _board; }  // the state of record
    const BoardModel& TargetBoard() const { return _target; }
    const BoardView& view() const { return _view; }
    const LineDrag& drag() const { return _drag; }
    const UndoHistory& undoHistory() const { return _undo; }
    const HintGuide& hints() const { return _hints; }
    const BoardCursor& cursor() const { return _cursor; }
    const SceneObjects& objects() const { return _objects; }
    int moveCount() const { return _moveCount; }
    int keptMoves() const { return static_cast<int>(_shifts.size()); }
    const std::vector<LineShift>& keptShifts() const { return _shifts; }
    int hintStepsShown() const { return _hintStepsShown; }
    bool isAnimating() const { return _drag.isAnimating(); }
    // Every border tile shows the colour of the opposite edge tile of its line.
    bool RingMirrorsEdges() const { return _view.RingMirrorsEdges(); }

  private:
    void SetMoveCount(int count);
    void DestroyBoard();
    void ShowBoard(const BoardModel& board);
    Engine::Vec3 PointerWorld() const;
    void TakeTouch();
    void Handle(const LineDrag::Result& result);
    Engine::Task WaitForAnimationToEndMovement();
    void CheckWin();
    // The board and the kept moves of an undo snapshot.
    void Restore(const UndoModule& snapshot);
    void RestoreHintStep();  // the board and the kept shifts of the last completed hint step
    void KeepShift(const LineShift& shift);
    void NoteTouch();
    Solve CurrentSolve() const;
    void Celebrate();
    void ShowWinPopup();
    void StopHint();
    void EnableUndoButton();
    void UpdateRedoButton();
    BoardListener* listener() const { return _listenerOwner ? _listener : nullptr; }

    SceneObjects _objects;
    Engine::Ref<Engine::Component> _listenerOwner;
    BoardListener* _listener = nullptr;

    StageModule _stage;
    BoardModel _board;
    BoardModel _target;
    BoardView _view;
    LineDrag _drag;
    UndoHistory _undo;
    HintGuide _hints;
    BoardCursor _cursor;

    bool _inited = false;
    bool _checkWin = false;  // the win test has run for the current move
    int _moveCount = 0;
    std::vector<LineShift> _shifts;      // the moves still on the board: undone and taken-back ones are cut off
    std::vector<LineShift> _hintShifts;  // _shifts when the last hint step was completed
    std::vector<std::vector<LineShift>> _redoShifts;  // _shifts before each undo a redo can bring back, newest last
    StageRef _stageRef;  // the stage on the board; its hints count until another stage or a win
    bool _won = false;
    int _hintStepsShown = 0;
    float _firstTouch = -1;  // real time of the first touch or key move on this board; -1 before it
    // A key move in progress: the line's net shift so far and the board before it.
    struct KeyMove {
        LineShift net;
        BoardModel before;
    };
    std::optional<KeyMove> _keyMove;
    Engine::Vec3 _mousePos;
    // The last frame's screen and pointer: a resize or a turn of the phone mid-drag lets the line go
    // where it stood then (the new layout moves the board from under the finger).
    Engine::Vec2 _lastScreen;
    Engine::Vec3 _lastPointer;
    Engine::Ref<Block> _touched;  // the tile that took the current touch
    Engine::TaskId _settleTask;
    Engine::TaskId _hintTask;
};

}  // namespace Game
