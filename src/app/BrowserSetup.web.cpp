// Rewrites the package's back-end and settings records for this page and seeds the first-start region.
#include "app/BrowserSetup.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "app/DesktopRunner.h"
#include "backend/BackEndSetup.h"
#include "framework/settings/KorvoSettingsLoader.h"
#include "platform/json/Json.h"
#include "platform/log/Log.h"
#include "desktop/LocalConsentDialogService.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/FileBackedPrefs.h"

namespace App {
namespace {

std::vector<std::string> Subtags(const std::string& tag) {
    std::vector<std::string> parts;
    std::string part;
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

// Reads the record, lets change edit it and writes it back; false (logged) when it could not.
template <class Change>
bool EditRecord(const std::filesystem::path& path, Change change) {
    const std::optional<std::string> text = Engine::AtomicFile::Read(path);
    std::optional<Engine::Json> json = text ? Engine::ParseJson(*text, nullptr) : std::nullopt;
    if (!json || !json->is_object()) return false;  // the game reports a broken record itself
    change(*json);
    if (Engine::AtomicFile::Write(path, json->dump(2))) return true;
    Engine::Log::Error("The web build could not fit " + path.string() + " to the page");
    return false;
}

}  // namespace

std::string TextLanguageOf(const std::string& browserLanguage) {
    const std::vector<std::string> parts = Subtags(browserLanguage);
    if (parts.empty()) return "base";
    std::string language = parts.front();
    std::transform(language.begin(), language.end(), language.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return language;
}

std::string RegionOf(const std::string& browserLanguage) {
    const std::vector<std::string> parts = Subtags(browserLanguage);
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        if (part.size() == 2 && std::all_of(part.begin(), part.end(), [](unsigned char c) { return std::isalpha(c); })) {
            std::string upper = part;
            std::transform(upper.begin(), upper.end(), upper.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
            return upper;
        }
    }
    return {};
}

void FitPackageToBrowser(const BrowserFacts& facts, const std::filesystem::path& assetsFolder,
                         const std::filesystem::path& dataFolder) {
    EditRecord(assetsFolder / (std::string(Korvo::kBackEndRecordName) + ".json"),
               [&](Engine::Json& record) { record["serverURL"] = facts.origin; });
    const std::string language = TextLanguageOf(facts.language);
    EditRecord(assetsFolder / (std::string(Korvo::kSettingsResourceName) + ".json"), [&](Engine::Json& settings) { settings["localizationLanguage"] = language; });

    const std::filesystem::path prefsFile = dataFolder / DesktopRunner::kFilePrefsFile;
    const std::string region = RegionOf(facts.language);
    std::error_code error;
    if (region.empty() || std::filesystem::exists(prefsFile, error)) return;
    // Written plain: the game seals the store at its first flush when its settings ask for it.
    Engine::FileBackedPrefs prefs(prefsFile);
    prefs.SetString(Engine::LocalConsentDialogService::kRegionKey, region);
    if (prefs.Flush()) Engine::Log::Info("Consent region from the browser: " + region);
}

}  // namespace App
