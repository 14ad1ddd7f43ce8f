// Rewrites the package's back-end and settings records for this page and seeds the first-start region.
#include "app/BrowserSetup.h"

#include <optional>

#include "app/BrowserLanguage.h"
#include "app/AppRunner.h"
#include "backend/BackEndSetup.h"
#include "local/LocalConsentDialogService.h"
#include "framework/settings/KorvoSettingsLoader.h"
#include "platform/json/Json.h"
#include "platform/log/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/FileBackedPrefs.h"

namespace App {
namespace {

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

void FitPackageToBrowser(const BrowserFacts& facts, const std::filesystem::path& assetsFolder,
                         const std::filesystem::path& dataFolder) {
    EditRecord(assetsFolder / (std::string(Korvo::kBackEndRecordName) + ".json"),
               [&](Engine::Json& record) { record["serverURL"] = facts.origin; });
    const std::string language = TextLanguageOf(facts.language);
    EditRecord(assetsFolder / (std::string(Korvo::kSettingsResourceName) + ".json"),
               [&](Engine::Json& settings) { settings["localizationLanguage"] = language; });

    const std::filesystem::path prefsFile = dataFolder / AppRunner::kFilePrefsFile;
    const std::string region = RegionOf(facts.language);
    std::error_code error;
    if (region.empty() || std::filesystem::exists(prefsFile, error)) return;
    // Written plain: the game seals the store at its first flush when its settings ask for it.
    Engine::FileBackedPrefs prefs(prefsFile);
    prefs.SetString(Engine::LocalConsentDialogService::kRegionKey, region);
    if (prefs.Flush()) Engine::Log::Info("Consent region from the browser: " + region);
}

}  // namespace App
