// The localization file: its structure, its reader and the texts of one language.
//
// {"base_language": "en",
//  "plural_rules": {"en": [1], "es": [1], "fr": [0, 1], "ja": []},
//  "items": [{"key": "play", "base_value": "PLAY",
//             "localized_values": [{"language": "es", "value": "JUGAR"}]}]}
//
// Plurals: a text that counts something has its "other" form under its key and its "one" form under the
// key with ".one" added ("daily.streak", "daily.streak.one"). "plural_rules" lists, per language, the
// whole numbers that take the "one" form (CLDR's "one" category for integers); a language it leaves out
// takes the base language's rule, and without either the "one" form is for 1 alone.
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
    std::string base_language;  // names the base texts' language (its plural rule)
    std::map<std::string, std::vector<long long>, std::less<>> plural_rules;  // language -> numbers taking "one"
    std::vector<LocalizationItem> items;
};

// The numbers that take the "one" form in `language` ("base": the base language).
std::vector<long long> PluralOnesFor(const LocalizationData& data, std::string_view language);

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
