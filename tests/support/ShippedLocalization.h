// The shipped localization file as tests read it: its languages and texts come from the file alone,
// through the same readers the game uses, so a new language needs no test edit.
#pragma once

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/services/LocalizationData.h"

namespace Testing {

inline const Korvo::LocalizationData& ShippedLocalization() {
    static const Korvo::LocalizationData data = [] {
        std::ifstream file(std::string(TILELOOP_SOURCE_ASSETS) + "/Localization.json");
        std::stringstream text;
        text << file.rdbuf();
        std::string error;
        std::optional<Korvo::LocalizationData> parsed = Korvo::ParseLocalizationData(text.str(), &error);
        if (!parsed) throw std::runtime_error("the shipped Localization.json: " + error);
        return *parsed;
    }();
    return data;
}

// "base" first, then the file's languages in file order.
inline std::vector<std::string> ShippedLanguages() { return Korvo::LanguagesOf(ShippedLocalization()); }

// The text of `key` in `language`, as the screens show it.
inline std::string ShippedText(const std::string& language, const std::string& key) {
    std::string error;
    const auto texts = Korvo::TextsFor(ShippedLocalization(), language, &error);
    if (!texts) throw std::runtime_error("the shipped Localization.json: " + error);
    const auto it = texts->find(key);
    return it == texts->end() ? "<no key " + key + ">" : it->second;
}

}  // namespace Testing
