// Parses and feeds recorded touch scripts.
#include "app/InputScript.h"

#include <charconv>
#include <cmath>
#include <fstream>

#include "platform/log/Log.h"

namespace App {
namespace {

constexpr std::size_t kMaxQuotedBytes = 80;

// Carriage returns count as blanks, so files with Windows line ends parse too. The result is a
// view into the same text, and empty if there is nothing but blanks.
std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// Splits on spaces and tabs; empty fields are skipped.
std::vector<std::string_view> Fields(std::string_view s) {
    // The fields are views into the given text and live no longer than it does. Blanks at the end
    // leave start equal to i, so they add no field.
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
        if (i > start) fields.push_back(s.substr(start, i - start));
    }
    return fields;
}

// The whole field has to be a number: "12px" stops at the p and fails, as do a leading '+' and a
// value too large for the type.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Script text quoted back in an error: one short line, whatever the file holds.
std::string Quoted(std::string_view text) { return "'" + Engine::Log::Escape(text, kMaxQuotedBytes) + "'"; }

bool ParseAction(std::string_view word, ScriptAction& out) {
    if (word == "down")
        out = ScriptAction::Down;
    else if (word == "move")
        out = ScriptAction::Move;
    else if (word == "up")
        out = ScriptAction::Up;
    else
        return false;
    return true;
}

}  // namespace

InputScript::ParseOutcome InputScript::Parse(std::string_view text) {
    std::vector<ScriptEvent> events;
    int lineNumber = 0;
    // Reads lineNumber by reference, so the message names the line being parsed. The script
    // returned with it is empty: events from earlier good lines are dropped.
    auto fail = [&](const std::string& why) {
        return ParseOutcome{InputScript{}, "line " + std::to_string(lineNumber) + ": " + why};
    };
    std::size_t pos = 0;
    // The bound is inclusive, as pos may equal the size after a final newline; that last pass sees
    // an empty line and skips it. Without a newline pos becomes size + 1, which ends the loop.
    while (pos <= text.size()) {
        const std::size_t newline = text.find('\n', pos);
        std::string_view line = text.substr(pos, newline == std::string_view::npos ? text.npos : newline - pos);
        pos = newline == std::string_view::npos ? text.size() + 1 : newline + 1;
        ++lineNumber;
        if (const auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        line = Trim(line);
        if (line.empty()) continue;

        const auto fields = Fields(line);
        // Key lines have three fields and touches four. A line such as "5 key a b" thus counts as
        // a touch and fails below as an unknown action.
        const bool isKey = fields.size() == 3 && fields[1] == "key";
        const bool isShift = fields.size() == 3 && (fields[1] == "keydown" || fields[1] == "keyup");
        if (fields.size() != 4 && !isKey && !isShift)
            return fail("expected '<frame> down|move|up <x> <y>', got " + Quoted(line));
        ScriptEvent event;
        if (!ParseNumber(fields[0], event.frame) || event.frame < 0)
            return fail("bad frame number " + Quoted(fields[0]));
        if (isShift) {
            if (fields[2] != "shift") return fail("only shift is held: got " + Quoted(fields[2]));
            event.action = fields[1] == "keydown" ? ScriptAction::ShiftDown : ScriptAction::ShiftUp;
        } else if (isKey) {
            event.action = ScriptAction::Key;
            std::string_view name = fields[2];
            // For "shift+right" this sets shift and looks up "right"; the error still quotes the
            // field as written.
            event.key.shift = name.starts_with("shift+");
            if (event.key.shift) name.remove_prefix(std::string_view("shift+").size());
            const std::optional<Engine::Key> key = Engine::KeyByName(name);
            if (!key) return fail("unknown key " + Quoted(fields[2]));
            event.key.key = *key;
        } else {
            if (!ParseAction(fields[1], event.action))
                return fail("unknown action " + Quoted(fields[1]) + " (use down, move or up)");
            float x = 0, y = 0;
            // The number parser accepts "inf" and "nan", so they are refused here. Points outside
            // the canvas are let through.
            if (!ParseNumber(fields[2], x) || !ParseNumber(fields[3], y) || !std::isfinite(x) || !std::isfinite(y))
                return fail("bad coordinates " + Quoted(std::string(fields[2]) + " " + std::string(fields[3])));
            event.position = {x, y};
        }
        // Equal frames are fine and keep their order in the file. Feed relies on this order, since
        // it stops at the first event that is still ahead.
        if (!events.empty() && event.frame < events.back().frame)
            return fail("frame " + std::to_string(event.frame) + " comes after frame " +
                        std::to_string(events.back().frame));
        events.push_back(event);
    }
    return ParseOutcome{InputScript(std::move(events)), {}};
}

InputScript::ParseOutcome InputScript::Load(const std::string& path) {
    const std::string shownPath = Engine::Log::Escape(path);
    // A stream rather than a file check, so a pipe (--script <(generator)) works too; read only up to the bound.
    std::ifstream in(path, std::ios::binary);
    if (!in) return ParseOutcome{InputScript{}, "cannot read input script '" + shownPath + "'"};
    std::string text;
    char buffer[65536];
    // The last, partly filled read reports failure, so gcount decides whether bytes came. A file
    // of 100,000 bytes arrives as 65,536 and then 34,464.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (text.size() > kMaxBytes)
            return ParseOutcome{InputScript{}, shownPath + ": larger than " + std::to_string(kMaxBytes) + " bytes"};
    }
    // The loop ends alike at the end of the file and on a read error; only bad() tells them apart.
    if (in.bad()) return ParseOutcome{InputScript{}, "cannot read input script '" + shownPath + "'"};
    ParseOutcome outcome = Parse(text);
    if (!outcome) outcome.error = shownPath + ": " + outcome.error;
    return outcome;
}

Engine::Vec2 InputScript::CanvasToScreen(Engine::Vec2 point, Engine::Vec2 screen) {
    // Without a real size there is no ratio to take, so the point stays in canvas pixels.
    if (screen.x <= 0 || screen.y <= 0) return point;
    // The canvases' scale factor: 2 ^ (half of log2 of the width ratio plus half of the height ratio's).
    const float scale = std::sqrt((screen.x / kReferenceCanvas.x) * (screen.y / kReferenceCanvas.y));
    // One factor serves both axes. A 540x960 window gives sqrt(0.5 * 0.5) = 0.5, so (300, 900)
    // becomes (150, 450).
    return point * scale;
}

void InputScript::Feed(int frame, Engine::Input& input, Engine::Vec2 screen) {
    // _next is kept between calls, so each event is fed once, and a skipped frame's events arrive
    // with the next call. Going back to a lower frame number replays nothing.
    for (; _next < _events.size() && _events[_next].frame <= frame; ++_next) {
        const ScriptEvent& event = _events[_next];
        switch (event.action) {
            case ScriptAction::Down:
                input.PointerDown(CanvasToScreen(event.position, screen));
                break;
            case ScriptAction::Move:
                input.PointerMove(CanvasToScreen(event.position, screen));
                break;
            case ScriptAction::Up:
                input.PointerUp(CanvasToScreen(event.position, screen));
                break;
            case ScriptAction::Key:
                // The shift of a "shift+" key belongs to this press alone; a held Shift goes
                // through the two cases below.
                input.KeyDown(event.key.key, event.key.shift);
                break;
            case ScriptAction::ShiftDown:
                input.ShiftDown();
                break;
            case ScriptAction::ShiftUp:
                input.ShiftUp();
                break;
        }
    }
}

}  // namespace App
