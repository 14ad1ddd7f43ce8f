// Builds a recorded-touch script for the real binary: taps, and drags that replay a stage's stored steps.
#pragma once

#include <string>

#include "game/model/StageModule.h"
#include "platform/objects/Math.h"

namespace Testing {

class StageScript {
  public:
    // The headless binary's play screen: 1080x1920 logical pixels, the house banner along the bottom.
    // Screen point (logical pixels, origin bottom-left) of board cell (column, row), both 1..6 from the
    // top left, and a board cell's side.
    static Engine::Vec2 BoardSlot(int column, int row);
    static float BoardCell();
    // Centre of target cell (i, j), both 0..5 from the top left, and a target cell's side.
    static Engine::Vec2 TargetCell(int i, int j);
    static float TargetCellSize();
    // Centre of the level button `idOnPage` (1..16) on the level grid.
    static Engine::Vec2 LevelButton(int idOnPage);
    // Centre of a button of the start-up's terms dialog (Engine::ConsentDialogView::kAcceptButtonName or
    // kDeclineButtonName) where the dialog puts it: the dialog is laid out here with its English texts.
    static Engine::Vec2 TermsButton(const char* name);

    int frame() const { return _frame; }
    void Wait(int frames) { _frame += frames; }
    void Tap(Engine::Vec2 point);
    // Every stored step as one drag of its row or column, waiting for the board to settle after each.
    void PlaySteps(const Game::StageModule& stage);
    // A key press ("d", "shift+right"), then a few frames.
    void Key(const std::string& name);
    // Every stored step by keys: arrows bring the keyboard cursor (which starts on cell 3,3 of a fresh
    // launch and rides with its tile) to the step's line, and one Shift+arrow per cell shifts it, so a
    // step of p cells counts p moves.
    void PlayStepsByKeys(const Game::StageModule& stage);
    const std::string& text() const { return _text; }

  private:
    void Line(const char* action, Engine::Vec2 point);
    void Drag(Engine::Vec2 from, Engine::Vec2 to, int frames);

    int _frame = 0;
    std::string _text;
    int _cursorColumn = 2;  // 0-based, as the game's cursor starts
    int _cursorRow = 2;
};

}  // namespace Testing
