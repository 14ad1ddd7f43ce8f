// The label's text and font from the localization manager.
#include "framework/services/LocalizedText.h"

#include "framework/services/LocalizationManager.h"
#include "platform/log/Log.h"
#include "platform/objects/Object.h"
#include "platform/ui/Text.h"

namespace Korvo {

// Start saves the label's authored text and font before Apply first overwrites them, since Apply
// falls back on both. Apply writes nothing without a label and a ready manager.
void LocalizedText::Start() {
    Engine::Text* label = object().GetComponent<Engine::Text>();
    if (!label) {
        Engine::Log::Warning("LocalizedText on '" + name() + "' has no text label");
        return;
    }
    _started = true;
    _authoredText = label->text;
    _authoredFont = label->font;
    Apply();
}

void LocalizedText::Apply() {
    Engine::Text* label = object().GetComponent<Engine::Text>();
    const LocalizationManager* manager = LocalizationManager::Instance();
    if (!label || !manager || !manager->IsReady()) return;
    label->text = key.empty() ? _authoredText : LocalizationManager::GetLocalizedValue(key);
    const AssetRef font = LocalizationManager::GetLocalizedFont();
    // Falls back to the authored font, not the label's current one, so an earlier language's font
    // does not stay on.
    label->font = font ? font.name : _authoredFont;
}

}  // namespace Korvo
