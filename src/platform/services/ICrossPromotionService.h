// The outside cross-promotion service: a popup advertising the maker's other apps.
#pragma once

#include <functional>

namespace Engine {

// Called on the main thread.
class ICrossPromotionService {
  public:
    virtual ~ICrossPromotionService() = default;

    virtual void Initialize() = 0;
    virtual void ShowPopup() = 0;
    // In place of an interstitial: shows the popup when the service's own conditions allow and says
    // whether it did; onClosed runs once, on the main thread, when that popup closes.
    virtual bool ShowPopupIfAllowed(std::function<void()> onClosed) = 0;

    // The service the app (or a test) installed; AbsentCrossPromotionService until then.
    static ICrossPromotionService& Current();
};

// A platform without a cross-promotion service: never shows a popup, so onClosed never runs.
class AbsentCrossPromotionService final : public ICrossPromotionService {
  public:
    void Initialize() override {}
    void ShowPopup() override {}
    bool ShowPopupIfAllowed(std::function<void()>) override { return false; }
};

}  // namespace Engine
