// The ad test panel: buttons that exercise the ad manager by hand and a small log view. Each operation and
// each result is a line of the app's debug log and of the open panel's log view (its last lines).
#pragma once

#include <string>

#include "ads/AdTypes.h"
#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"

namespace Engine {
class Text;
}

namespace Korvo {

class AdvertisementTesting : public Engine::Cloneable<AdvertisementTesting> {
  public:
    static constexpr int kLogLines = 9;  // what the log view shows
    // Set where the panel is authored.
    Engine::Ref<Engine::Object> ButtonContainer;
    Engine::Ref<Engine::Object> LogContainer;
    Engine::Ref<Engine::Text> LogText;

    void ToggleButtonsVisibility();
    void ToggleLogVisibility();
    void TestInterstitial();
    void TestRewarded();
    void TestShowBanner();
    void TestHideBanner();
    // Replaces the manager's object "Advertisement" (and its adapters) with a fresh one under the bundle.
    void ResetAdvertisementManager();
    void TestAdvertisementManagerStatus();
    void UpdateLog(const std::string& newLogText);
    void ClearLog();

    // The panel's result callbacks.
    static void InterstitialResult(AdResult result);
    static void RewardedResult(AdResult result, const std::string& type, double amount);

    void Start() override;
    void OnDestroy() override;

  private:
    // A line for the debug log and for the open panel's log view.
    static void Note(const std::string& line);
    static inline Engine::Ref<AdvertisementTesting> _open;  // the panel whose log view takes the lines
};

}  // namespace Korvo
