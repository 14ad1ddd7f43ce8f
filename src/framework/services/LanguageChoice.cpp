// Language choice from the kept preference, the settings and the locale variables.
#include "framework/services/LanguageChoice.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace Korvo {
namespace {

// "de_DE.UTF-8@euro" -> "de"; "C", "POSIX" and empty -> "".
std::string LanguageOf(std::string_view locale) {
    // Without a separator the result is npos and substr keeps the whole text. A hyphen is not a
    // separator, so "pt-BR" becomes "pt-br".
    const std::size_t end = locale.find_first_of("_.@");
    std::string language(locale.substr(0, end));
    std::transform(language.begin(), language.end(), language.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (language == "c" || language == "posix") return {};
    return language;
}

bool Has(const std::vector<std::string>& available, std::string_view language) {
    return std::find(available.begin(), available.end(), language) != available.end();
}

}  // namespace

std::string LanguageFromLocale(const EnvironmentLookup& environment, const std::vector<std::string>& available) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::optional<std::string> value = environment(name);
        // A variable that is set but empty counts as unset, and the next one decides.
        if (!value || value->empty()) continue;
        std::string language = LanguageOf(*value);
        if (Has(available, language)) return language;
        break;  // the first set one is the locale
    }
    // With LANG=fr_FR.UTF-8, LANGUAGE=de:es and only "es" available, "fr" ends the loop above,
    // "de" is passed over and "es" is returned.
    if (const std::optional<std::string> list = environment("LANGUAGE")) {
        std::string_view rest = *list;
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            std::string language = LanguageOf(rest.substr(0, colon));
            if (Has(available, language)) return language;
            // Removes the entry with its colon, or everything after the last entry, which ends the
            // loop.
            rest.remove_prefix(colon == std::string_view::npos ? rest.size() : colon + 1);
        }
    }
    return std::string(kBaseLanguage);
}

std::string ChooseLanguage(const std::optional<std::string>& kept, std::string_view configured,
                           const EnvironmentLookup& environment, const std::vector<std::string>& available) {
    // A kept language that the file no longer offers falls through to the next source, while a
    // kept base always stands.
    if (kept && (*kept == kBaseLanguage || Has(available, *kept))) return *kept;
    // A configured base counts as no preference, so the system's locale is still asked.
    if (configured != kBaseLanguage && Has(available, configured)) return std::string(configured);
    return LanguageFromLocale(environment, available);
}

std::optional<std::string> ProcessEnvironment(const char* name) {
    const char* value = std::getenv(name);  // read on the main thread at start and on a language change
    // A null pointer must not reach the string constructor. The copy also keeps the value valid if
    // the environment changes later.
    return value ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace Korvo
