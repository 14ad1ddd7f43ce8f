// The label's text and font from the localization manager.
#include "framework/text/LocalizedText.h"

#include "framework/services/LocalizationManager.h"
#include "platform/log/Log.h"
#include "platform/objects/Object.h"
#include "platform/ui/Text.h"

namespace Korvo {

// Sets the label once, from the localization manager as it stands at that moment. Without a ready
// manager the label keeps the text and font it had, and nothing here tries again.
void LocalizedText::Start() {
    Engine::Text* label = object().GetComponent<Engine::Text>();
    if (!label) {
        Engine::Log::Warning("LocalizedText on '" + name() + "' has no text label");
        return;
    }
    const LocalizationManager* manager = LocalizationManager::Instance();
    if (!manager || !manager->IsReady()) return;
    // An empty key leaves the text alone but still lets the font change.
    if (!key.empty()) label->text = LocalizationManager::GetLocalizedValue(key);
    if (const AssetRef font = LocalizationManager::GetLocalizedFont()) label->font = font.name;
}

}  // namespace Korvo
