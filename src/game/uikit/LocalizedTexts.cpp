// Run-time texts through the localization manager, with the authored English as the fallback.
#include "game/uikit/LocalizedTexts.h"

#include "framework/services/LocalizationManager.h"

namespace Game::Ui {

std::string TextOf(std::string_view key, std::string_view authored) {
    return Korvo::LocalizationManager::FindLocalizedValue(key).value_or(std::string(authored));
}

std::string WithValue(std::string text, std::string_view value, std::string_view slot) {
    // Only the first slot is filled, and a text without it comes back unchanged: "{0} of {1}" with
    // 3 gives "3 of {1}".
    if (const std::size_t at = text.find(slot); at != std::string::npos) text.replace(at, slot.size(), value);
    return text;
}

std::string CountText(std::string_view key, long long count, std::string_view other, std::string_view one,
                      std::string_view slot) {
    // When the ".one" key can't be found, the authored English `one` is used, not the loaded
    // file's text under the plain key.
    const std::string text =
        Korvo::LocalizationManager::TakesOneForm(count) ? TextOf(std::string(key) + ".one", one) : TextOf(key, other);
    return WithValue(text, std::to_string(count), slot);
}

}  // namespace Game::Ui
