// The localization file: its structure, its reader and the texts of one language.
//
// {"base_language": "en",
//  "items": [{"key": "play", "base_value": "PLAY",
//             "localized_values": [{"language": "es", "value": "JUGAR"}]}]}
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Korvo {

struct LanguageItem {
    std::string language;  // compared exactly, case-sensitive
    std::string value;
};

struct LocalizationItem {
    std::string key;
    std::string base_value;
    std::vector<LanguageItem> localized_values;
};

struct LocalizationData {
    std::string base_language;  // informative only
    std::vector<LocalizationItem> items;
};

// Files larger than this are refused before parsing.
inline constexpr std::size_t kMaxLocalizationFileBytes = 4u << 20;

// nullopt with *error naming the fault ("items[3].key must be a string") for text that is not such a
// document. "localized_values" may be left out (no translations); "base_language" may be left out.
std::optional<LocalizationData> ParseLocalizationData(std::string_view jsonText, std::string* error);

// key -> the value of the first translation into `language`, else the base value, in file order.
// A key that occurs twice is a file error: nullopt with *error naming the key.
std::optional<std::map<std::string, std::string, std::less<>>> TextsFor(const LocalizationData& data,
                                                                        std::string_view language, std::string* error);

// The file is the one list of languages: each one a translation names, and its own name under this
// key ("Deutsch" in German; the base value names the base language).
inline constexpr std::string_view kLanguageNameKey = "language.name";

// "base" first, then every language a translation names, in file order.
std::vector<std::string> LanguagesOf(const LocalizationData& data);

// Each language's own name, from the kLanguageNameKey item; a language the item leaves out is absent.
std::map<std::string, std::string, std::less<>> LanguageNamesOf(const LocalizationData& data);

}  // namespace Korvo
