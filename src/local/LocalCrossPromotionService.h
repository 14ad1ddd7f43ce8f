// Desktop cross-promotion: there are no other apps to show, so requests are only logged.
#pragma once

#include "platform/services/ICrossPromotionService.h"

namespace Engine {

class LocalCrossPromotionService : public ICrossPromotionService {
  public:
    void Initialize() override;
    void ShowPopup() override;
    // No campaign on the desktop: never shows.
    bool ShowPopupIfAllowed(std::function<void()> onClosed) override;
    bool initialized() const { return _initialized; }

  private:
    bool _initialized = false;
};

}  // namespace Engine
