// The keys the game reads, as drivers and input scripts name them.
#pragma once

#include <optional>
#include <string_view>

namespace Engine {

// Back is the phone's back button (SDLK_AC_BACK); Escape stands for it on desktops.
// Enter and Space press the button the keyboard focus is on; D, E, M, the digits and Backspace serve
// the menu's daily and endless entries (a typed seed).
enum class Key {
    Escape,
    Back,
    Left,
    Right,
    Up,
    Down,
    U,
    R,
    H,
    Enter,
    Space,
    D,
    E,
    M,
    Backspace,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Y  // redo
};

// 0..9 for a digit key, nullopt for any other.
std::optional<int> DigitOf(Key key);

struct KeyPress {
    Key key = Key::Escape;
    bool shift = false;  // a Shift key was held
    constexpr bool operator==(const KeyPress&) const = default;
};

// "escape", "back", "left", "right", "up", "down", "u", "r", "h", "enter", "space", "d", "e", "m",
// "backspace", "0" .. "9", "y".
std::optional<Key> KeyByName(std::string_view name);
std::string_view KeyName(Key key);

}  // namespace Engine
