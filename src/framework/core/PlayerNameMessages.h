// The player's shown name: where it is stored and the bus message that announces a new one. The game
// chooses the name (a generated one at first start, or the player's own); the back-end client sends it
// with add_player. Both spell the key and the message from here, beside the bus.
#pragma once

#include <string_view>

namespace Korvo::PlayerNameMessages {

// Engine preference store key of the name, as UTF-8 text; stored on players' devices, never reworded.
inline constexpr std::string_view kNamePref = "Tileloop.playerName";
// Posted with text data kNameKey when the name has changed (and at first start, once generated).
inline constexpr std::string_view kNameChanged = "PlayerName.Changed";
inline constexpr std::string_view kNameKey = "name";

}  // namespace Korvo::PlayerNameMessages
