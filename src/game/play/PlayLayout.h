// Where the play screen's parts go on a canvas of any shape, clear of the strip a banner takes.
#pragma once

#include <array>

#include "game/model/BoardGeometry.h"
#include "platform/objects/Math.h"

namespace Game {

// Canvas pixels throughout: origin bottom-left, y up.
struct PlayLayoutInput {
    Engine::Vec2 canvas{1080, 1920};
    float bannerBottom = 0;   // height the banner takes along the bottom edge
    float bannerTop = 0;      // along the top edge
    float minTargetCell = 0;  // the smallest target cell that still reads on the screen
    float minButton = 0;      // the smallest button a finger still hits
};

struct PlayLayout {
    // The reference look, on a 1080x1920 canvas without a banner: the board's frame across the width with
    // a sliver either side (a phone page shows it whole), target cells of 40.
    static constexpr float kReferenceBoardCell = 1080 / (BoardGeometry::kFrameCells + 0.1f);
    static constexpr float kReferenceTargetCell = 40;
    // The target's backdrop side in target cells.
    static constexpr float kBackdropCells = BoardGeometry::kTargetBackdropCells;

    bool sideBySide = false;  // board on the left, target, counters and buttons in a column beside it
    Engine::Rect free;        // the canvas without the banner strip
    float boardCell = 0;
    float targetCell = 0;
    Engine::Rect board;                      // the board with its ring: what the frame's mask shows
    Engine::Rect target;                     // the target picture's backdrop; a tap there opens the large view
    Engine::Rect stageCounter, moveCounter;  // caption over number
    Engine::Rect pause, tutorial, sound;
    Engine::Rect undo, redo, replay, hint;

    struct Part {
        const char* name;
        Engine::Rect rect;
    };
    // The parts that must overlap neither each other nor the banner.
    std::array<Part, 11> Parts() const;
};

PlayLayout ComputePlayLayout(const PlayLayoutInput& input);

// The interiors of the two rectangles meet (touching edges do not count).
bool Overlap(const Engine::Rect& a, const Engine::Rect& b);

}  // namespace Game
