// Input model: the first touch and the pointer, fed once a frame by a driver or a test script.
// Screen points are pixels of the logical screen (World::screenSize), origin bottom-left, y up.
// The mouse acts as the first touch, so one pointer stream feeds both views.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Key.h"
#include "platform/objects/Math.h"

namespace Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

class Input {
  public:
    // Reading (game code)
    int touchCount() const { return _touchActive ? 1 : 0; }
    const Touch& GetTouch(int /*index*/) const { return _touch; }
    Vec2 mousePosition() const { return _pointer; }
    bool GetMouseButton(int button) const { return button == 0 && _down; }
    bool GetMouseButtonDown(int button) const { return button == 0 && _pressedThisFrame; }
    bool GetMouseButtonUp(int button) const { return button == 0 && _releasedThisFrame; }

    // Feeding (drivers, tests): events queue up between frames.
    void PointerDown(Vec2 screen) { _events.push_back({EventKind::Down, screen}); }
    void PointerMove(Vec2 screen) { _events.push_back({EventKind::Move, screen}); }
    void PointerUp(Vec2 screen) { _events.push_back({EventKind::Up, screen}); }
    void Cancel() { _events.push_back({EventKind::Cancel, _pointer}); }
    // A key pressed while a Shift key is held (ShiftDown) counts as pressed with Shift.
    void KeyDown(Key key, bool shift = false) { _pendingKeys.push_back({key, shift || _shiftHeldNext}); }
    // Text the keyboard typed (UTF-8), as the driver's text events give it.
    void TextTyped(std::string_view utf8) { _pendingText.append(utf8); }
    // A Shift key went down or up.
    void ShiftDown() { _shiftHeldNext = true; }
    void ShiftUp() { _shiftHeldNext = false; }

    // Keys pressed since the frame before, in order; each is seen in exactly one frame.
    const std::vector<KeyPress>& keysDown() const { return _keys; }
    // Text typed since the frame before (UTF-8); empty on most frames.
    const std::string& typedText() const { return _text; }
    // A text field takes the typed text: Space types a space there, it presses no focused button.
    void SetTyping(bool typing) { _typing = typing; }
    bool typing() const { return _typing; }
    // A Shift key is held at this frame (as it stood when the frame began).
    bool shiftHeld() const { return _shiftHeld; }
    // Called by the World at the start of each frame. At most one press or release takes effect
    // per frame, so a press and release between two frames still shows Began, then Ended.
    void BeginFrame();
    void Reset();

  private:
    enum class EventKind { Down, Move, Up, Cancel };
    struct Event {
        EventKind kind;
        Vec2 position;
    };

    // Pending events from _eventHead on; the buffer keeps its capacity, so steady frames do not allocate.
    std::vector<Event> _events;
    std::size_t _eventHead = 0;
    std::vector<KeyPress> _pendingKeys;
    std::vector<KeyPress> _keys;
    Touch _touch;
    Vec2 _pointer;
    std::string _pendingText;
    std::string _text;
    bool _typing = false;
    bool _shiftHeld = false;
    bool _shiftHeldNext = false;  // as the events fed since the frame began leave it
    bool _touchActive = false;
    bool _down = false;
    bool _pressedThisFrame = false;
    bool _releasedThisFrame = false;
};

}  // namespace Engine
