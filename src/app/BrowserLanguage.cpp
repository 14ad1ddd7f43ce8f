// Language tags split on "-" and "_" into their subtags.
#include "app/BrowserLanguage.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace App {
namespace {

// Cuts a language tag into its non-empty subtags and picks the language and region from them. Both
// public functions split the tag anew and share no state; case is changed only on the part they
// return.
std::vector<std::string> Subtags(const std::string& tag) {
    std::vector<std::string> parts;
    std::string part;
    // The added "-" closes the last subtag, so no extra push is needed after the loop. "de--DE"
    // gives "de" and "DE".
    for (char c : tag + "-") {
        if (c == '-' || c == '_') {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    return parts;
}

std::string Cased(std::string text, int (*change)(int)) {
    // The character goes through unsigned char because tolower and toupper are undefined for
    // negative values.
    std::transform(text.begin(), text.end(), text.begin(),
                   [change](unsigned char c) { return static_cast<char>(change(c)); });
    return text;
}

}  // namespace

std::string TextLanguageOf(const std::string& browserLanguage) {
    const std::vector<std::string> parts = Subtags(browserLanguage);
    return parts.empty() ? "base" : Cased(parts.front(), &::tolower);
}

std::string RegionOf(const std::string& browserLanguage) {
    const std::vector<std::string> parts = Subtags(browserLanguage);
    // Starts after the language, which often has two letters itself: "en" must not give the region
    // "EN".
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        if (part.size() == 2 && std::all_of(part.begin(), part.end(), [](unsigned char c) { return std::isalpha(c); }))
            return Cased(part, &::toupper);
    }
    return {};
}

}  // namespace App
