// Hints: restore the board to the last hinted state, show the next stored steps with the hint dot, check each
// step.
#include <cinttypes>
#include <cstdio>
#include <limits>

#include "game/audio/AudioManager.h"
#include "game/model/LineShift.h"
#include "game/play/GameplayControl.h"
#include "game/progress/GameManager.h"
#include "platform/log/Log.h"
#include "platform/world/World.h"

namespace Game {
namespace {

// A float as the log shows it: up to 7 significant digits ("0", "0.2", "3.605551").
std::string FloatText(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
    return text;
}

}  // namespace

void GameplayControl::RequestHintAd() {
    if (GameManager::gameState == GameState::PLAYING) Hint();
}

void GameplayControl::Hint() {
    if (AudioManager* audio = AudioManager::instance()) audio->PlaySound(AudioClipType::SE_Enter);
    // Two tasks would share the dot and the step fields; the running one ends first.
    StopHint();
    if (hintUndo) {
        Engine::Log::Info("Undo last hint ");
        Restore(*hintUndo);
        listUndo.clear();
    } else {
        Engine::Log::Info("Undo startGame ");
        if (moveCount() > 0) StartNewGame();
    }
    if (hintCount < static_cast<int>(md.steps.size())) _hintTask = StartTask(HintTask(hintCount));
}

Engine::Task GameplayControl::HintTask(int firstStep) {
    isHinting = true;
    int lastShown = -1;
    numHint = 0;
    while (numHint < kHintStepsPerPress) {
        if (numHint == lastShown) {  // the player has not yet done the step on show
            co_await Engine::Seconds{kHintPoll};
            continue;
        }
        lastShown = numHint;
        const int index = firstStep + numHint;
        if (index >= static_cast<int>(md.steps.size())) break;
        ShowHintStep(md.steps[static_cast<std::size_t>(index)]);
        co_await Engine::Seconds{kHintPoll};
    }
    _hintTask = {};
    ParkHintDot();
    isHinting = false;
}

void GameplayControl::ShowHintStep(const HintStepModule& step) {
    const float size = static_cast<float>(col);
    const float column = static_cast<float>(step.column);
    const float line = static_cast<float>(step.row);
    const float positions = static_cast<float>(step.positions);
    if (const std::optional<ShiftDirection> direction = ParseDirection(step.direction)) {
        switch (*direction) {
            case ShiftDirection::Up:
                startBlockXY = {column, size + 1};
                endBlockXY = {column, size + 1 - positions};
                break;
            case ShiftDirection::Down:
                startBlockXY = {column, 1};
                endBlockXY = {column, 1 + positions};
                break;
            case ShiftDirection::Right:
                startBlockXY = {1, line};
                endBlockXY = {1 + positions, line};
                break;
            case ShiftDirection::Left:
                startBlockXY = {size + 1, line};
                endBlockXY = {size + 1 - positions, line};
                break;
        }
    }
    startBlock = TileAt(startBlockXY);
    endBlock = TileAt(endBlockXY);
    if (!startBlock || !endBlock || !hintDot) return;
    endBlockPos = endBlock->object().position();
    world().tweens().Kill(*hintDot);
    hintDot->SetPosition(startBlock->object().position());
    world().tweens().Move(*hintDot, endBlockPos, kHintDotSeconds).SetLoops(-1, Engine::LoopType::Restart);
}

Engine::Ref<Block> GameplayControl::TileAt(Engine::Vec2 xy) const {
    const int x = static_cast<int>(xy.x);
    const int y = static_cast<int>(xy.y);
    if (x < 0 || y < 0 || x >= GameBoard.columns() || y >= GameBoard.rows()) return {};
    return GameBoard(x, y);
}

void GameplayControl::StopHint() {
    if (_hintTask) StopTask(_hintTask);
    _hintTask = {};
    if (!isHinting) return;
    ParkHintDot();
    isHinting = false;
}

void GameplayControl::ParkHintDot() {
    if (!hintDot) return;
    world().tweens().Kill(*hintDot);
    hintDot->SetPosition(kHintDotParking);
}

// Run by the win test while a hint is shown: a performed step advances the hint, any other move is taken
// back.
void GameplayControl::CheckHintStep() {
    const float distance = startBlock ? Engine::Vec3::Distance(startBlock->object().position(), endBlockPos)
                                      : std::numeric_limits<float>::infinity();
    Engine::Log::Info("Distance = " + FloatText(distance));
    if (distance <= kHintDoneDistance) {
        ++numHint;
        CreateHintUndo();
        ++hintCount;
        return;
    }
    if (hintUndo) {
        Restore(*hintUndo);
    } else if (!listUndo.empty()) {
        Restore(listUndo.front());  // the board as it was when the hint began
    }
    // The drag changed which tile objects stand at the step's coordinates.
    startBlock = TileAt(startBlockXY);
    endBlock = TileAt(endBlockXY);
}

void GameplayControl::CreateHintUndo() { hintUndo = Snapshot(); }

}  // namespace Game
