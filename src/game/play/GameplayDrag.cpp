// Drag state machine: touch start, direction decision, following the pointer,
// wrap-around, release and settling.
#include <algorithm>
#include <cassert>
#include <cmath>

#include "game/audio/AudioManager.h"
#include "game/play/GameplayControl.h"
#include "platform/input/Camera.h"
#include "platform/log/Log.h"
#include "platform/world/World.h"

namespace Game {

Engine::Vec3 GameplayControl::PointerWorld() const {
    const Engine::Camera* camera = Engine::Camera::main(world());
    return camera ? camera->ScreenToWorldPoint(Engine::Vec3(world().input().mousePosition())) : mousePos;
}

void GameplayControl::Update() { mousePos = PointerWorld(); }

void GameplayControl::LateUpdate() {
    const Engine::Vec3 local = board ? board->localPosition : Engine::Vec3{};
    mousePos.x = Engine::Clamp(mousePos.x, local.x - kPointerReach, local.x + kPointerReach);
    mousePos.y = Engine::Clamp(mousePos.y, local.y - kPointerReach, local.y + kPointerReach);
    Move();
}

// A tile of the board proper offers its row and its column. A border tile
// offers only the line it belongs to (its row for the left and right ring, its
// column for the top and bottom ring): the player sees it as the end of that
// line, and the other axis has no line through it.
std::pair<int, int> GameplayControl::FindOnBoard(const Block& block) const {
    for (int c = 0; c < GameBoard.columns(); ++c)
        for (int r = 0; r < GameBoard.rows(); ++r)
            if (GameBoard(c, r) == &block) return {c, r};
    return {0, 0};
}

void GameplayControl::InitMove(Block& block) {
    if (!lastStepIsMove) CreateUndo();
    checkWin = false;
    listBlockMoveH.clear();
    listBlockMoveV.clear();
    listBlockMove.clear();

    const int n = GameBoard.columns();
    const auto [x, y] = FindOnBoard(block);
    const bool onRow = y >= 1 && y <= row;
    const bool onColumn = x >= 1 && x <= col;
    for (int i = 0; i < n; ++i) {
        if (onRow) listBlockMoveH.push_back(GameBoard(i, y));
        if (onColumn) listBlockMoveV.push_back(GameBoard(x, i));
    }
    initMovePos = PointerWorld();
    isWaitingMove = true;
    initBlock = {static_cast<float>(x), static_cast<float>(y)};
}

void GameplayControl::Move() {
    // A touch that ended before its drag began leaves nothing waiting; otherwise
    // the pointer's next position (a tap on a button) would start a drag without
    // a finger on the board.
    if (isWaitingMove && !world().input().GetMouseButton(0)) isWaitingMove = false;
    if (isAnimating()) return;
    if (isWaitingMove && !DecideDirection()) return;
    if (!isMoving || listBlockMove.empty()) return;

    FollowPointer();
    const bool changed = WrapLine();
    if (world().input().GetMouseButtonUp(0)) isEndMove = true;
    if (isEndMove) Release();
    if (changed) {
        Engine::Log::Info("HaveChange");
        if (AudioManager* audio = AudioManager::instance()) audio->PlaySound(AudioClipType::SE_Move);
    }
}

// The first frame in which the pointer has moved more along one axis than the
// other picks the line.
bool GameplayControl::DecideDirection() {
    mpTemp = mousePos;
    const float dx = mpTemp.x - initMovePos.x;
    const float dy = mpTemp.y - initMovePos.y;
    const std::vector<Engine::Ref<Block>>* line = nullptr;
    if (dx != 0 && std::fabs(dx) > std::fabs(dy)) {
        moveDir = MoveDir::H;
        line = &listBlockMoveH;
    } else if (dy != 0 && std::fabs(dy) > std::fabs(dx)) {
        moveDir = MoveDir::V;
        line = &listBlockMoveV;
    } else {
        return false;
    }
    if (line->empty()) return false;  // a border tile pulled across its line: keep waiting

    isWaitingMove = false;
    listBlockMove = *line;
    isMoving = true;
    isEndMove = false;
    finalPositions.assign(listBlockMove.size(), Engine::Vec3{});
    Engine::Log::Info("MOVE 2.1 :");
    for (std::size_t j = 0; j < listBlockMove.size(); ++j) {
        Block* tile = listBlockMove[j].get();
        if (!tile) continue;
        const Engine::Vec3 position = tile->object().position();
        tile->offset = position - mousePos;
        finalPositions[j] = position;
    }
    return true;
}

void GameplayControl::FollowPointer() {
    for (const Engine::Ref<Block>& ref : listBlockMove) {
        Block* tile = ref.get();
        if (!tile) continue;
        const Engine::Vec3 p = tile->object().position();
        tile->object().SetPosition(moveDir == MoveDir::V ? Engine::Vec3{p.x, mousePos.y + tile->offset.y, tempPos.z}
                                                         : Engine::Vec3{mousePos.x + tile->offset.x, p.y, tempPos.z});
    }
}

// A tile half a cell beyond the ring leaves its end and re-enters one cell
// beyond the other end, taking the colour the border tile there must show. Rows
// and columns share this: positions are measured along the line, from its first
// tile (left or top) towards its last.
bool GameplayControl::WrapLine() {
    std::vector<Engine::Ref<Block>>& line = listBlockMove;
    const std::size_t n = line.size();
    if (n < 3) return false;
    Block* first = line[0].get();
    Block* last = line[n - 1].get();
    if (!first || !last) return false;

    const bool vertical = moveDir == MoveDir::V;
    const float cell = vertical ? cellHeight : cellWidth;
    const auto along = [vertical](Engine::Vec3 p) { return vertical ? -p.y : p.x; };
    const auto placeAlong = [&](Block& tile, float at) {
        const Engine::Vec3 p = tile.object().position();
        const Engine::Vec3 to = vertical ? Engine::Vec3{p.x, -at, tempPos.z} : Engine::Vec3{at, p.y, tempPos.z};
        tile.object().SetPosition(to);
        tile.offset = to - mousePos;
    };
    const auto colourOf = [&line](std::size_t index) { return line[index] ? line[index]->colorId() : 0; };

    const float centre = along(board ? board->position() : Engine::Vec3{});
    const float reach = cell * static_cast<float>(col + 1) * 0.5f + cell * 0.5f;
    const float firstAt = along(first->object().position());
    const float lastAt = along(last->object().position());
    // The line's two ends are closer together than the two limits: at most one
    // end is beyond.
    if (firstAt < centre - reach) {
        placeAlong(*first, lastAt + cell);
        first->SetColorId(colourOf(2));
        std::rotate(line.begin(), line.begin() + 1, line.end());
        return true;
    }
    if (lastAt > centre + reach) {
        placeAlong(*last, firstAt - cell);
        last->SetColorId(colourOf(n - 3));
        std::rotate(line.rbegin(), line.rbegin() + 1, line.rend());
        return true;
    }
    return false;
}

void GameplayControl::Release() {
    const Engine::Vec3 release = PointerWorld();
    isMoving = false;
    const int lineX = static_cast<int>(initBlock.x);
    const int lineY = static_cast<int>(initBlock.y);
    for (std::size_t i = 0; i < listBlockMove.size(); ++i) {
        Block* tile = listBlockMove[i].get();
        if (tile) {
            ++animatingCount;
            world()
                .tweens()
                .Move(tile->object(), finalPositions[i], kGlideSeconds)
                .SetEase(Engine::Ease::OutBack)
                .OnComplete([] { --animatingCount; });
        }
        const int at = static_cast<int>(i);
        (moveDir == MoveDir::V ? GameBoard(lineX, at) : GameBoard(at, lineY)) = listBlockMove[i];
    }
    RefreshCrossingBorder();
#ifdef TILELOOP_HEAVY_CHECKS
    assert(RingMirrorsEdges());
#endif
    _settleTask = StartTask(WaitForAnimationToEndMovement());
    if (Engine::Vec3::Distance(release, initMovePos) > kCountedMoveDistance) {
        SetMoveCount(moveCount() + 1);
        lastStepIsMove = true;
        CreateUndo();
    }
}

// The moved line's own border tiles were recoloured while wrapping; an edge
// line also feeds the border on the far side of the lines that cross it.
void GameplayControl::RefreshCrossingBorder() {
    const int size = col;
    if (moveDir == MoveDir::V) {
        const int x = static_cast<int>(initBlock.x);
        if (x == 1) {
            for (int k = 1; k <= col; ++k) MirrorColour(size + 1, k, 1, k);
        } else if (x == col) {
            for (int k = 1; k <= col; ++k) MirrorColour(0, k, col, k);
        }
    } else {
        const int y = static_cast<int>(initBlock.y);
        if (y == 1) {
            for (int k = 1; k <= row; ++k) MirrorColour(k, size + 1, k, 1);
        } else if (y == row) {
            for (int k = 1; k <= row; ++k) MirrorColour(k, 0, k, row);
        }
    }
}

Engine::Task GameplayControl::WaitForAnimationToEndMovement() {
    co_await Engine::Until{[] { return animatingCount == 0; }};
    _settleTask = {};
    if (!checkWin) {
        checkWin = true;
        CheckWin();
    }
}

}  // namespace Game
