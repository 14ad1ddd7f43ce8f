// Key names.
#include "platform/input/Key.h"

#include <array>

namespace Engine {
namespace {

constexpr std::array<std::string_view, 11> kNames = {"escape", "back", "left", "right", "up",   "down",
                                                     "u",      "r",    "h",    "enter", "space"};

}  // namespace

std::optional<Key> KeyByName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Key>(i);
    return std::nullopt;
}

std::string_view KeyName(Key key) { return kNames[static_cast<std::size_t>(key)]; }

}  // namespace Engine
