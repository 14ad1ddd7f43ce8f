// Stage steps turned into touches, with the board layout the game scene uses.
#include "support/StageScript.h"

#include <algorithm>
#include <cmath>

#include "local/ConsentDialogView.h"
#include "local/LocalAdNetworkView.h"
#include "game/model/LineShift.h"
#include "game/model/StageModule.h"
#include "game/play/PlayLayout.h"
#include "game/play/PlayScreenLayout.h"
#include "platform/services/IConsentDialogService.h"
#include "platform/ui/RectTransform.h"
#include "platform/world/World.h"

namespace Testing {
namespace {

// Turns a stage's steps into a text script of timed input, one line per event: frame number,
// action, then a point or a key name. Board and target positions come from the game's layout code,
// with y growing upwards. Line writes at the current _frame without moving it, while Key, Tap and
// Drag move it on. PlaySteps plays a stage by dragging; PlayStepsByKeys uses the keyboard and
// tracks where the cursor stands between steps.
constexpr int kSize = Game::kStageSize;
constexpr int kFramesPerCell = 3;  // a third of a cell a frame: at most one wrap through the ring a frame
constexpr int kSettleFrames = 20;  // the released line glides back onto the grid (0.2 s)

// The canvas is the screen here (scale 1), so layout pixels are screen pixels.
const Game::PlayLayout& Shown() {
    // Computed on first use and kept, since its input is constant.
    static const Game::PlayLayout layout = [] {
        Game::PlayLayoutInput in;
        in.bannerBottom = Engine::LocalAdNetworkView::kBannerSize.y;
        in.minTargetCell = Game::PlayScreenLayout::kMinTargetCellPixels;
        return Game::ComputePlayLayout(in);
    }();
    return layout;
}

}  // namespace

// Columns and rows count from 1, row 1 at the top. On a board of 5, half is 3, so column 3 is on
// the centre and column 1 two cells to its left.
Engine::Vec2 StageScript::BoardSlot(int column, int row) {
    const float half = (kSize + 1) / 2.0f;
    const Engine::Vec2 centre = Shown().board.center();
    return {centre.x + (static_cast<float>(column) - half) * BoardCell(),
            centre.y + (half - static_cast<float>(row)) * BoardCell()};
}

float StageScript::BoardCell() { return Shown().boardCell; }

// Cells count from 0 here, unlike BoardSlot, hence the smaller half: for a size of 5 it is 2, and
// cell 2 is the centre.
Engine::Vec2 StageScript::TargetCell(int i, int j) {
    const float half = (kSize - 1) / 2.0f;
    const Engine::Vec2 centre = Shown().target.center();
    return {centre.x + (static_cast<float>(i) - half) * TargetCellSize(),
            centre.y + (half - static_cast<float>(j)) * TargetCellSize()};
}

float StageScript::TargetCellSize() { return Shown().targetCell; }

// A 4x4 grid of 210 px cells, 34 px apart, centred on the canvas.
Engine::Vec2 StageScript::LevelButton(int idOnPage) {
    // Ids start at 1 at the top left; 244 is cell plus gap. Id 6 gives i = 5, so column 1 and row
    // 1: x = 540 - 122 = 418, y = 960 + 122 = 1082.
    const int i = idOnPage - 1;
    return {540 + (static_cast<float>(i % 4) - 1.5f) * 244, 960 + (1.5f - static_cast<float>(i / 4)) * 244};
}

// Shows the dialog in a throwaway world, steps it one frame and reads the button's rectangle, so
// the point follows the view's own layout. Gives {-1, -1} when the name is not found or the object
// has no RectTransform.
Engine::Vec2 StageScript::TermsButton(const char* name) {
    Engine::World world;
    Engine::ConsentDialogView::ShowTerms(world, Engine::TermsOfServiceDialog{}, [](bool) {});
    world.Step(1.0f / 60.0f);
    const Engine::Object* button = world.Find(name);
    const auto* rect = button ? button->GetComponent<Engine::RectTransform>() : nullptr;
    return rect ? rect->screenRect().center() : Engine::Vec2{-1, -1};
}

void StageScript::Line(const char* action, Engine::Vec2 point) {
    _text += std::to_string(_frame) + " " + action + " " + std::to_string(std::lround(point.x)) + " " +
             std::to_string(std::lround(point.y)) + "\n";
}

void StageScript::Key(const std::string& name) {
    _text += std::to_string(_frame) + " key " + name + "\n";
    _frame += 3;
}

void StageScript::PlayStepsByKeys(const Game::StageModule& stage) {
    for (const Game::HintStepModule& step : stage.steps) {
        const bool row = step.direction == "left" || step.direction == "right";
        if (row) {
            // The cursor counts from 0, steps from 1. It moves one way and wraps, and the loop
            // ends only on a match, so step.row must lie in 1 to kSize.
            for (; _cursorRow != step.row - 1; _cursorRow = (_cursorRow + 1) % kSize) Key("down");
        } else {
            for (; _cursorColumn != step.column - 1; _cursorColumn = (_cursorColumn + 1) % kSize) Key("right");
        }
        for (int cell = 0; cell < step.positions; ++cell) {
            Key("shift+" + step.direction);
            _frame += kSettleFrames;
            // The cursor travels with the shifted line. One back is written as kSize - 1 to keep
            // the remainder from going negative: with a size of 5, column 0 going left becomes (0
            // + 4) % 5 = 4.
            const int by = step.direction == "right" || step.direction == "down" ? 1 : kSize - 1;
            if (row) {
                _cursorColumn = (_cursorColumn + by) % kSize;
            } else {
                _cursorRow = (_cursorRow + by) % kSize;
            }
        }
    }
}

void StageScript::Tap(Engine::Vec2 point) {
    Line("down", point);
    _frame += 2;
    Line("up", point);
    _frame += 1;
}

// With 3 frames starting at frame 10, down is at 10, the moves at 11, 12 and 13, the last on the
// end point, and up at 15. _frame stays on the release, so the caller must wait before the next
// event.
void StageScript::Drag(Engine::Vec2 from, Engine::Vec2 to, int frames) {
    Line("down", from);
    for (int step = 1; step <= frames; ++step) {
        ++_frame;
        const float t = static_cast<float>(step) / static_cast<float>(frames);
        Line("move", {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    _frame += 2;
    Line("up", to);
}

// The drag starts at the line's far end from where it goes, so the pointer stays on the board.
void StageScript::PlaySteps(const Game::StageModule& stage) {
    for (const Game::HintStepModule& step : stage.steps) {
        const std::optional<Game::ShiftDirection> direction = Game::ParseDirection(step.direction);
        if (!direction) continue;
        const float cells = static_cast<float>(step.positions) * BoardCell();
        Engine::Vec2 from{};
        Engine::Vec2 by{};
        switch (*direction) {
            case Game::ShiftDirection::Left:
                from = BoardSlot(kSize, step.row), by = {-cells, 0};
                break;
            case Game::ShiftDirection::Right:
                from = BoardSlot(1, step.row), by = {cells, 0};
                break;
            case Game::ShiftDirection::Up:
                from = BoardSlot(step.column, kSize), by = {0, cells};
                break;
            case Game::ShiftDirection::Down:
                from = BoardSlot(step.column, 1), by = {0, -cells};
                break;
        }
        // Two cells take 6 moves; the minimum of 1 still gives a step of zero positions one move.
        Drag(from, {from.x + by.x, from.y + by.y}, std::max(1, step.positions * kFramesPerCell));
        Wait(kSettleFrames);
    }
}

}  // namespace Testing
