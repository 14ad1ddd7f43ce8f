// Recorded touches for demos and end-to-end runs: a small text format, fed to the input frame by frame.
//
// Format, one event per line:
//   <frame> down|move|up <x> <y>
//   <frame> key [shift+]<key>      key: escape, back, left, right, up, down, u, r, h, enter, space,
//                                  d, e, m, backspace, 0 .. 9
//   <frame> keydown shift          Shift is held from here: keys count as pressed with it, and
//   <frame> keyup shift            Shift+arrows on one line are one move until it is released
// <frame> is the 0-based frame number before whose update the event reaches the input; frames never
// go backwards from one line to the next. <x> <y> are pixels of the 1080x1920 canvas, origin
// bottom-left, y up, in any window (Feed scales them to the window's logical pixels). Blank lines are skipped and
// everything after '#' is a comment. Example, a drag to the right on frame 10..12:
//   10 down 300 900
//   11 move 420 900
//   12 up   420 900
//   20 key  shift+right            # shifts the cursor's row one cell to the right: one move
//   30 keydown shift
//   31 key  left
//   32 key  left                   # ... two cells to the left: one move, when Shift is released
//   33 keyup shift
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Input.h"
#include "platform/objects/Math.h"

namespace App {

enum class ScriptAction { Down, Move, Up, Key, ShiftDown, ShiftUp };

struct ScriptEvent {
    int frame = 0;
    ScriptAction action = ScriptAction::Down;
    Engine::Vec2 position;
    Engine::KeyPress key;  // Key events only
    constexpr bool operator==(const ScriptEvent&) const = default;
};

class InputScript {
  public:
    // A script, or an error such as "line 3: unknown action 'press'" naming the first bad line.
    struct ParseOutcome;
    // Quoted script text in an error is escaped and cut short, so it is safe to print.
    static ParseOutcome Parse(std::string_view text);
    // Refuses a file larger than kMaxBytes without reading past the bound.
    static ParseOutcome Load(const std::string& path);
    static constexpr std::size_t kMaxBytes = 16u << 20;  // some 800,000 events

    InputScript() = default;
    explicit InputScript(std::vector<ScriptEvent> events) : _events(std::move(events)) {}

    // Queues every event of `frame` (and any earlier one not yet fed) into the input. The events' canvas
    // points reach it as points of a screen of `screen` logical pixels, scaled as the game's canvases are
    // (1080x1920 reference, width and height matched half and half), so a script means the same place in
    // a 540x960 window as headless.
    void Feed(int frame, Engine::Input& input, Engine::Vec2 screen = kReferenceCanvas);
    static constexpr Engine::Vec2 kReferenceCanvas{1080, 1920};
    static Engine::Vec2 CanvasToScreen(Engine::Vec2 point, Engine::Vec2 screen);
    bool finished() const { return _next == _events.size(); }
    int lastFrame() const { return _events.empty() ? -1 : _events.back().frame; }
    const std::vector<ScriptEvent>& events() const { return _events; }

  private:
    std::vector<ScriptEvent> _events;  // frames non-decreasing
    std::size_t _next = 0;
};

struct InputScript::ParseOutcome {
    InputScript script;
    std::string error;  // empty when the text was good
    explicit operator bool() const { return error.empty(); }
};

}  // namespace App
