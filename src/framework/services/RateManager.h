// The rate prompt: counts launches and play time, decides when to ask for a store rating, and asks through
// the store's review flow or the app's own rate dialog; reports both to analytics over the bus.
//
// Lifecycle: Awake registers the manager (a second one destroys its own object). Start finds the settings
// (its own or the start-up controller's), switches the object off unless LoadRateManager, loads the stored
// play time and window, counts the launch and, with launchAtStartup, tries the prompt. Pause and resume
// flush the file-backed store through the dispatcher; quit also stores the run's play time first.
//
// Stored in the file-backed store (keys below): play time and the next window in seconds at quit, the
// "rated" flag when the player rates from the app's dialog, the launch count at every start.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "framework/core/AnalyticsMessages.h"
#include "framework/settings/KorvoSettings.h"
#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"
#include "platform/objects/Task.h"
#include "platform/services/IStoreReviewService.h"

namespace Engine {
class Object;
}

namespace Korvo {

class RateManager : public Engine::Component {
  public:
    using RateCallback = std::function<void(bool rated)>;

    static constexpr std::string_view kGameTimeKey = "RateManager::gameTime";
    static constexpr std::string_view kShowTimeKey = "RateManager::showTime";
    static constexpr std::string_view kRatedKey = "RateManager::rated";
    static constexpr std::string_view kNumAppLaunchKey = "KORVO_numAppLaunch";
    // The analytics manager's IDs (framework/core/AnalyticsMessages.h).
    static constexpr std::string_view kTrackRateMessage = AnalyticsMessages::kTrackRate;
    static constexpr std::string_view kTrackShowRatePopupMessage = AnalyticsMessages::kTrackShowRatePopup;
    // What the rate dialog template must hold: an image object with this name, and the rate button's tag.
    static constexpr std::string_view kGameIconName = "GameIcon";
    static constexpr std::string_view kRateButtonTag = "RATE";

    // The registered manager, or nullptr.
    static RateManager* Instance() { return instance.get(); }

    // Tries to prompt now; false when there is no manager or the prompt is not due.
    static bool TryToShowRate(RateCallback callback = {});
    // As if the player pressed the dialog's rate button, then callback(true). Nothing without a manager.
    static void ButtonRateAction(const RateCallback& callback = {});

    // Its own record when the scene assigned one, else the start-up controller's.
    const KorvoSettings* settings = nullptr;
    RateCallback rateCallback;
    float _gameTime = 0;  // seconds played in earlier runs
    float _showTime = 0;  // seconds of accumulated play time at which the play-time rule next opens
    int numAppLaunch = 0;
    Engine::Ref<Engine::Object> dialog;
    bool rated = false;  // rated from the app's dialog during this run
    Engine::IStoreReviewService* _reviewManager = nullptr;
    std::optional<Engine::ReviewInfo> _playReviewInfo;

    // Over the rate settings (their defaults when the record has none).
    const std::string& rateGooglePlayURL() const { return rate().rateGooglePlayURL; }
    const std::string& rateIOSURL() const { return rate().rateIOSURL; }
    const std::string& rateAmazonURL() const { return rate().rateAmazonURL; }
    bool isAmazonStore() const { return rate().isAmazonStore; }
    int firstTriggerInMinutes() const { return rate().firstTriggerInMinutes; }
    int intervalMinutes() const { return rate().intervalMinutes; }
    int afterLevel() const { return rate().afterLevel; }
    int debugTriggerInMinutes() const { return rate().debugTriggerInMinutes; }
    bool useFirstTrigger() const { return rate().useFirstTrigger; }
    bool useNumLaunches() const { return rate().useNumLaunches; }
    int afterNumLaunches() const { return rate().afterNumLaunches; }
    bool launchAtStartup() const { return rate().launchAtStartup; }
    const AssetRef& rateDialog() const { return rate().rateDialog; }
    bool activateCrosspromo() const;

    // Accumulated play time: earlier runs plus the seconds since this run started.
    double PlayTime() const;
    // The store page to open: iOS always its own; else Amazon or Google Play.
    std::string RateURL() const;

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

  private:
    bool LoadRateManager() const { return settings && settings->LoadRateManager; }
    const RateSettings& rate() const;
    bool tryToShowRate(RateCallback callback);
    bool makeDecision();
    void launchForm();
    void closeEvent();
    void rateEvent();
    Engine::Task ReviewTask(Engine::IStoreReviewService* service, std::string storeAddress);

    static inline Engine::Ref<RateManager> instance;
};

}  // namespace Korvo
