// The play screen's board controller: builds the stage, runs drags, undo and replay, the win test and hints.
//
// Its implementation is split by concern: GameplayControl.cpp (set-up), GameplayDrag.cpp,
// GameplayUndo.cpp, GameplayWin.cpp and GameplayHint.cpp.
#pragma once

#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "game/model/BoardModel.h"
#include "game/model/StageModule.h"
#include "game/play/Block.h"
#include "game/play/Cell.h"
#include "game/play/Grid.h"
#include "game/play/MoveDir.h"
#include "game/play/UndoModule.h"
#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"
#include "platform/objects/Math.h"
#include "platform/objects/Object.h"
#include "platform/objects/Task.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace Game {

class GameplayControl : public Engine::Component {
  public:
    // Timings and distances, in seconds and world units.
    static constexpr float kGlideSeconds = 0.2f;
    static constexpr float kCountedMoveDistance = 0.5f;
    static constexpr float kPointerReach = 3.0f;  // the pointer is clamped to this square around the board
    static constexpr float kStageClearSeconds = 1.0f;
    static constexpr float kWinPopupDelay = 1.5f;
    static constexpr float kHintPoll = 0.1f;
    static constexpr float kHintDotSeconds = 1.0f;
    static constexpr float kHintDoneDistance = 0.4f;
    static constexpr Engine::Vec3 kHintDotParking{20, 20, 0};
    static constexpr int kHintStepsPerPress = 2;

    static Engine::Ref<GameplayControl> instance;
    static int animatingCount;  // tile movements still running
    static bool isAnimating() { return animatingCount > 0; }

    // Scene references
    Engine::Ref<Engine::Object> board;      // parent and reference point of the playing board
    Engine::Ref<Engine::Object> miniBoard;  // parent and reference point of the target picture
    Engine::Ref<Engine::Object> hintDot;
    Engine::Ref<Engine::Image> iStageClear;
    Engine::Ref<Engine::Image> iTutorial;
    Engine::Ref<Engine::Button> bUndo, bReplay, bHint;

    // Board: GameBoard is (size+2)x(size+2) with the border ring, Cells size x size; both [column, row].
    Grid<Engine::Ref<Block>> GameBoard;
    Grid<Engine::Ref<Cell>> Cells;
    StageModule md;
    int col = 0, row = 0;
    float cellWidth = 0.3f, cellHeight = 0.3f;
    bool inited = false;

    // Drag
    bool isMoving = false, isWaitingMove = false, isEndMove = false;
    bool canClickMove = true;
    std::vector<Engine::Ref<Block>> listBlockMoveH, listBlockMoveV, listBlockMove;
    MoveDir moveDir = MoveDir::H;
    Engine::Vec3 initMovePos;
    Engine::Vec2 initBlock;
    std::vector<Engine::Vec3> finalPositions;
    Engine::Vec3 tempPos, mousePos, mpTemp;
    bool checkWin = false;

    // Undo
    std::vector<UndoModule> listUndo;  // oldest first
    std::optional<UndoModule> hintUndo;
    bool lastStepIsMove = false;

    // Hints
    int hintCount = 0;
    bool isHinting = false;
    int numHint = 0;
    Engine::Vec3 endBlockPos;
    Engine::Ref<Block> startBlock, endBlock;
    Engine::Vec2 startBlockXY, endBlockXY;

    int moveCount() const { return _moveCount; }
    void SetMoveCount(int count);  // also writes the move label

    // Lifecycle
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;      // reads the pointer
    void LateUpdate() override;  // clamps it and runs the drag
    std::span<const Engine::NamedMethod> InvokableMethods() const override;

    // Set-up
    // The stage of a level, or nullopt (logged, naming the level and the problem) when it cannot be built.
    std::optional<StageModule> LoadStageData(int level);
    // Replaces the board and the target picture with the current level's stage.
    void StartNewGame();

    // Drag: a touch began on this tile.
    void InitMove(Block& block);

    // Button actions
    void Undo();
    void Replay();
    void RequestHintAd();
    void Hint();
    void ShowTutorialImage();
    void CloseTutorialImage();

    // The board proper's colours and the target's, as the pure model sees them.
    BoardModel ShownBoard() const;
    BoardModel TargetBoard() const;
    // Every border tile shows the colour of the opposite edge tile of its line.
    bool RingMirrorsEdges() const;

  private:
    // Set-up
    void DestroyBoard();
    void BuildTargetPicture();
    void BuildBoardTiles();
    void BuildBorderRing();
    void ColourStage();
    Engine::Vec3 SlotPosition(int column, int gridRow) const;
    // The border tile at (toColumn, toRow) takes the colour of the tile at (fromColumn, fromRow).
    void MirrorColour(int toColumn, int toRow, int fromColumn, int fromRow);
    std::pair<int, int> FindOnBoard(const Block& block) const;  // (0, 0) when not on the board

    // Drag
    void Move();
    bool DecideDirection();
    void FollowPointer();
    bool WrapLine();
    void Release();
    void RefreshCrossingBorder();
    Engine::Task WaitForAnimationToEndMovement();
    Engine::Vec3 PointerWorld() const;

    // Undo
    UndoModule Snapshot() const;
    void Restore(const UndoModule& snapshot);
    void CreateUndo();

    // Win
    void CheckWin();
    void ShowWinPopup();

    // Hints
    Engine::Task HintTask(int firstStep);  // shows md.steps from firstStep on
    void ShowHintStep(const HintStepModule& step);
    void StopHint();
    void ParkHintDot();
    Engine::Ref<Block> TileAt(Engine::Vec2 xy) const;  // none outside the board
    void CheckHintStep();
    void CreateHintUndo();

    int _moveCount = 0;
    Engine::TaskId _settleTask;
    Engine::TaskId _hintTask;
};

}  // namespace Game
