// Language entry: shows and cycles the localization manager's languages.
#include "game/ui/LanguageEntry.h"

#include <algorithm>
#include <vector>

#include "framework/services/LocalizationManager.h"
#include "game/uikit/LocalizedTexts.h"
#include "platform/objects/Object.h"
#include "platform/ui/Text.h"

namespace Game {

// Shows the current language's name on the label and steps through the manager's list. A press
// sets the language first and rebuilds the label afterwards, so the label is read from the state
// after the change; enabling the object rebuilds it too.
std::string LanguageEntry::NameOf(std::string_view language) {
    const Korvo::LocalizationManager* manager = Korvo::LocalizationManager::Instance();
    return manager ? manager->LanguageName(language) : std::string(language);
}

void LanguageEntry::NextLanguage() {
    Korvo::LocalizationManager* manager = Korvo::LocalizationManager::Instance();
    if (!manager || manager->languages().empty()) return;
    const std::vector<std::string>& languages = manager->languages();
    const auto at = std::find(languages.begin(), languages.end(), manager->language());
    // Wraps round: with en, de, fr the step from fr leads to en. A current language that isn't in
    // the list also leads to the first one, which exists because an empty list returned above.
    const auto next = at == languages.end() || at + 1 == languages.end() ? languages.begin() : at + 1;
    manager->SetLanguage(*next);
    Refresh();
}

void LanguageEntry::Refresh() {
    Engine::Text* label = object().GetComponent<Engine::Text>();
    const Korvo::LocalizationManager* manager = Korvo::LocalizationManager::Instance();
    if (!label) return;
    const std::string current = manager && manager->IsReady() ? manager->language() : "base";
    label->text = Ui::WithValue(Ui::TextOf("pause.language", "Language: {0}"), NameOf(current));
}

}  // namespace Game
