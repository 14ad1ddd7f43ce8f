// What the web build reads from the browser's language tag (navigator.language): the texts' language and
// the region. Pure, so the desktop's tests check it; the browser's set-up (BrowserSetup.web.cpp) uses it.
#pragma once

#include <string>

namespace App {

// The primary subtag in lower case: "de-DE" -> "de", "pt_BR" -> "pt", "EN" -> "en"; "" -> "base" (the base
// texts). A language the localization file lacks falls back to the base texts there.
std::string TextLanguageOf(const std::string& browserLanguage);
// The first two-letter subtag after the language, in upper case: "de-DE" -> "DE", "zh-Hant-TW" -> "TW",
// "es-419" -> "", "en" -> "".
std::string RegionOf(const std::string& browserLanguage);

}  // namespace App
