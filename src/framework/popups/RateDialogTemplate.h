// The app's own rate dialog: a popup with the game's icon, a line of text, a "RATE" button and a close
// button. Registered by the app in the template catalog under kRateDialogTemplateName, which the shipped
// settings' rateSettings.rateDialog names; the rate manager finds the "GameIcon" image and the button
// tagged "RATE" in it (keep those two names in step with RateManager).
#pragma once

#include <string_view>

#include "framework/popups/Popup.h"

namespace Engine {
class Object;
}

namespace Korvo {

inline constexpr std::string_view kRateDialogTemplateName = "RateDialog";

// Opens itself (fade and pop) when it starts.
class RatePopup : public Popup {
  public:
    void Start() override;
};

void BuildRateDialogTemplate(Engine::Object& root);

}  // namespace Korvo
