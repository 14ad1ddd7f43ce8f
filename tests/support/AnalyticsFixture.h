// Analytics fixture: a world with a dispatcher, app facts and a file-backed store in a temporary folder,
// the recording consent service and analytics clients installed, a settings record the test edits, and
// an analytics object for the manager and its controllers.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "analytics/AnalyticsManager.h"
#include "analytics/controllers/BaseAnalyticsController.h"
#include "framework/core/Dispatcher.h"
#include "framework/settings/KorvoSettings.h"
#include "platform/app/Application.h"
#include "platform/registry/Services.h"
#include "platform/storage/FileBackedPrefs.h"
#include "support/RecordingActivityAnalyticsSdk.h"
#include "support/RecordingAdImpressionFeed.h"
#include "support/RecordingAppEventsSdk.h"
#include "support/RecordingAttributionSdk.h"
#include "support/RecordingConsentDialogService.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace Testing {

// A hand-placed controller that records every operation as text ("TrackScreen Main", "TrackEvent X {}").
// With overrideTyped false it keeps the base defaults, so only TrackEvent records (composed names).
class RecordingController : public Korvo::BaseAnalyticsController {
  public:
    explicit RecordingController(std::vector<std::string>* sink = nullptr, bool overrideTyped = true)
        : _sink(sink ? sink : &calls), _typed(overrideTyped) {}

    std::vector<std::string> calls;
    Korvo::AnalyticsProviders service = Korvo::AnalyticsProviders::Firebase;
    bool fail = false;  // every operation throws after recording
    std::string tag;    // prefixed to each line when several controllers share a sink

    Korvo::AnalyticsProviders provider() const override { return service; }

    static std::string Text(const Korvo::OptionalText& t) { return t ? *t : std::string("<absent>"); }

    void TrackScreen(const Korvo::OptionalText& s) override {
        Typed("TrackScreen " + Text(s), [&] { Base::TrackScreen(s); });
    }
    void TrackLogin(const Korvo::OptionalText& s) override {
        Typed("TrackLogin " + Text(s), [&] { Base::TrackLogin(s); });
    }
    void TrackInvite(int amount, const Korvo::OptionalText& s) override {
        Typed("TrackInvite " + std::to_string(amount) + " " + Text(s), [&] { Base::TrackInvite(amount, s); });
    }
    void TrackShare(const Korvo::OptionalText& s) override {
        Typed("TrackShare " + Text(s), [&] { Base::TrackShare(s); });
    }
    void TrackLevelProgression(int level) override {
        Typed("TrackLevelProgression " + std::to_string(level), [&] { Base::TrackLevelProgression(level); });
    }
    void TrackMovesAdded() override {
        Typed("TrackMovesAdded", [&] { Base::TrackMovesAdded(); });
    }
    void TrackObtainedCoins(const Korvo::OptionalText& o, int coins) override {
        Typed("TrackObtainedCoins " + Text(o) + " " + std::to_string(coins),
              [&] { Base::TrackObtainedCoins(o, coins); });
    }
    void TrackRate(const Korvo::OptionalText& o) override {
        Typed("TrackRate " + Text(o), [&] { Base::TrackRate(o); });
    }
    void TrackShowRatePopup(const Korvo::OptionalText& o) override {
        Typed("TrackShowRatePopup " + Text(o), [&] { Base::TrackShowRatePopup(o); });
    }
    void TrackInterstitial(int n) override {
        Typed("TrackInterstitial " + std::to_string(n), [&] { Base::TrackInterstitial(n); });
    }
    void TrackRewardedVideo(int n) override {
        Typed("TrackRewardedVideo " + std::to_string(n), [&] { Base::TrackRewardedVideo(n); });
    }
    void TrackAdView4LTV(const Korvo::OptionalText& a, const Korvo::OptionalText& b, const Korvo::OptionalText& c,
                         const Korvo::OptionalText& d) override {
        Typed("TrackAdView4LTV " + Text(a) + " " + Text(b) + " " + Text(c) + " " + Text(d),
              [&] { Base::TrackAdView4LTV(a, b, c, d); });
    }
    void TrackEvent(const std::string& name, const std::optional<Korvo::EventParams>& params) override {
        Record("TrackEvent " + name + (params ? " " + params->ToJson().dump() : std::string()));
    }

  private:
    using Base = Korvo::BaseAnalyticsController;
    template <class F>
    void Typed(const std::string& line, F base) {
        if (_typed)
            Record(line);
        else
            base();
    }
    void Record(const std::string& line) {
        _sink->push_back(tag.empty() ? line : tag + ": " + line);
        if (fail) throw std::runtime_error("controller failed");
    }
    std::vector<std::string>* _sink;
    bool _typed;
};

class AnalyticsFixture : public WorldFixture {
  protected:
    AnalyticsFixture() : application(dir.path()), prefs(dir / "korvo.prefs") {
        application.SetDevelopmentBuildForTests(false);
        Engine::Services services = Engine::Services::Current();
        services.application = &application;
        services.korvoPrefs = &prefs;
        services.consentDialog = &consent;
        services.attribution = &attribution;
        services.appEvents = &appEvents;
        services.activityAnalytics = &activity;
        services.adImpressions = &impressions;
        scope = std::make_unique<Engine::ServicesScope>(services);
        world.CreateObject("Dispatcher").AddComponent<Korvo::Dispatcher>();
        settings.LoadAnalyticsModule = true;
        settings.analyticsSettings.emplace();
        settings.analyticsProviders = {Korvo::AnalyticsProviders::Firebase};  // configured, but no controller
        analyticsObject = &world.CreateObject("AnalyticsManager");
    }
    ~AnalyticsFixture() override {
        world.Destroy(*analyticsObject);
        Frame();
        scope.reset();
    }

    Korvo::AnalyticsSettings& analytics() { return *settings.analyticsSettings; }

    // The manager on the analytics object with the fixture's settings (added once); it starts in the next frame.
    Korvo::AnalyticsManager& AddManager() {
        if (!manager) {
            manager = &analyticsObject->AddComponent<Korvo::AnalyticsManager>();
            manager->settings = &settings;
        }
        return *manager;
    }
    Korvo::AnalyticsManager& StartManager() {
        AddManager();
        Frame();
        return *manager;
    }
    // A recorder placed by hand beside the manager (which it registers with at once).
    RecordingController& AddRecorder(const std::string& tag = {}, bool overrideTyped = true) {
        AddManager();
        auto& controller = analyticsObject->AddComponent<RecordingController>(&shared, overrideTyped);
        controller.tag = tag;
        return controller;
    }

    TestSupport::TempDir dir;
    Engine::Application application;
    Engine::FileBackedPrefs prefs;
    RecordingConsentDialogService consent;
    RecordingAttributionSdk attribution;
    RecordingAppEventsSdk appEvents;
    RecordingActivityAnalyticsSdk activity;
    RecordingAdImpressionFeed impressions;
    std::unique_ptr<Engine::ServicesScope> scope;
    Korvo::KorvoSettings settings;
    Engine::Object* analyticsObject = nullptr;
    Korvo::AnalyticsManager* manager = nullptr;
    std::vector<std::string> shared;  // what the recorders received, in order
};

}  // namespace Testing
