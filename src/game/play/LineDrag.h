// The drag of one line of tiles: direction decision, following the pointer, wrap-around through the
// ring, release into the slots and the glide that settles them.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "game/model/LineShift.h"
#include "game/play/Block.h"
#include "game/play/BoardView.h"
#include "game/play/MoveDir.h"
#include "platform/objects/Handle.h"
#include "platform/objects/Math.h"
#include "platform/world/World.h"

namespace Game {

// The pointer of one frame, read once by the board controller: a drag reads no input of its own.
struct PointerSample {
    Engine::Vec3 position;   // world point, clamped around the board: what the line follows
    Engine::Vec3 unclamped;  // world point: decides whether a release counts
    bool held = false;       // the button or finger is down
    bool released = false;   // it went up this frame
};

class LineDrag {
  public:
    static constexpr float kGlideSeconds = 0.2f;
    static constexpr float kCountedMoveDistance = 0.5f;  // world units from touch to release

    // What a drag frame did.
    struct Release {
        std::optional<LineShift> shift;  // none when the line ended where it began
        bool counted = false;            // the pointer travelled far enough to count as a move
    };
    struct Result {
        bool wrapped = false;             // a tile wrapped this frame
        std::optional<Release> released;  // the line was let go this frame and glides into its slots
    };

    // A touch began on `block`: the line through it waits for the pointer's first movement.
    void Begin(const BoardView& view, const Block& block, Engine::Vec3 pointer);
    // One frame with that frame's pointer. The world runs the glides.
    Result Step(Engine::World& world, BoardView& view, const PointerSample& pointer);
    // A waiting touch is dropped; a line being dragged is let go as if released.
    Result Interrupt(Engine::World& world, BoardView& view, Engine::Vec3 releasePointer);
    // Everything forgotten, glides included: the tiles are gone.
    void Reset();

    bool isWaitingMove() const { return _waiting; }
    bool isMoving() const { return _moving; }
    bool isAnimating() const { return *_gliding > 0; }
    MoveDir moveDir() const { return _direction; }
    Engine::Vec2 initBlock() const { return _initBlock; }
    // World point where the touch began (not clamped).
    Engine::Vec3 touchPoint() const { return _initMovePos; }
    // True while tiles are still gliding; for waits that may outlive this drag.
    std::shared_ptr<const int> glides() const { return _gliding; }

  private:
    bool DecideDirection(Engine::Vec3 pointer);
    void FollowPointer(Engine::Vec3 pointer);
    bool WrapLine(const BoardView& view, Engine::Vec3 pointer);
    Release LetGo(Engine::World& world, BoardView& view, Engine::Vec3 releasePointer);
    Result StepLine(Engine::World& world, BoardView& view, const PointerSample& pointer);
    void PlaceGhost(BoardView& view) const;

    bool _waiting = false;
    bool _moving = false;
    MoveDir _direction = MoveDir::H;
    std::vector<Engine::Ref<Block>> _row, _column, _line;  // the line is reordered as tiles wrap
    std::vector<Engine::Vec3> _slots;                      // where the line's tiles go back to
    Engine::Vec3 _initMovePos;
    Engine::Vec2 _initBlock;
    int _wraps = 0;  // tiles wrapped from the line's start to its end, minus the other way
    std::shared_ptr<int> _gliding = std::make_shared<int>(0);
};

}  // namespace Game
