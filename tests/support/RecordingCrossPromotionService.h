// Recording fake of the cross-promotion service.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/services/ICrossPromotionService.h"

namespace Testing {

class RecordingCrossPromotionService : public Engine::ICrossPromotionService {
  public:
    void Initialize() override { calls.emplace_back("Initialize"); }
    void ShowPopup() override { calls.emplace_back("ShowPopup"); }

    // Scripted answer of ShowPopupIfAllowed; the closed handler is kept for the test to run.
    bool ShowPopupIfAllowed(std::function<void()> onClosed) override {
        calls.emplace_back("ShowPopupIfAllowed");
        if (!showsPopup) return false;
        popupClosed = std::move(onClosed);
        return true;
    }

    std::vector<std::string> calls;
    bool showsPopup = false;
    std::function<void()> popupClosed;
};

}  // namespace Testing
