// The keyboard's cursor on the board: a highlighted cell that arrow keys move and whose row or
// column Shift+arrow shifts.
#pragma once

#include "game/model/LineShift.h"
#include "game/play/BoardView.h"
#include "platform/objects/Handle.h"
#include "platform/objects/Object.h"

namespace Game {

class BoardCursor {
  public:
    // The marker object; hidden until the first arrow key.
    void SetMarker(Engine::Ref<Engine::Object> marker);

    // Moves by whole cells, wrapping within the board proper, and shows the marker.
    void Move(int columns, int rows, const BoardView& view);
    // The cursor rides with its tile when its line shifts.
    void Follow(const LineShift& shift, const BoardView& view);
    // Puts the marker over the cursor's cell again (a new board).
    void Place(const BoardView& view);

    // The shift of the cursor's line by one cell in `direction`: its row for Left and Right, its
    // column for Up and Down.
    LineShift LineShiftTowards(ShiftDirection direction) const;

    int column() const { return _column; }  // 0-based, board proper
    int row() const { return _row; }
    bool shown() const { return _marker && _marker->activeSelf(); }

  private:
    Engine::Ref<Engine::Object> _marker;
    int _column = kStageSize / 2 - 1;
    int _row = kStageSize / 2 - 1;
};

}  // namespace Game
