// The name the leaderboards show for this player: generated at first start from the loaded language's
// word lists ("Brave Otter 42"), changeable where a keyboard exists. Kept in the engine preference store
// (PlayerNameMessages.h); a change is posted for the back-end client, which sends it with add_player.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Game {

class PlayerName {
  public:
    static constexpr std::size_t kMaxCharacters = 24;

    // The stored name; at first start (none stored, or a stored one that is no longer acceptable) a
    // generated one, stored and announced.
    static std::string Current();
    // Takes `typed` as the new name when Clean accepts it: stored and announced. False otherwise.
    static bool Change(std::string_view typed);
    // `typed` without surrounding spaces, when it is 1..kMaxCharacters characters of UTF-8 without
    // control characters or markup (< > & " '); nullopt otherwise.
    static std::optional<std::string> Clean(std::string_view typed);
    // A new readable name in the loaded language: an adjective, an animal and a number 10..99.
    static std::string Generate();
};

}  // namespace Game
