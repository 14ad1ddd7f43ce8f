// Turns queued pointer events into per-frame touch phases.
#include "platform/input/Input.h"

namespace Engine {

void Input::BeginFrame() {
    _keys.swap(_pendingKeys);
    _pendingKeys.clear();
    _shiftHeld = _shiftHeldNext;
    _text.swap(_pendingText);
    _pendingText.clear();
    _pressedThisFrame = false;
    _releasedThisFrame = false;
    const Vec2 before = _pointer;
    if (_touchActive && (_touch.phase == TouchPhase::Ended || _touch.phase == TouchPhase::Canceled))
        _touchActive = false;
    bool moved = false;
    while (_eventHead < _events.size()) {
        const Event e = _events[_eventHead];
        if (e.kind == EventKind::Down) {
            if (_pressedThisFrame) break;  // next frame
            if (_down) {  // a second press without a release; one pointer is tracked, so it only moves it
                ++_eventHead;
                _pointer = e.position;
                moved = true;
                continue;
            }
            if (_touchActive) break;  // the ended touch is seen for one frame first
            ++_eventHead;
            _pointer = e.position;
            _down = true;
            _pressedThisFrame = true;
            _touchActive = true;
            _touch.phase = TouchPhase::Began;
            _touch.position = e.position;
            _touch.deltaPosition = {};
            break;  // moves after the press belong to the next frame
        }
        if (e.kind == EventKind::Up || e.kind == EventKind::Cancel) {
            if (_pressedThisFrame) break;  // let Began be seen for one frame first
            ++_eventHead;
            _pointer = e.position;
            if (_down) {
                _down = false;
                _releasedThisFrame = true;
                _touch.phase = e.kind == EventKind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
                _touch.deltaPosition = e.position - _touch.position;
                _touch.position = e.position;
            }
            break;
        }
        ++_eventHead;
        _pointer = e.position;
        moved = true;
    }
    if (_eventHead == _events.size()) {
        _events.clear();
        _eventHead = 0;
    }
    if (_touchActive && !_pressedThisFrame && !_releasedThisFrame) {
        _touch.deltaPosition = _pointer - before;
        _touch.position = _pointer;
        _touch.phase = moved && !(_touch.deltaPosition == Vec2{}) ? TouchPhase::Moved : TouchPhase::Stationary;
    }
}

void Input::Reset() { *this = Input(); }

}  // namespace Engine
