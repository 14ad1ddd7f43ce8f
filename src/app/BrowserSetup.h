// The web build fits its packaged records and first-start stores to the page it runs in (BrowserSetup.web.cpp).
#pragma once

#include <filesystem>
#include <string>

namespace App {

struct BrowserFacts {
    std::string origin;    // location.origin, "http://127.0.0.1:8080"
    std::string language;  // navigator.language, "de-DE"
};

// Before the runner starts, on the in-memory package at assetsFolder and the stores under dataFolder:
// - the score back-end is the page's own origin (tileloop-scores --web serves the page beside its API);
// - the texts are in the browser's language (its primary subtag; one the file lacks falls back to the base texts);
// - at the first start (no file-backed store yet) the consent region is the browser's language region, so
//   the consent dialog appears where regulation applies.
// Faults are logged; the game then starts with the record as packaged.
void FitPackageToBrowser(const BrowserFacts& facts, const std::filesystem::path& assetsFolder,
                         const std::filesystem::path& dataFolder);

}  // namespace App
