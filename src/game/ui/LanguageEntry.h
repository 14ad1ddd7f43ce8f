// The pause popup's language entry: "Language: English"; a press (or Enter on it) moves to the next
// language the texts offer, kept for the next start, and every label follows at once.
#pragma once

#include <string>
#include <string_view>

#include "platform/objects/Component.h"

namespace Game {

class LanguageEntry : public Engine::Component {
  public:
    // A language's own name ("Deutsch") as the localization file gives it, or its code where it gives none.
    static std::string NameOf(std::string_view language);

    void OnEnable() override { Refresh(); }
    void NextLanguage();

  private:
    void Refresh();
};

}  // namespace Game
