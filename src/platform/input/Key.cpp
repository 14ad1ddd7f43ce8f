// Key names.
#include "platform/input/Key.h"

#include <array>

namespace Engine {
namespace {

// Translates between keys and their names by position: entry i names the Key whose value is i, so
// the table and the enum must keep the same order and length.
constexpr std::array<std::string_view, 26> kNames = {
    "escape", "back",      "left", "right", "up", "down", "u", "r", "h", "enter", "space", "d", "e",
    "m",      "backspace", "0",    "1",     "2",  "3",    "4", "5", "6", "7",     "8",     "9", "y"};

}  // namespace

std::optional<Key> KeyByName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Key>(i);
    return std::nullopt;
}

std::optional<int> DigitOf(Key key) {
    // Relies on Digit0 to Digit9 being consecutive: Y is 25 and Digit0 is 15, so Y gives 10 and is
    // refused.
    const int offset = static_cast<int>(key) - static_cast<int>(Key::Digit0);
    if (offset < 0 || offset > 9) return std::nullopt;
    return offset;
}

std::string_view KeyName(Key key) { return kNames[static_cast<std::size_t>(key)]; }

}  // namespace Engine
