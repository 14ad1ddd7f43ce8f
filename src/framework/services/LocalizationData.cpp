// Reading the localization file with a check of every member's type.
#include "framework/services/LocalizationData.h"

#include <algorithm>

#include "framework/services/LanguageChoice.h"
#include "platform/json/Json.h"

namespace Korvo {
namespace {

using Engine::Json;

// Reads one text member; false with *error set when it is absent or not a string.
bool ReadText(const Json& object, std::string_view key, const std::string& where, std::string& out,
              std::string* error) {
    // An absent member and one of another type both come back as no value, so they share one
    // message. On failure `out` keeps what it had.
    std::optional<std::string> value = Engine::ReadJsonString(object, key);
    if (!value) {
        if (error) *error = where + "." + std::string(key) + " must be a string";
        return false;
    }
    out = std::move(*value);
    return true;
}

}  // namespace

std::optional<LocalizationData> ParseLocalizationData(std::string_view jsonText, std::string* error) {
    // Returns nullopt itself so that a check can report and leave in one statement; a null `error`
    // is accepted. Where ReadText fails, it has already written the message, so those paths return
    // nullopt directly.
    auto fail = [error](std::string why) -> std::optional<LocalizationData> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // Tested before parsing so an oversized text costs no parse. The limit is 4 * 1,048,576 =
    // 4,194,304 bytes, and a text of exactly that size passes.
    if (jsonText.size() > kMaxLocalizationFileBytes)
        return fail("larger than " + std::to_string(kMaxLocalizationFileBytes) + " bytes");
    std::string parseError;
    const std::optional<Json> json = Engine::ParseJson(jsonText, &parseError);
    if (!json) return fail("not valid JSON: " + parseError);
    if (!json->is_object()) return fail("must be a JSON object");

    LocalizationData data;
    // Presence is tested first because the member is optional: left out, base_language stays
    // empty, but a value that is not a string is still a fault.
    if (Engine::JsonMember(*json, "base_language") &&
        !ReadText(*json, "base_language", "document", data.base_language, error))
        return std::nullopt;
    if (const Json* rules = Engine::JsonMember(*json, "plural_rules")) {
        if (!rules->is_object()) return fail("plural_rules must be an object");
        for (const auto& [language, ones] : rules->items()) {
            // The language name comes from the file, so it is cut to 16 characters to keep the
            // message short.
            const std::string where = "plural_rules." + language.substr(0, 16);
            if (!ones.is_array()) return fail(where + " must be a list of whole numbers");
            // The entry is created even for an empty list. "ja": [] therefore means that no number
            // takes the "one" form, which differs from leaving "ja" out.
            std::vector<long long>& list = data.plural_rules[language];
            for (const Json& n : ones) {
                if (!n.is_number_integer()) return fail(where + " must be a list of whole numbers");
                list.push_back(n.get<long long>());
            }
        }
    }
    const Json* items = Engine::JsonMember(*json, "items");
    // Unlike the two members above, items is required, though an empty array is accepted and gives
    // a document without texts.
    if (!items || !items->is_array()) return fail("items must be an array");
    data.items.reserve(items->size());
    for (size_t i = 0; i < items->size(); ++i) {
        const Json& entry = (*items)[i];
        const std::string where = "items[" + std::to_string(i) + "]";
        if (!entry.is_object()) return fail(where + " must be an object");
        LocalizationItem item;
        // Both members are needed, since TextsFor falls back on the base value wherever a
        // translation is missing.
        if (!ReadText(entry, "key", where, item.key, error) ||
            !ReadText(entry, "base_value", where, item.base_value, error))
            return std::nullopt;
        if (const Json* values = Engine::JsonMember(entry, "localized_values")) {
            if (!values->is_array()) return fail(where + ".localized_values must be an array");
            for (size_t k = 0; k < values->size(); ++k) {
                const Json& language = (*values)[k];
                // The path grows with the nesting and counts from zero, as in
                // "items[2].localized_values[0].value must be a string".
                const std::string at = where + ".localized_values[" + std::to_string(k) + "]";
                if (!language.is_object()) return fail(at + " must be an object");
                LanguageItem translation;
                if (!ReadText(language, "language", at, translation.language, error) ||
                    !ReadText(language, "value", at, translation.value, error))
                    return std::nullopt;
                item.localized_values.push_back(std::move(translation));
            }
        }
        // Repeated keys are not looked for here; TextsFor finds them when it builds its map.
        data.items.push_back(std::move(item));
    }
    return data;
}

std::vector<long long> PluralOnesFor(const LocalizationData& data, std::string_view language) {
    // Tries the language, then the base language. With "en": [1] as base, "pt" without a rule gets
    // {1}, while "ja": [] is found at the first step and returns an empty list. For "base" both
    // names are the same.
    for (const std::string_view name :
         {language == "base" ? std::string_view(data.base_language) : language, std::string_view(data.base_language)})
        if (const auto it = data.plural_rules.find(name); it != data.plural_rules.end()) return it->second;
    return {1};
}

std::optional<std::map<std::string, std::string, std::less<>>> TextsFor(const LocalizationData& data,
                                                                        std::string_view language, std::string* error) {
    std::map<std::string, std::string, std::less<>> texts;
    for (const LocalizationItem& item : data.items) {
        // Starts from the base value, so "base", an unknown language or an untranslated item gives
        // the base text instead of a failure.
        const std::string* text = &item.base_value;
        for (const LanguageItem& translation : item.localized_values) {
            if (translation.language == language) {
                text = &translation.value;
                break;
            }
        }
        // emplace does not overwrite, so its false result reveals a second item with the same key.
        // The key is cut to 64 characters in the message.
        if (!texts.emplace(item.key, *text).second) {
            if (error) *error = "the key \"" + item.key.substr(0, 64) + "\" occurs twice";
            return std::nullopt;
        }
    }
    return texts;
}

std::vector<std::string> LanguagesOf(const LocalizationData& data) {
    // Base is present even when nothing is translated, so callers always get at least one
    // language. Starting with it also keeps a translation labelled "base" from being listed twice.
    std::vector<std::string> languages{std::string(kBaseLanguage)};
    for (const LocalizationItem& item : data.items)
        for (const LanguageItem& translation : item.localized_values)
            if (std::find(languages.begin(), languages.end(), translation.language) == languages.end())
                languages.push_back(translation.language);
    return languages;
}

std::map<std::string, std::string, std::less<>> LanguageNamesOf(const LocalizationData& data) {
    std::map<std::string, std::string, std::less<>> names;
    for (const LocalizationItem& item : data.items) {
        // The first item with this key decides and the loop stops there. Without such an item the
        // map is empty, and LanguageName then shows the language code.
        if (item.key != kLanguageNameKey) continue;
        names.emplace(kBaseLanguage, item.base_value);
        for (const LanguageItem& translation : item.localized_values)
            names.emplace(translation.language, translation.value);  // the first one, as TextsFor reads
        break;
    }
    return names;
}

}  // namespace Korvo
