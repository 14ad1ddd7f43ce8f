// The outside cross-promotion service: a popup advertising the maker's other apps.
#pragma once

namespace Engine {

// Called on the main thread.
class ICrossPromotionService {
  public:
    virtual ~ICrossPromotionService() = default;

    virtual void Initialize() = 0;
    virtual void ShowPopup() = 0;

    // The service the app (or a test) installed; until then the local one, which shows nothing.
    static ICrossPromotionService& Current();
};

}  // namespace Engine
