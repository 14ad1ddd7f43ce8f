// The ad mediation manager's entry points that the game calls; static operations do nothing without a live
// manager.
#pragma once

#include "ads/AdTypes.h"
#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"

namespace Korvo {

class AdvertisementManager : public Engine::Component {
  public:
    // The live manager, or nullptr.
    static AdvertisementManager* Instance() { return _instance.get(); }

    // Interstitial request by level with the pacing rule. False when nothing is shown; without a live
    // manager nothing is started and the callback is not called.
    static bool ShowInterstitial(int currentLevel, const InterstitialCallback& callback, InterstitialKind kind);
    // Banner request. False when nothing is shown; without a live manager it logs a warning.
    static bool ShowBanner();

    void Awake() override;

  private:
    static inline Engine::Ref<AdvertisementManager> _instance;
};

}  // namespace Korvo
