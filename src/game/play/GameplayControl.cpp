// Board controller: stage set-up, drags applied to the model, undo, replay, hints and the win test.
#include "game/play/GameplayControl.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "ads/AdvertisementManager.h"
#include "game/audio/AudioManager.h"
#include "game/daily/GeneratedPlay.h"
#include "game/daily/SolveRecorder.h"
#include "game/definitions/GameDefine.h"
#include "game/model/StageIndex.h"
#include "game/model/StageParser.h"
#include "game/play/PlayLog.h"
#include "game/progress/GameManager.h"
#include "platform/assets/Resources.h"
#include "platform/input/BoxCollider2D.h"
#include "platform/input/Camera.h"
#include "platform/log/Log.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Physics2D.h"
#include "platform/world/World.h"

namespace Game {

namespace {

void SetShown(const Engine::Ref<Engine::Image>& image, bool shown) {
    if (image) image->object().SetActive(shown);
}

void PlaySound(AudioClipType clip) {
    if (AudioManager* audio = AudioManager::instance()) audio->PlaySound(clip);
}

void PlayMusic(AudioClipType clip) {
    if (AudioManager* audio = AudioManager::instance()) audio->PlayMusic(clip);
}

}  // namespace

// ---- lifecycle ----

void GameplayControl::Attach(const SceneObjects& objects) {
    _objects = objects;
    _hints.SetDot(objects.hintDot);
    _cursor.SetMarker(objects.cursor);
}

void GameplayControl::Awake() {
    _undo.Reset();
    _redoShifts.clear();
    SetInstance();
}

void GameplayControl::OnEnable() {
    SetShown(_objects.iStageClear, false);
    if (_inited) StartNewGame();
}

void GameplayControl::Start() {
    SetShown(_objects.iTutorial, false);
    StartNewGame();
    _inited = true;
}

std::span<const Engine::NamedMethod> GameplayControl::InvokableMethods() const {
    static constexpr Engine::NamedMethod kMethods[] = {Engine::Method<&GameplayControl::ShowWinPopup>("ShowWinPopup")};
    return kMethods;
}

void GameplayControl::SetMoveCount(int count) {
    _moveCount = count;
    if (BoardListener* screen = listener()) screen->OnMoveCountChanged(count);
}

void GameplayControl::ShowTutorialImage() { SetShown(_objects.iTutorial, true); }
void GameplayControl::CloseTutorialImage() { SetShown(_objects.iTutorial, false); }

void GameplayControl::ShowTargetLarge() {
    if (CanDrag() && _objects.targetZoom) _objects.targetZoom->Open(_target);
}

void GameplayControl::CloseTargetLarge() {
    if (_objects.targetZoom) _objects.targetZoom->Close();
}

// ---- stage ----

std::optional<StageModule> GameplayControl::LoadStageData(int level) const {
    const auto fail = [level](const std::string& problem) -> std::optional<StageModule> {
        Engine::Log::Error("Stage " + std::to_string(level) + " cannot be built: " + problem);
        return std::nullopt;
    };
    const GameDefine* index = definitions.get();
    if (!index) return fail("there is no stage index");
    const auto entry = index->stageInfo.find(StageKey(level));
    if (entry == index->stageInfo.end()) return fail("the stage index has no \"" + StageKey(level) + "\"");

    const std::string path = StagePath(entry->second);
    Engine::Log::Debug(std::string(PlayLog::kStagePath) + path);
    // Resources refuses a path that would leave the assets folder (".." parts, absolute names).
    const std::optional<std::string> text = Engine::Resources::Current().LoadText(path);
    if (!text) return fail("no stage file at \"" + path + "\"");
    Engine::Log::Debug(std::string(PlayLog::kStageText) + *text);

    ParseResult<StageModule> stage = ParseStage(*text);
    if (!stage) return fail(stage.error);
    const int pictures = static_cast<int>(definitions->listBlockSprites.size());
    if (const std::optional<std::string> missing = FindColorWithoutPicture(*stage.value, pictures))
        return fail(*missing);
    if (!BoardModel::StartOf(*stage.value) || !BoardModel::TargetOf(*stage.value))
        return fail("its layouts are not " + std::to_string(kStageCells) + " palette positions");
    return std::move(stage.value);
}

void GameplayControl::StartNewGame() {
    DestroyBoard();
    const int level = GameManager::currentLevel;
    const std::optional<GeneratedStageInfo>& generated = GeneratedPlay::Current();
    std::optional<StageModule> stage = generated ? std::optional<StageModule>(generated->stage) : LoadStageData(level);
    _undo.Reset();
    _redoShifts.clear();
    _shifts.clear();
    _hintShifts.clear();
    _keyMove.reset();
    _firstTouch = -1;
    // Hints shown count for the stage until it is won or another one is played: a replay keeps them.
    const StageRef stageRef = SolveRecorder::CurrentStage();
    if (_won || stageRef != _stageRef) _hintStepsShown = 0;
    _stageRef = stageRef;
    _won = false;
    if (_objects.bUndo) _objects.bUndo->interactable = false;  // nothing to take back on a new board
    UpdateRedoButton();
    _hints.Reset(world());
    if (!stage) {
        // The board stays empty; the screen takes the player back to the level grid.
        _stage = StageModule{};
        _board = _target = BoardModel{};
        if (BoardListener* screen = listener()) screen->OnStageRefused(level);
        return;
    }
    _stage = std::move(*stage);
    Engine::Log::Debug(PlayLog::StageStart(level) + ToText(_stage));
    Engine::Log::Info(PlayLog::LevelStarted(level));
    _board = *BoardModel::StartOf(_stage);
    _target = *BoardModel::TargetOf(_stage);

    const GameDefine* templates = definitions.get();
    _view.Build(world(), {_objects.board, _objects.miniBoard, templates ? templates->blockTemplate : nullptr,
                          templates ? templates->cellTemplate : nullptr});
    _view.ShowTarget(_target);
    SetMoveCount(0);
    if (BoardListener* screen = listener()) screen->OnStageStarted(level);
    ShowBoard(_board);
    _cursor.Place(_view);
    GameManager::gameState = GameState::PLAYING;
}

// The old tiles go, and with them every movement, drag and hint that referred to them.
void GameplayControl::DestroyBoard() {
    _keyMove.reset();
    _view.Destroy(world());
    _drag.Reset();
    if (_settleTask) StopTask(_settleTask);
    _settleTask = {};
    StopHint();
    CloseTargetLarge();
}

void GameplayControl::ShowBoard(const BoardModel& board) {
    _board = board;
    _view.Show(_board);
#ifdef TILELOOP_HEAVY_CHECKS
    assert(_view.Shown() == _board && _view.RingMirrorsEdges());
#endif
}

// ---- drags ----

// The tutorial, the large target, popups, dialogs and full-screen ads all sit on the modal stack.
bool GameplayControl::CanDrag() const {
    return GameManager::gameState == GameState::PLAYING && world().modals().empty() && !_view.empty();
}

Engine::Vec3 GameplayControl::PointerWorld() const {
    const Engine::Camera* camera = Engine::Camera::main(world());
    return camera ? camera->ScreenToWorldPoint(Engine::Vec3(world().input().mousePosition())) : _mousePos;
}

void GameplayControl::Update() {
    _mousePos = PointerWorld();
    TakeTouch();
}

// A touch that begins on a tile's hit box, and on no UI element that takes touches (a popup's
// backdrop, a button, the tutorial picture), starts a drag of that tile's line.
void GameplayControl::TakeTouch() {
    const Engine::Input& input = world().input();
    if (input.touchCount() == 0) return;
    const Engine::Touch& touch = input.GetTouch(0);
    if (touch.phase == Engine::TouchPhase::Ended && _touched) _touched->isActive = false;
    if (touch.phase != Engine::TouchPhase::Began) return;
    const Engine::Camera* camera = Engine::Camera::main(world());
    if (!camera || Engine::EventSystem::RaycastUI(world(), touch.position)) return;
    const Engine::Vec3 point = camera->ScreenToWorldPoint(Engine::Vec3(touch.position));
    const Engine::BoxCollider2D* hit = Engine::Physics2D::OverlapPoint(world(), point.xy());
    Block* block = hit ? hit->object().GetComponent<Block>() : nullptr;
    if (!block || block->collider.get() != hit) return;
    InitMove(*block);
    block->isActive = true;
    _touched = block;
}

void GameplayControl::LateUpdate() {
    // The square widens to take in where the touch began: a border tile lies outside it, and its line
    // would otherwise lose the part of the drag between the tile and the square's edge.
    const Engine::Vec3 local = _objects.board ? _objects.board->localPosition : Engine::Vec3{};
    Engine::Vec3 low{local.x - kPointerReach, local.y - kPointerReach, 0};
    Engine::Vec3 high{local.x + kPointerReach, local.y + kPointerReach, 0};
    if (_drag.isWaitingMove() || _drag.isMoving()) {
        const Engine::Vec3 touch = _drag.touchPoint();
        low = {std::min(low.x, touch.x), std::min(low.y, touch.y), 0};
        high = {std::max(high.x, touch.x), std::max(high.y, touch.y), 0};
    }
    _mousePos.x = Engine::Clamp(_mousePos.x, low.x, high.x);
    _mousePos.y = Engine::Clamp(_mousePos.y, low.y, high.y);
    const Engine::Input& input = world().input();
    // A key move lasts while Shift is held and the board may be played.
    if (_keyMove && (!input.shiftHeld() || !CanDrag())) EndKeyMove();
    // The frame's one pointer sample for the drag.
    const PointerSample pointer{_mousePos, PointerWorld(), input.GetMouseButton(0), input.GetMouseButtonUp(0)};
    // A popup or the tutorial that opens during a drag ends it where it stands, and so does a new screen
    // shape: the finger stays where it was, the board moves to its new place.
    const bool resized = world().screenSize != _lastScreen;
    _lastScreen = world().screenSize;
    if (resized && (_drag.isWaitingMove() || _drag.isMoving()))
        Handle(_drag.Interrupt(world(), _view, _lastPointer));
    else
        Handle(CanDrag() ? _drag.Step(world(), _view, pointer) : _drag.Interrupt(world(), _view, pointer.unclamped));
    _lastPointer = pointer.unclamped;
}

void GameplayControl::InitMove(Block& block) {
    if (!CanDrag()) return;
    EndKeyMove();
    NoteTouch();
    if (_undo.BeforeTouch(_board, keptMoves())) EnableUndoButton();
    _checkWin = false;
    _drag.Begin(_view, block, PointerWorld());
}

// A released line has put its tiles into their new slots; the model takes the same shift and the
// tiles (the ring of the crossing lines too) are recoloured from it.
void GameplayControl::Handle(const LineDrag::Result& result) {
    if (result.released) {
        BoardModel moved = _board;
        if (result.released->shift) moved.Shift(*result.released->shift);
        ShowBoard(moved);
        _settleTask = StartTask(WaitForAnimationToEndMovement());
        if (result.released->counted) {
            SetMoveCount(_moveCount + 1);
            // A line dragged back to where it began counts on the counter but leaves nothing on the board.
            if (result.released->shift) KeepShift(*result.released->shift);
            _undo.AfterMove(_board, keptMoves());
            _redoShifts.clear();
            EnableUndoButton();
            UpdateRedoButton();
        }
    }
    if (result.wrapped) {
        Engine::Log::Debug(PlayLog::kTileWrapped);
        PlaySound(AudioClipType::SE_Move);
    }
}

Engine::Task GameplayControl::WaitForAnimationToEndMovement() {
    const std::shared_ptr<const int> glides = _drag.glides();  // kept alive by this frame of the task
    const int* gliding = glides.get();
    co_await Engine::Until{[gliding] { return *gliding == 0; }};
    _settleTask = {};
    if (!_checkWin) {
        _checkWin = true;
        CheckWin();
    }
}

void GameplayControl::MoveCursor(int columns, int rows) {
    if (!CanDrag()) return;
    EndKeyMove();
    _cursor.Move(columns, rows, _view);
}

bool GameplayControl::ShiftCursorLine(ShiftDirection direction) {
    if (!CanDrag() || _drag.isWaitingMove() || _drag.isMoving() || _drag.isAnimating() || _settleTask) return false;
    const LineShift step = _cursor.LineShiftTowards(direction);
    if (_keyMove &&
        (IsRowDirection(_keyMove->net.direction) != IsRowDirection(direction) || _keyMove->net.line != step.line))
        EndKeyMove();  // another line: the move so far ends first
    if (!_keyMove) {
        NoteTouch();
        if (_undo.BeforeTouch(_board, keptMoves())) EnableUndoButton();
        _checkWin = false;
        _keyMove = KeyMove{LineShift{step.direction, step.line, 0}, _board};
    }
    _keyMove->net.positions += step.direction == _keyMove->net.direction ? 1 : -1;
    BoardModel moved = _board;
    moved.Shift(step);
    ShowBoard(moved);
    _cursor.Follow(step, _view);  // the marker rides the held tile, as a finger does on a drag
    PlaySound(AudioClipType::SE_Move);
    return true;
}

void GameplayControl::EndKeyMove() {
    if (!_keyMove) return;
    const LineShift net = _keyMove->net;
    _keyMove.reset();
    if (ShortestForm(net).positions == 0) return;  // back where it began: no move
    SetMoveCount(_moveCount + 1);
    KeepShift(net);
    _undo.AfterMove(_board, keptMoves());
    _redoShifts.clear();
    EnableUndoButton();
    UpdateRedoButton();
    _checkWin = true;
    CheckWin();
}

void GameplayControl::NoteTouch() {
    if (_firstTouch < 0) _firstTouch = world().clock().realtimeSinceStartup();
}

// Kept as played (Right 4 stays Right 4), within one turn; a whole turn is no move.
void GameplayControl::KeepShift(const LineShift& shift) {
    const int size = kStageSize;
    const int cells = ((shift.positions % size) + size) % size;
    if (cells == 0) return;
    const bool forward = shift.positions > 0;
    const ShiftDirection direction = forward ? shift.direction : Opposite(shift.direction);
    _shifts.push_back(LineShift{direction, shift.line, forward ? cells : size - cells});
}

// The moves since may have been undone and others made: the shifts are the ones kept with the step.
void GameplayControl::RestoreHintStep() {
    ShowBoard(_hints.hintUndo()->board);
    _shifts = _hintShifts;
}

void GameplayControl::Restore(const UndoModule& snapshot) {
    ShowBoard(snapshot.board);
    if (snapshot.kept >= 0 && static_cast<std::size_t>(snapshot.kept) < _shifts.size())
        _shifts.resize(static_cast<std::size_t>(snapshot.kept));
}

// ---- win ----

// Colour ids are compared, not palette positions; the border ring is not part of the model.
void GameplayControl::CheckWin() {
    if (_hints.isHinting() && _hints.Check(_board, keptMoves()) == HintGuide::Verdict::Performed) {
        _hintShifts = _shifts;
    } else if (_hints.isHinting()) {
        // Another move than the step on show is taken back.
        if (_hints.hintUndo()) {
            RestoreHintStep();
        } else if (const UndoModule* oldest = _undo.Oldest()) {
            Restore(*oldest);  // the board as it was when the hint began
        }
        _undo.TakeBack(_board, keptMoves());
        if (_objects.bUndo) _objects.bUndo->interactable = !_undo.empty();
        _hints.FindTiles(_view);
    }
    if (_view.empty() || _board != _target) return;

    GameManager::gameState = GameState::WIN;
    _won = true;
    // The result and the stars count the moves still on the board: an undone slip costs nothing.
    SolveRecorder::Record(CurrentSolve());
    PlayMusic(AudioClipType::SE_Clear);
    if (BoardListener* screen = listener()) screen->OnWinPopupSoon();
    Celebrate();
}

Solve GameplayControl::CurrentSolve() const {
    Solve solve;
    solve.stage = _stageRef;
    solve.shortest = static_cast<int>(_stage.steps.size());
    solve.made = _moveCount;
    solve.shifts = _shifts;
    solve.hintSteps = std::max(_hintStepsShown, _hints.stepsShown());
    solve.seconds = _firstTouch < 0 ? 0 : world().clock().realtimeSinceStartup() - _firstTouch;
    return solve;
}

// The stage-clear banner springs open, and the win popup follows 1.5 s later; without a banner
// (or its picture) the popup comes after the same time.
void GameplayControl::Celebrate() {
    Engine::Image* banner = _objects.iStageClear.get();
    if (!banner || !banner->sprite) {
        Invoke("ShowWinPopup", kStageClearSeconds + kWinPopupDelay);
        return;
    }
    Engine::Object& object = banner->object();
    object.localScale = {1, 0, 1};
    object.SetActive(true);
    Engine::Ref<GameplayControl> self(this);
    world().tweens().Scale(object, {1, 1, 1}, kStageClearSeconds).SetEase(Engine::Ease::OutBack).OnComplete([self] {
        if (self) self->Invoke("ShowWinPopup", kWinPopupDelay);
    });
}

void GameplayControl::ShowWinPopup() {
    SetShown(_objects.iStageClear, false);
    PlayMusic(AudioClipType::BGM_Result);
    if (BoardListener* screen = listener()) screen->OnWinPopupDue();
    Korvo::AdvertisementManager::ShowInterstitial(GeneratedPlay::AdPacingLevel(), {}, Korvo::InterstitialKind::WinZone);
}

// ---- undo and replay ----

void GameplayControl::EnableUndoButton() {
    Engine::Button* button = _objects.bUndo.get();
    if (!button) return;
    button->interactable = true;
    if (auto* picture = button->object().GetComponent<Engine::Image>(); picture && picture->color.a < 1)
        picture->color = Engine::Color::White();
}

void GameplayControl::Undo() {
    if (GameManager::gameState != GameState::PLAYING) return;
    EndKeyMove();
    PlaySound(AudioClipType::SE_Enter);
    Engine::Log::Debug(std::string(PlayLog::kUndoCount) + std::to_string(_undo.size()));
    if (const std::optional<UndoModule> before = _undo.Undo(_board, keptMoves())) {
        Engine::Log::Debug(PlayLog::kUndone);
        _redoShifts.push_back(_shifts);  // what a redo of this undo keeps again
        Restore(*before);
    }
    if (_objects.bUndo) _objects.bUndo->interactable = !_undo.empty();
    UpdateRedoButton();
}

void GameplayControl::Redo() {
    if (GameManager::gameState != GameState::PLAYING || !CanDrag() || _drag.isWaitingMove() || _drag.isMoving() ||
        _drag.isAnimating() || _settleTask)
        return;
    const std::optional<UndoModule> next = _undo.Redo(_board, keptMoves());
    if (!next) return;
    PlaySound(AudioClipType::SE_Move);
    Engine::Log::Debug(PlayLog::kRedone);
    ShowBoard(next->board);
    SetMoveCount(_moveCount + 1);
    if (!_redoShifts.empty()) {
        _shifts = std::move(_redoShifts.back());
        _redoShifts.pop_back();
    }
    EnableUndoButton();
    UpdateRedoButton();
    _checkWin = true;
    CheckWin();
}

void GameplayControl::UpdateRedoButton() {
    Engine::Button* button = _objects.bRedo.get();
    if (!button) return;
    button->interactable = _undo.canRedo();  // its look follows (Ui::DisabledLook)
}

void GameplayControl::Replay() {
    PlaySound(AudioClipType::SE_Enter);
    _hintStepsShown = std::max(_hintStepsShown, _hints.stepsShown());
    StartNewGame();
    Korvo::AdvertisementManager::ShowInterstitial(GeneratedPlay::AdPacingLevel(), {},
                                                  Korvo::InterstitialKind::LoseZone);
}

// ---- hints ----

void GameplayControl::RequestHintAd() {
    if (GameManager::gameState == GameState::PLAYING) Hint();
}

void GameplayControl::Hint() {
    PlaySound(AudioClipType::SE_Enter);
    EndKeyMove();
    // Two tasks would share the dot and the step on show; the running one ends first.
    StopHint();
    if (_hints.hintUndo()) {
        Engine::Log::Debug(PlayLog::kHintFromLastStep);
        RestoreHintStep();
        _undo.Clear();
        _redoShifts.clear();
        UpdateRedoButton();
    } else {
        Engine::Log::Debug(PlayLog::kHintFromStart);
        if (_moveCount > 0) {
            _hintStepsShown = std::max(_hintStepsShown, _hints.stepsShown());  // the restart keeps them
            StartNewGame();
        }
    }
    if (_hints.hintCount() < static_cast<int>(_stage.steps.size()))
        _hintTask = StartTask(_hints.Run(_stage.steps, _board, _view, world()));
}

void GameplayControl::StopHint() {
    if (_hintTask) StopTask(_hintTask);
    _hintTask = {};
    _hints.Stop(world());
}

}  // namespace Game
