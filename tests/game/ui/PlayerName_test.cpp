// [PlayerName] What a typed name may be, and the readable names made at first start.
#include "game/ui/PlayerName.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

using Game::PlayerName;

// Checks both sources of a player's name: Clean turns typed text into the name to keep or into
// nothing, and Generate makes a ready one. The two are tied together, for what Generate makes has
// to pass Clean as well.
TEST(PlayerName, ATypedNameIsTrimmedAndKeptOnlyWithinTheRules) {
    struct Case {
        const char* typed;
        std::optional<std::string> kept;
    } const cases[] = {
        {"  Ada  ", "Ada"},
        {"Kühner Fuchs 12", "Kühner Fuchs 12"},
        {"abcdefghijklmnopqrstuvwx", "abcdefghijklmnopqrstuvwx"},  // 24 characters
        {"ääääääääääääääääääääääää", "ääääääääääääääääääääääää"},  // 24 characters, 48 bytes
        {"abcdefghijklmnopqrstuvwxy", std::nullopt},               // 25
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"Ada\tX", std::nullopt},
        {"Ada\nX", std::nullopt},
        {"<b>Ada</b>", std::nullopt},
        {"Tom & Jerry", std::nullopt},
        {"\"Ada\"", std::nullopt},
        {"Ada\xC2\x85", std::nullopt},  // a C1 control character
        {"Ada\xFF", std::nullopt},      // not UTF-8
        {"Ad\xC3", std::nullopt},       // cut in a character
    };
    // The optionals are compared whole, so a line of blanks must give no value at all, not a kept
    // empty name.
    for (const Case& c : cases) EXPECT_EQ(PlayerName::Clean(c.typed), c.kept) << c.typed;
}

TEST(PlayerName, AGeneratedNameIsAnAdjectiveAnAnimalAndANumber) {
    // regex_match needs the whole name to fit, and the number runs from 10 to 99.
    const std::regex form("[A-Z][a-z]+ [A-Z][a-z]+ [1-9][0-9]");
    bool differ = false;
    const std::string first = PlayerName::Generate();
    for (int i = 0; i < 20; ++i) {
        const std::string name = PlayerName::Generate();
        EXPECT_TRUE(std::regex_match(name, form)) << name;
        EXPECT_TRUE(PlayerName::Clean(name)) << name;
        // Repeats are allowed; only twenty draws that all equal the first one fail.
        differ = differ || name != first;
    }
    EXPECT_TRUE(differ) << "twenty names alike: " << first;
}

}  // namespace
