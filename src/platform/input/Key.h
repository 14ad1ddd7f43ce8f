// The keys the game reads, as drivers and input scripts name them.
#pragma once

#include <optional>
#include <string_view>

namespace Engine {

// Back is the phone's back button (SDLK_AC_BACK); Escape stands for it on desktops.
// Enter and Space press the button the keyboard focus is on.
enum class Key { Escape, Back, Left, Right, Up, Down, U, R, H, Enter, Space };

struct KeyPress {
    Key key = Key::Escape;
    bool shift = false;  // a Shift key was held
    constexpr bool operator==(const KeyPress&) const = default;
};

// "escape", "back", "left", "right", "up", "down", "u", "r", "h", "enter", "space".
std::optional<Key> KeyByName(std::string_view name);
std::string_view KeyName(Key key);

}  // namespace Engine
