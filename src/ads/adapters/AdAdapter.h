// What every ad network adapter shares: the manager's settings, its position in the provider list,
// registration when it starts, the stored callbacks and the consent window no network offers.
//
// Start: an adapter whose network is not listed switches itself off (deactivates its object or disables
// itself, per network) and never registers; otherwise it registers with the manager on its own object
// and goes on with StartNetwork. OnDestroy takes it out of the manager's list.
#pragma once

#include <string>

#include "ads/IAdManager.h"
#include "framework/settings/KorvoSettings.h"
#include "platform/objects/Component.h"

namespace Korvo {

class AdvertisementManager;

class AdAdapter : public Engine::Component, public IAdManager {
  public:
    // The record of the manager above the adapter (its own object included); an empty record without one.
    const KorvoSettings& settings() const;
    int Order() const override;

    // Every network: not offered.
    void ShowConsentWindow() override;

    void Start() override;
    void OnDestroy() override;

    InterstitialCallback interstitialCallback;
    RewardedAdCallback rewardedAdCallback;

  protected:
    virtual AdvertisementProviders Provider() const = 0;
    // True: an unlisted adapter deactivates its whole object; false: it disables only itself.
    virtual bool DeactivatesObjectWhenUnlisted() const { return false; }
    virtual void StartNetwork() {}

    AdvertisementManager* Manager() const;
    [[noreturn]] void NotImplemented(const char* operation) const;
    static bool IsDevelopmentBuild();

  private:
    bool _registered = false;
};

}  // namespace Korvo
