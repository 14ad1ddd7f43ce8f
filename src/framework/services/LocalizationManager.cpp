// Localization loads (local file or address), lookups and the font choice.
#include "framework/services/LocalizationManager.h"

#include <filesystem>
#include <utility>

#include "framework/services/LanguageChoice.h"
#include "framework/services/LocalizationData.h"
#include "platform/assets/Resources.h"
#include "platform/log/Log.h"
#include "platform/net/IHttpClient.h"
#include "platform/net/UrlEncode.h"
#include "platform/objects/Object.h"
#include "platform/registry/Services.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/world/World.h"

namespace Korvo {
namespace {

// A data folder with "://" anywhere in it is fetched over HTTP; any other is read as a local path.
bool IsAddress(std::string_view folder) { return folder.find("://") != std::string_view::npos; }

// folder + "/" + name, the name's bytes percent-encoded (a "/" between its parts kept).
std::string AddressOf(std::string folder, std::string_view name) {
    // Adds the separator only when it is missing, so "data" and "data/" lead to the same address.
    if (!folder.ends_with('/')) folder += '/';
    while (!name.empty()) {
        // Encodes one part per pass, because encoding the whole name would also escape its
        // slashes. For "ui/texts.json" the first pass adds "ui/" and the second "texts.json".
        // Without a further slash, substr takes the rest and the loop ends.
        const size_t slash = name.find('/');
        folder += Engine::UrlEncode(name.substr(0, slash));
        if (slash == std::string_view::npos) break;
        folder += '/';
        name.remove_prefix(slash + 1);
    }
    return folder;
}

// The file `name` of a local data folder, logged and nullopt when it cannot be read.
std::optional<std::string> ReadLocalFile(const std::filesystem::path& folder, const std::string& name) {
    // A name that SafeJoin gives no path for is reported like a missing file. The error_code
    // overloads below return failures instead of throwing.
    const std::optional<std::filesystem::path> path = Engine::Resources::SafeJoin(folder, name);
    std::error_code ec;
    if (!path || !std::filesystem::is_regular_file(*path, ec)) {
        Engine::Log::Error("Cannot find localization file " + name);
        return std::nullopt;
    }
    // Checked before the read so a huge file is not loaded into memory. If the size cannot be had,
    // file_size returns the largest value of its type, so the file is refused here too.
    if (std::filesystem::file_size(*path, ec) > kMaxLocalizationFileBytes) {
        Engine::Log::Error("Localization file " + name + ": larger than " + std::to_string(kMaxLocalizationFileBytes) +
                           " bytes");
        return std::nullopt;
    }
    std::optional<std::string> text = Engine::AtomicFile::Read(*path);
    if (!text) Engine::Log::Error("Cannot read localization file " + name);
    return text;
}

// The language a load with no language asked for takes: the player's kept choice, the settings', the system's.
std::string ChosenLanguage(const std::string& settingsLanguage, const std::vector<std::string>& languages, bool* kept) {
    const Engine::PlayerPrefs* prefs = Engine::PlayerPrefs::Current();
    std::optional<std::string> choice;
    if (prefs && prefs->HasKey(kLanguagePrefKey)) choice = prefs->GetString(kLanguagePrefKey);
    // Tells whether a choice is stored, not whether it wins: ChooseLanguage can pass over a stored
    // language that the file no longer has.
    if (kept) *kept = choice.has_value();
    return ChooseLanguage(choice, settingsLanguage, ProcessEnvironment, languages);
}

}  // namespace

// Reads the texts in one blocking call and leaves the manager's state untouched, so it can serve
// before any manager is ready. A folder that is an address gives nullopt, since a fetch would have
// to wait.
std::optional<std::map<std::string, std::string, std::less<>>> LocalizationManager::ReadTextsNow(
    const std::string& fileName, const std::string& settingsLanguage) {
    const std::filesystem::path& folder = Engine::Resources::Current().roots().dataFolder;
    if (fileName.empty() || IsAddress(folder.string())) return std::nullopt;
    const std::optional<std::string> text = ReadLocalFile(folder, fileName + ".json");
    if (!text) return std::nullopt;
    std::string error;
    const std::optional<LocalizationData> data = ParseLocalizationData(*text, &error);
    if (!data) return std::nullopt;  // the load proper logs the fault
    // Picks the language by the same steps as TakeFile, so texts shown early match those the full
    // load brings when file, settings and preference are unchanged.
    return TextsFor(*data, ChosenLanguage(settingsLanguage, LanguagesOf(*data), nullptr), &error);
}

void LocalizationManager::Awake() {
    // A second manager removes its own object and leaves the registered one, with its loaded
    // texts, in place.
    if (instance && instance.get() != this) {
        world().Destroy(object());
        return;
    }
    instance = this;
}

void LocalizationManager::OnDestroy() {
    // A duplicate being destroyed must not unregister the manager that the static lookups use.
    if (instance.get() == this) instance.Reset();
}

void LocalizationManager::Start() {
    if (!loadAtStart) return;
    if (localizationFile().empty()) {
        Engine::Log::Warning("Localization: no localizationFile in the settings; labels keep their own texts");
        return;
    }
    // The empty language asks TakeFile to choose, because the available languages are not known
    // until the file is parsed.
    LoadLocalizedText(localizationFile(), "");  // chosen from the file's languages once it is read
}

void LocalizationManager::SetLanguage(const std::string& language) {
    // Stored and saved before the load starts, so the choice is kept for the next run even if this
    // load fails. Without a preference store the language still changes for this run.
    if (Engine::PlayerPrefs* prefs = Engine::PlayerPrefs::Current()) {
        prefs->SetString(kLanguagePrefKey, language);
        prefs->Save();
    }
    Engine::Log::Info("Localization: the player chose \"" + language + "\"");
    LoadLocalizedText(localizationFile(), language);
}

void LocalizationManager::RefreshLabels() {
    for (const auto& object : world().objects())
        if (auto* view = object->GetComponent<LocalizedView>()) view->TextsLoaded();
}

void LocalizationManager::LoadLocalizedText(const std::string& fileName, const std::string& language) {
    // Without the stop, a slow earlier fetch could finish last and put its language over the newer
    // one.
    if (_load) StopTask(_load);  // the newer load wins
    // From here until TakeFile succeeds, GetLocalizedValue gives an empty text and
    // FindLocalizedValue gives nullopt. A failed load leaves it that way; the previous texts do
    // not come back.
    isReady = false;
    localizedText = {};
    _load = StartTask(Load(fileName, language));
}

// Takes its strings by value because the task outlives the call that started it; Start and
// SetLanguage pass temporaries that would be gone after the first wait.
Engine::Task LocalizationManager::Load(std::string fileName, std::string language) {
    const std::string name = fileName + ".json";
    const std::filesystem::path& folder = Engine::Resources::Current().roots().dataFolder;
    if (IsAddress(folder.string())) {
        Engine::IHttpClient* http = Engine::Services::Current().http;
        if (!http) {
            Engine::Log::Error("Cannot fetch localization file " + name + ": no HTTP client");
            co_return;
        }
        Engine::HttpRequest request = Engine::HttpRequest::Get(AddressOf(folder.string(), name));
        // Holds a download to the same limit as a local file.
        request.maxBodyBytes = kMaxLocalizationFileBytes;
        // This local keeps the call alive across the wait, as the predicate below holds just a raw
        // pointer and `reply` refers into the call.
        const std::shared_ptr<Engine::HttpCall> call = http->Send(std::move(request));
        co_await Engine::Until([c = call.get()] { return c->done(); });
        // An error page is not the file: say so rather than report it as malformed JSON.
        const Engine::HttpResult& reply = call->result();
        if (!reply.succeeded()) {
            Engine::Log::Error("Cannot fetch localization file " + name + ": " + reply.failure());
            co_return;
        }
        TakeFile(name, reply.body, language);
        co_return;
    }

    // ReadLocalFile has already logged any failure, so there is nothing to add when it returns no
    // text.
    if (const std::optional<std::string> text = ReadLocalFile(folder, name)) TakeFile(name, *text, language);
}

void LocalizationManager::TakeFile(const std::string& name, std::string_view text, const std::string& language) {
    std::string error;
    std::optional<LocalizationData> data = ParseLocalizationData(text, &error);
    // When parsing failed, the list is base alone, so the choice below still has something to work
    // on before the fault is logged.
    std::vector<std::string> languages =
        data ? LanguagesOf(*data) : std::vector<std::string>{std::string(kBaseLanguage)};
    std::string chosen = language;
    // A language asked for by name is taken as given, without a check against the list; one the
    // file lacks ends up with the base texts.
    if (chosen.empty()) {
        bool kept = false;
        chosen = ChosenLanguage(localizationLanguage(), languages, &kept);
        Engine::Log::Info("Localization: language \"" + chosen + "\"" + (kept ? " (kept)" : ""));
    }
    // Either step may fail, and `error` then holds the message of the one that did. Nothing in the
    // manager has been changed up to this point.
    auto texts = data ? TextsFor(*data, chosen, &error) : std::nullopt;
    if (!texts) {
        Engine::Log::Error("Localization file " + name + ": " + error + "; labels keep their own texts");
        return;
    }
    localizedText = std::move(*texts);
    // Must come before the next line, which moves `chosen` away.
    _pluralOnes = PluralOnesFor(*data, chosen);
    _language = std::move(chosen);
    _languages = std::move(languages);
    _languageNames = LanguageNamesOf(*data);
    Engine::Log::Info("Data loaded, dictionary contains: " + std::to_string(localizedText.size()) + " entries");
    // Set after all the fields above and before RefreshLabels, because the lookups made by the
    // labels return nothing while it is false.
    isReady = true;
    RefreshLabels();
}

std::string LocalizationManager::LanguageName(std::string_view language) const {
    const auto it = _languageNames.find(language);
    // An empty name counts as missing. "de" named "Deutsch" gives "Deutsch"; a language without a
    // name gives its own code.
    return it != _languageNames.end() && !it->second.empty() ? it->second : std::string(language);
}

std::string LocalizationManager::GetLocalizedValue(std::string_view key) {
    const LocalizationManager* manager = instance.get();
    if (!manager || !manager->isReady) return {};
    // Once texts are loaded, a missing key becomes visible on screen: for "play" the result is
    // missingTextString followed by " [play]". Before that the result is empty, so no such marker
    // shows during a load.
    return FindLocalizedValue(key).value_or(std::string(missingTextString) + " [" + std::string(key) + "]");
}

std::optional<std::string> LocalizationManager::FindLocalizedValue(std::string_view key) {
    const LocalizationManager* manager = instance.get();
    // A caller cannot tell "not loaded yet" from "no such key"; both give nullopt, which lets
    // GDPRManager fall back in either case.
    if (!manager || !manager->isReady) return std::nullopt;
    if (const auto it = manager->localizedText.find(key); it != manager->localizedText.end()) return it->second;
    return std::nullopt;
}

bool LocalizationManager::TakesOneForm(long long count) {
    const LocalizationManager* manager = instance.get();
    // Before a load the rule is 1 alone. Afterwards the list decides: with [0, 1] both 0 and 1
    // take the "one" form and 2 does not, and with an empty list not even 1 does.
    if (!manager || !manager->isReady) return count == 1;
    return std::find(manager->_pluralOnes.begin(), manager->_pluralOnes.end(), count) != manager->_pluralOnes.end();
}

AssetRef LocalizationManager::GetLocalizedFont() {
    const LocalizationManager* manager = instance.get();
    if (!manager || !manager->isReady || !manager->settings) return {};
    // The first entry whose language equals the loaded one exactly wins. Base texts therefore need
    // an entry named "base"; without a match the reference is empty.
    for (const LocalizedFont& entry : manager->settings->localizedFonts)
        if (entry.language == manager->_language) return entry.font;
    return {};
}

std::string LocalizationManager::localizationFile() const { return settings ? settings->localizationFile : ""; }

std::string LocalizationManager::localizationLanguage() const {
    // Without settings the value comes from a default-built KorvoSettings, so the default is
    // defined in one place.
    return settings ? settings->localizationLanguage : KorvoSettings{}.localizationLanguage;
}

std::vector<LocalizedFont> LocalizationManager::localizedFonts() const {
    return settings ? settings->localizedFonts : std::vector<LocalizedFont>{};
}

}  // namespace Korvo
