// Puts a key's text in the current language, and the language's font, into the label it sits on.
#pragma once

#include <string>

#include "framework/services/LocalizationManager.h"
#include "platform/objects/Component.h"

namespace Korvo {

// When the label starts: with a ready LocalizationManager the label's text becomes the key's text
// (and its font the language's font, when the settings name one). Without a ready manager (none,
// still loading, or a failed load) the label keeps the text it was authored with, so a broken
// localization file never blanks the screen. Each later load (a language the player chose) applies
// again.
class LocalizedText : public Engine::Cloneable<LocalizedText>, public LocalizedView {
  public:
    LocalizedText() = default;
    explicit LocalizedText(std::string key_) : key(std::move(key_)) {}

    std::string key;

    void Start() override;
    // The key's text and the language's font in the loaded language, or the authored ones.
    void Apply();
    bool started() const { return _started; }
    void TextsLoaded() override {
        if (_started) Apply();
    }

  private:
    bool _started = false;
    std::string _authoredText, _authoredFont;
};

}  // namespace Korvo
