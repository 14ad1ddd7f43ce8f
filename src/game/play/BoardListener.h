// What the board tells the screens around it: stage started or refused, moves counted, stage won.
#pragma once

namespace Game {

// Implemented by the play screen's UI; every call comes on the frame thread, from GameplayControl.
class BoardListener {
  public:
    // A stage was built and play begins; `level` is its number.
    virtual void OnStageStarted(int level) = 0;
    // The stage of `level` cannot be played (broken or missing); the board is empty.
    virtual void OnStageRefused(int level) = 0;
    // The move counter changed (a counted move, or 0 at a stage start).
    virtual void OnMoveCountChanged(int moveCount) = 0;
    // The stage was won: the win popup opens after the celebration (what it draws may be prepared now).
    virtual void OnWinPopupSoon() = 0;
    // The celebration is over: the win popup is due.
    virtual void OnWinPopupDue() = 0;

  protected:
    ~BoardListener() = default;
};

}  // namespace Game
