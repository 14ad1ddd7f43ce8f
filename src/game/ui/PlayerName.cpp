// Generating, checking, storing and announcing the player's name.
#include "game/ui/PlayerName.h"

#include <cstdint>
#include <vector>

#include "framework/core/MessageManager.h"
#include "framework/core/PlayerNameMessages.h"
#include "game/uikit/LocalizedTexts.h"
#include "platform/storage/Crypto.h"
#include "platform/storage/PlayerPrefs.h"

namespace Game {
namespace {

namespace Names = Korvo::PlayerNameMessages;

// English lists, as the localization file's base texts; each language has its own (and its own order
// of the words: "{1} {0} {2}" in Spanish).
constexpr std::string_view kAdjectives = "Brave,Swift,Clever,Calm,Bold,Happy,Lucky,Quiet,Bright,Wild,Jolly,Nimble";
constexpr std::string_view kAnimals = "Otter,Fox,Owl,Lynx,Badger,Beaver,Falcon,Panda,Heron,Koala,Tiger,Whale";
constexpr std::string_view kPattern = "{0} {1} {2}";

// Splits the list at its commas and passes each word through Clean, which trims the spaces around
// it and drops empty or unacceptable words. The result can therefore be empty, and Generate has to
// handle that.
std::vector<std::string> Words(std::string_view key, std::string_view authored) {
    const std::string list = Ui::TextOf(key, authored);
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t comma = list.find(',', start);
        const std::string word = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (const std::optional<std::string> clean = PlayerName::Clean(word)) words.push_back(*clean);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return words;
}

// Packs four random bytes into one number, first byte highest. If no random bytes can be had the
// value is 0, and Generate then takes the first word of each list and the number 10.
std::uint32_t RandomNumber() {
    const std::string bytes = Engine::RandomBytes(4).value_or(std::string(4, '\0'));
    std::uint32_t value = 0;
    // Without the cast, a byte of 0x80 or more could be sign-extended where char is signed, and
    // would overwrite the higher bits.
    for (const char byte : bytes) value = (value << 8) | static_cast<unsigned char>(byte);
    return value;
}

// The notification goes out after the save and also when there is no preference store, so
// listeners learn the new name either way.
void Store(const std::string& name) {
    if (Engine::PlayerPrefs* prefs = Engine::PlayerPrefs::Current()) {
        prefs->SetString(Names::kNamePref, name);
        prefs->Save();
    }
    Korvo::MessageManager::main().PostNotification(Names::kNameChanged, nullptr,
                                                   Korvo::ParamMap{{std::string(Names::kNameKey), name}});
}

}  // namespace

std::string PlayerName::Current() {
    const Engine::PlayerPrefs* prefs = Engine::PlayerPrefs::Current();
    if (prefs && prefs->HasKey(Names::kNamePref)) {
        if (std::optional<std::string> stored = Clean(prefs->GetString(Names::kNamePref))) return *stored;
    }
    const std::string name = Generate();
    Store(name);
    return name;
}

bool PlayerName::Change(std::string_view typed) {
    const std::optional<std::string> name = Clean(typed);
    if (!name) return false;
    Store(*name);
    return true;
}

// Checks the trimmed text one character at a time: the lead byte gives the length, and the bytes
// after it must be continuation bytes.
std::optional<std::string> PlayerName::Clean(std::string_view typed) {
    const std::size_t first = typed.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::nullopt;
    const std::string_view trimmed = typed.substr(first, typed.find_last_not_of(' ') - first + 1);
    std::size_t characters = 0;
    for (std::size_t i = 0; i < trimmed.size();) {
        const auto byte = static_cast<unsigned char>(trimmed[i]);
        // The lead byte's top bits give the length: 0xC3 shifted right by 5 is 6, so two bytes. A
        // stray continuation byte matches no case and gives 0.
        const std::size_t length = byte < 0x80 ? 1 : byte >> 5 == 0x6 ? 2 : byte >> 4 == 0xE ? 3 : byte >> 3 == 0x1E ? 4 : 0;
        if (length == 0 || i + length > trimmed.size()) return std::nullopt;  // not UTF-8
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(trimmed[i + k]) & 0xC0) != 0x80) return std::nullopt;
        if (length == 1 && (byte < 0x20 || byte == 0x7F || std::string_view("<>&\"'").find(trimmed[i]) != std::string_view::npos))
            return std::nullopt;
        if (length == 2 && byte == 0xC2 && static_cast<unsigned char>(trimmed[i + 1]) < 0xA0)
            return std::nullopt;  // C1 control characters
        i += length;
        // Counts characters, not bytes, so 24 characters of four bytes each (96 bytes) still pass.
        if (++characters > kMaxCharacters) return std::nullopt;
    }
    return std::string(trimmed);
}

std::string PlayerName::Generate() {
    std::vector<std::string> adjectives = Words("name.adjectives", kAdjectives);
    std::vector<std::string> animals = Words("name.animals", kAnimals);
    // A translated list may hold no usable word. The fallback keeps the list non-empty, as the
    // remainder below would otherwise divide by zero.
    if (adjectives.empty()) adjectives = {"Brave"};
    if (animals.empty()) animals = {"Otter"};
    // One random number serves all three picks, and the divisors keep them from moving in step.
    // With the English lists 1000000 gives index 4 (Bold), 10309 % 12 = 1 (Fox) and 10 + 100 % 90
    // = 20: "Bold Fox 20".
    const std::uint32_t random = RandomNumber();
    const std::string& adjective = adjectives[random % adjectives.size()];
    const std::string& animal = animals[(random / 97) % animals.size()];
    const std::string number = std::to_string(10 + (random / 9973) % 90);
    // The placeholders are filled by number, so a language's pattern can put the words in any
    // order.
    std::string name = Ui::WithValue(
        Ui::WithValue(Ui::WithValue(Ui::TextOf("name.pattern", kPattern), adjective), animal, "{1}"), number, "{2}");
    if (const std::optional<std::string> clean = Clean(name)) return *clean;
    return animal + " " + number;  // a pattern or words that make too long a name
}

}  // namespace Game
