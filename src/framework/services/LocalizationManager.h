// Texts of one language from the localization file, and the language's font.
//
// Lifecycle: the first manager created becomes the instance; a later one destroys its own object.
// With loadAtStart the manager loads the settings' localizationFile when it starts, in the language
// ChooseLanguage picks (the player's kept choice, the settings' language, the system locale); otherwise
// texts are loaded only by LoadLocalizedText. SetLanguage switches languages while the game runs, and every
// LocalizedText label follows. Main thread only.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/settings/KorvoSettings.h"
#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"
#include "platform/objects/Task.h"

namespace Korvo {

// A component that shows loaded texts (LocalizedText): after each load the manager hands it the new
// texts through this, so the manager needs no label of its own kind.
class LocalizedView {
  public:
    virtual ~LocalizedView() = default;
    // The texts of a new load are in; a view that has not started yet takes them when it starts.
    virtual void TextsLoaded() = 0;
};

class LocalizationManager : public Engine::Component {
  public:
    static constexpr std::string_view missingTextString = "Localized text not found";

    // Assigned when the manager is authored; the manager looks nowhere else.
    const KorvoSettings* settings = nullptr;
    // Authored: load the settings' file and language when the manager starts.
    bool loadAtStart = false;

    std::map<std::string, std::string, std::less<>> localizedText;
    bool isReady = false;

    static LocalizationManager* Instance() { return instance.get(); }

    // Loads fileName + ".json" from the read-only data folder for `language`. A local file is read
    // before the call returns; when the data folder is an address (holds "://") the file is fetched
    // over HTTP across later frames. Until the load ends, and after a failed one, the manager is not
    // ready. A missing, unreadable or malformed file, or a key that occurs twice, is logged.
    // An empty `language` is chosen once the file is read, from the languages it holds.
    void LoadLocalizedText(const std::string& fileName, const std::string& language);
    bool IsReady() const { return isReady; }

    // The player's choice: kept in the preference store, loaded at once, and every label follows.
    void SetLanguage(const std::string& language);
    // The language loaded ("base" for the base texts) and the ones the file offers, "base" first.
    const std::string& language() const { return _language; }
    const std::vector<std::string>& languages() const { return _languages; }
    // The language's own name from the loaded file ("Deutsch"), or its code where the file names none.
    std::string LanguageName(std::string_view language) const;

    // The text of `key`: the empty text with no manager or before a load has completed;
    // "Localized text not found [key]" for a key the loaded file lacks.
    static std::string GetLocalizedValue(std::string_view key);
    // The loaded text of `key`; nullopt with no manager, before a load has completed or for a missing key.
    static std::optional<std::string> FindLocalizedValue(std::string_view key);
    // The loaded text of `key`, else `authored` (the English text the code was written with).
    static std::string TextOr(std::string_view key, std::string_view authored) {
        return FindLocalizedValue(key).value_or(std::string(authored));
    }
    // The texts of the settings' file in the language a load without one would choose, read at once from
    // a local data folder: for what shows before the managers start (the first start's terms dialog).
    // nullopt where the folder is an address or the file cannot be read or parsed.
    static std::optional<std::map<std::string, std::string, std::less<>>> ReadTextsNow(
        const std::string& fileName, const std::string& settingsLanguage);
    // Whether `count` takes the "one" form in the loaded language (for 1 alone before a load).
    static bool TakesOneForm(long long count);
    // The font of the first localizedFonts entry for the loaded language; none (unset) when not ready
    // or without such an entry.
    static AssetRef GetLocalizedFont();

    // Of the settings (empty, "base" and empty without settings).
    std::string localizationFile() const;
    std::string localizationLanguage() const;
    std::vector<LocalizedFont> localizedFonts() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    Engine::Task Load(std::string fileName, std::string language);
    // Parses the text and, when it holds a proper file, makes the manager ready.
    void TakeFile(const std::string& name, std::string_view text, const std::string& language);

    // Every started LocalizedView takes the loaded texts again.
    void RefreshLabels();

    static inline Engine::Ref<LocalizationManager> instance;
    Engine::TaskId _load;
    std::string _language;
    std::vector<std::string> _languages;
    std::map<std::string, std::string, std::less<>> _languageNames;
    std::vector<long long> _pluralOnes{1};
};

}  // namespace Korvo
