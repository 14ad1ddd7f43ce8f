// Board controller set-up: lifecycle, stage loading, building the target picture, the board and its border
// ring.
#include "game/play/GameplayControl.h"

#include <cassert>
#include <string>

#include "game/model/StageIndex.h"
#include "game/model/StageParser.h"
#include "game/play/GameDefine.h"
#include "game/progress/GameManager.h"
#include "game/ui/GameplayUI.h"
#include "platform/assets/Resources.h"
#include "platform/input/Camera.h"
#include "platform/log/Log.h"
#include "platform/ui/Text.h"
#include "platform/world/World.h"

namespace Game {

Engine::Ref<GameplayControl> GameplayControl::instance;
int GameplayControl::animatingCount = 0;

namespace {

constexpr float kTargetCellSize = 0.3f;
constexpr float kBoardCellSize = 1.0f;

std::string TileName(const char* kind, int column, int row) {
    return std::string(kind) + "_" + std::to_string(column) + "_" + std::to_string(row);
}

void SetShown(const Engine::Ref<Engine::Image>& image, bool shown) {
    if (image) image->object().SetActive(shown);
}

}  // namespace

// ---- lifecycle ----

void GameplayControl::Awake() {
    listUndo.clear();
    instance = this;
}

void GameplayControl::OnEnable() {
    SetShown(iStageClear, false);
    if (inited) StartNewGame();
}

void GameplayControl::Start() {
    SetShown(iTutorial, false);
    if (bUndo) bUndo->interactable = false;
    tempPos = {};
    listBlockMoveH.clear();
    listBlockMoveV.clear();
    listBlockMove.clear();
    StartNewGame();
    inited = true;
}

std::span<const Engine::NamedMethod> GameplayControl::InvokableMethods() const {
    static constexpr Engine::NamedMethod kMethods[] = {Engine::Method<&GameplayControl::ShowWinPopup>("ShowWinPopup")};
    return kMethods;
}

void GameplayControl::SetMoveCount(int count) {
    _moveCount = count;
    if (GameplayUI* ui = GameplayUI::instance.get(); ui && ui->tMove) ui->tMove->text = std::to_string(count);
}

void GameplayControl::ShowTutorialImage() { SetShown(iTutorial, true); }
void GameplayControl::CloseTutorialImage() { SetShown(iTutorial, false); }

// ---- stage loading ----

std::optional<StageModule> GameplayControl::LoadStageData(int level) {
    const auto fail = [level](const std::string& problem) -> std::optional<StageModule> {
        Engine::Log::Error("Stage " + std::to_string(level) + " cannot be built: " + problem);
        return std::nullopt;
    };
    const GameDefine* definitions = GameDefine::instance.get();
    if (!definitions) return fail("there is no stage index");
    const auto entry = definitions->stageInfo.find(StageKey(level));
    if (entry == definitions->stageInfo.end()) return fail("the stage index has no \"" + StageKey(level) + "\"");

    const std::string path = StagePath(entry->second);
    Engine::Log::Info("Path la : " + path);
    // Resources refuses a path that would leave the assets folder (".." parts, absolute names).
    const std::optional<std::string> text = Engine::Resources::Current().LoadText(path);
    if (!text) return fail("no stage file at \"" + path + "\"");
    Engine::Log::Info("Text la : " + *text);

    ParseResult<StageModule> stage = ParseStage(*text);
    if (!stage) return fail(stage.error);
    const int pictures = static_cast<int>(definitions->listBlockSprites.size());
    if (const std::optional<std::string> missing = FindColorWithoutPicture(*stage.value, pictures))
        return fail(*missing);
    return std::move(stage.value);
}

// ---- building the stage ----

void GameplayControl::StartNewGame() {
    DestroyBoard();
    const int level = GameManager::currentLevel;
    SetMoveCount(0);
    if (GameplayUI* ui = GameplayUI::instance.get(); ui && ui->tStage) ui->tStage->text = std::to_string(level);
    std::optional<StageModule> stage = LoadStageData(level);
    if (!stage) {
        // The play screen stays usable with no board: playing, so its pause popup still leads to the level
        // grid, also when NEXT on the win popup brought the player here.
        md = StageModule{};
        col = row = 0;
        listUndo.clear();
        hintUndo.reset();
        GameManager::gameState = GameState::PLAYING;
        return;
    }
    md = std::move(*stage);
    Engine::Log::Info("Start level " + std::to_string(level) + " data  : " + ToText(md));

    const int size = md.size();
    Cells.Reset(size, size);
    GameBoard.Reset(size + 2, size + 2);
    cellWidth = cellHeight = kTargetCellSize;
    col = Cells.columns();
    row = Cells.rows();
    BuildTargetPicture();
    cellWidth = cellHeight = kBoardCellSize;
    BuildBoardTiles();
    BuildBorderRing();

    hintCount = 0;
    ParkHintDot();
    hintUndo.reset();
    lastStepIsMove = false;
    listUndo.clear();
    listBlockMoveH.clear();
    listBlockMoveV.clear();
    listBlockMove.clear();

    ColourStage();
#ifdef TILELOOP_HEAVY_CHECKS
    assert(RingMirrorsEdges());
#endif
    canClickMove = true;
    GameManager::gameState = GameState::PLAYING;
}

// The old tiles go, and with them every movement, drag and hint that referred to them.
void GameplayControl::DestroyBoard() {
    Engine::World& w = world();
    for (int c = 0; c < Cells.columns(); ++c)
        for (int r = 0; r < Cells.rows(); ++r)
            if (Cells(c, r)) w.Destroy(Cells(c, r)->object());
    for (int c = 0; c < GameBoard.columns(); ++c) {
        for (int r = 0; r < GameBoard.rows(); ++r) {
            if (!GameBoard(c, r)) continue;
            w.tweens().Kill(GameBoard(c, r)->object());
            w.Destroy(GameBoard(c, r)->object());
        }
    }
    Cells.Reset(0, 0);
    GameBoard.Reset(0, 0);
    animatingCount = 0;
    if (_settleTask) StopTask(_settleTask);
    _settleTask = {};
    isMoving = isWaitingMove = false;
    StopHint();
}

void GameplayControl::BuildTargetPicture() {
    const GameDefine* definitions = GameDefine::instance.get();
    if (!definitions || !miniBoard) return;
    const Engine::Vec3 m = miniBoard->position();
    for (int i = 0; i < col; ++i) {
        for (int j = 0; j < row; ++j) {
            const Engine::Vec3 slot{
                m.x - cellWidth * static_cast<float>(col) / 2 + cellWidth / 2 + cellWidth * static_cast<float>(i),
                m.y + cellHeight * static_cast<float>(row) / 2 - cellHeight / 2 - cellHeight * static_cast<float>(j),
                0};
            Engine::Object& cell =
                world().Instantiate(definitions->cellTemplate, TileName("Cell", i, j), miniBoard.get(), slot);
            Cells(i, j) = cell.GetComponent<Cell>();
        }
    }
}

Engine::Vec3 GameplayControl::SlotPosition(int column, int gridRow) const {
    const Engine::Vec3 b = board ? board->position() : Engine::Vec3{};
    const float half = static_cast<float>(col + 1) / 2;
    return {b.x + (static_cast<float>(column) - half) * cellWidth,
            b.y + (half - static_cast<float>(gridRow)) * cellHeight, 0};
}

void GameplayControl::BuildBoardTiles() {
    const GameDefine* definitions = GameDefine::instance.get();
    if (!definitions || !board) return;
    for (int i = 0; i < col; ++i) {
        for (int j = 0; j < row; ++j) {
            Engine::Object& tile = world().Instantiate(definitions->blockTemplate, TileName("Block", i, j), board.get(),
                                                       SlotPosition(i + 1, j + 1));
            Block* block = tile.GetComponent<Block>();
            block->SetId(i + j * row);
            block->SetColorId(0);
            GameBoard(i + 1, j + 1) = block;
        }
    }
}

// Copies of the edge tiles, one board length away, so a line can wrap through them.
void GameplayControl::BuildBorderRing() {
    if (!board) return;
    const int size = col;
    const auto copy = [this](int fromColumn, int fromRow, Engine::Vec3 shift, int toColumn, int toRow) {
        const Block* original = GameBoard(fromColumn, fromRow).get();
        if (!original) return;
        Engine::Object& clone = world().Clone(original->object(), board.get());
        clone.Translate(shift);
        GameBoard(toColumn, toRow) = clone.GetComponent<Block>();
    };
    const float across = static_cast<float>(size);
    for (int c = 1; c <= col; ++c) {
        copy(c, 1, {0, -across * cellHeight, 0}, c, size + 1);
        copy(c, size, {0, across * cellHeight, 0}, c, 0);
    }
    for (int r = 1; r <= row; ++r) {
        copy(1, r, {across * cellWidth, 0, 0}, size + 1, r);
        copy(size, r, {-across * cellWidth, 0, 0}, 0, r);
    }
}

void GameplayControl::ColourStage() {
    const std::optional<BoardModel> target = BoardModel::TargetOf(md);
    const std::optional<BoardModel> start = BoardModel::StartOf(md);
    if (!target || !start) return;  // the parser has refused such stages already
    for (int i = 0; i < col; ++i) {
        for (int j = 0; j < row; ++j) {
            if (Cells(i, j)) Cells(i, j)->SetColorID(target->At(i, j));
            if (GameBoard(i + 1, j + 1)) GameBoard(i + 1, j + 1)->SetColorId(start->At(i, j));
        }
    }
    const int size = col;
    for (int j = 1; j <= size; ++j) {
        MirrorColour(0, j, size, j);
        MirrorColour(size + 1, j, 1, j);
        MirrorColour(j, 0, j, size);
        MirrorColour(j, size + 1, j, 1);
    }
}

void GameplayControl::MirrorColour(int toColumn, int toRow, int fromColumn, int fromRow) {
    Block* to = GameBoard(toColumn, toRow).get();
    const Block* from = GameBoard(fromColumn, fromRow).get();
    if (to && from) to->SetColorId(from->colorId());
}

bool GameplayControl::RingMirrorsEdges() const {
    const int size = col;
    const auto same = [this](int x, int y, int fromX, int fromY) {
        const Block* tile = GameBoard(x, y).get();
        const Block* from = GameBoard(fromX, fromY).get();
        return !tile || !from || tile->colorId() == from->colorId();
    };
    for (int k = 1; k <= size; ++k)
        if (!same(0, k, size, k) || !same(size + 1, k, 1, k) || !same(k, 0, k, size) || !same(k, size + 1, k, 1))
            return false;
    return true;
}

BoardModel GameplayControl::ShownBoard() const {
    BoardModel shown;
    for (int i = 0; i < col && i < kStageSize; ++i)
        for (int j = 0; j < row && j < kStageSize; ++j)
            if (const Block* block = GameBoard(i + 1, j + 1).get()) shown.Set(i, j, block->colorId());
    return shown;
}

BoardModel GameplayControl::TargetBoard() const {
    BoardModel target;
    for (int i = 0; i < col && i < kStageSize; ++i)
        for (int j = 0; j < row && j < kStageSize; ++j)
            if (const Cell* cell = Cells(i, j).get()) target.Set(i, j, cell->colorID());
    return target;
}

}  // namespace Game
