// Ad-layer test support: a world with a dispatcher, app facts, a file-backed store and recording fakes of the
// outside services the ad layer reaches, a recorder of the bus messages it posts, and a scriptable adapter.
#pragma once

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdvertisementManager.h"
#include "framework/core/Dispatcher.h"
#include "framework/core/MessageManager.h"
#include "platform/app/Application.h"
#include "platform/registry/Services.h"
#include "platform/storage/FileBackedPrefs.h"
#include "support/RecordingAdNetworkSdk.h"
#include "support/RecordingAttributionSdk.h"
#include "support/RecordingConsentDialogService.h"
#include "support/RecordingCrossPromotionService.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace Testing {

// Records every post of the watched IDs, with the thread it came on.
class BusRecorder {
  public:
    BusRecorder() {
        for (std::string_view id : kWatched) Korvo::MessageManager::main().AddObserver(id, Observer(id));
    }
    ~BusRecorder() {
        for (std::string_view id : kWatched) Korvo::MessageManager::main().RemoveObserver(id, Observer(id));
    }
    BusRecorder(const BusRecorder&) = delete;
    BusRecorder& operator=(const BusRecorder&) = delete;

    std::vector<std::string> ids;
    std::vector<std::thread::id> threads;
    std::vector<Korvo::Message> messages;

  private:
    static constexpr std::string_view kWatched[] = {
        Korvo::kPauseMusicMessageID,        Korvo::kUnpauseMusicMessageID,       Korvo::kBannerShownMessageID,
        Korvo::kTrackInterstitialMessageID, Korvo::kTrackRewardedVideoMessageID, Korvo::kTrackAdView4LTVMessageID};
    Korvo::MessageObserver Observer(std::string_view id) {
        return Korvo::MessageObserver(this, id, [this](const Korvo::Message& message) {
            ids.push_back(message.ID);
            threads.push_back(std::this_thread::get_id());
            messages.push_back(message);
        });
    }
};

// An adapter outside any network: readiness and order set by the test, requests recorded.
class FakeAdapter : public Korvo::IAdManager {
  public:
    explicit FakeAdapter(int order = 0, bool ready = true)
        : order(order), interstitialReady(ready), rewardedReady(ready), bannerReady(ready) {}

    int order;
    bool interstitialReady, rewardedReady, bannerReady;
    Engine::AdBannerSlot bannerSlot;  // the strip the adapter says its banner covers
    std::vector<std::string> calls;
    Korvo::InterstitialCallback interstitialCallback;
    Korvo::RewardedAdCallback rewardedCallback;
    // Run inside a show call, before it returns (an adapter that reports at once).
    std::function<void()> duringShow;
    // Reports Closed as each full-screen show returns, so the next request may start at once.
    bool closesAtOnce = false;

    int Order() const override { return order; }
    bool isInterstitialReady() override { return interstitialReady; }
    bool IsRewardedVideoReady() override { return rewardedReady; }
    bool IsBannerReady() override { return bannerReady; }
    void ShowInterstitialByZone(const std::string& zone, Korvo::InterstitialCallback callback) override {
        calls.push_back("ShowInterstitialByZone " + zone);
        interstitialCallback = std::move(callback);
        if (duringShow) duringShow();
        if (closesAtOnce && interstitialCallback) interstitialCallback(Korvo::AdResult::Closed);
    }
    void ShowInterstitialByKind(Korvo::InterstitialKind kind, Korvo::InterstitialCallback callback) override {
        calls.push_back("ShowInterstitialByKind " + std::string(Korvo::InterstitialKindName(kind)));
        interstitialCallback = std::move(callback);
        if (duringShow) duringShow();
        if (closesAtOnce && interstitialCallback) interstitialCallback(Korvo::AdResult::Closed);
    }
    void ShowRewardedVideo(Korvo::RewardedAdCallback callback) override {
        calls.emplace_back("ShowRewardedVideo");
        rewardedCallback = std::move(callback);
        if (duringShow) duringShow();
        if (closesAtOnce && rewardedCallback) rewardedCallback(Korvo::AdResult::Closed, "virtual_currency", 1.0);
    }
    void ShowMediationTest() override { calls.emplace_back("ShowMediationTest"); }
    void ShowConsentWindow() override { calls.emplace_back("ShowConsentWindow"); }
    void ShowBanner(Korvo::BannerPosition position) override {
        calls.push_back(std::string("ShowBanner ") + (position == Korvo::BannerPosition::top ? "top" : "bottom"));
    }
    void HideBanner() override { calls.emplace_back("HideBanner"); }
    Engine::AdBannerSlot BannerSlot() const override { return bannerSlot; }
};

class AdFixture : public WorldFixture {
  protected:
    AdFixture() : application(dir.path()), prefs(dir / "KorvoPrefs.json") {
        application.SetDevelopmentBuildForTests(false);
        world.CreateObject("Dispatcher").AddComponent<Korvo::Dispatcher>();
    }
    // The objects go before the services they were given.
    ~AdFixture() override {
        for (const auto& object : world.objects()) world.Destroy(*object);
        Frame();
    }
    // The fixture's services plus the ad layer's: app facts, the file-backed store, cross-promotion, consent,
    // the ad network client and the attribution client.
    Engine::Services AdServices() {
        Engine::Services set = Engine::Services::Current();
        set.application = &application;
        set.korvoPrefs = &prefs;
        set.crossPromotion = &crossPromotion;
        set.consentDialog = &consent;
        set.adNetwork = &sdk;
        set.attribution = &attribution;
        return set;
    }

    // A live manager on its own object, reading `settings`; started by one frame.
    Korvo::AdvertisementManager& AddManager(const char* name = "Advertisement") {
        Korvo::AdvertisementManager& added = world.CreateObject(name).AddComponent<Korvo::AdvertisementManager>();
        added.settings = &settings;
        return added;
    }

    std::vector<std::string> InfoLines() const { return log.Texts(Engine::LogLevel::Info); }

    TestSupport::TempDir dir;
    Engine::Application application;
    Engine::FileBackedPrefs prefs;
    RecordingCrossPromotionService crossPromotion;
    RecordingConsentDialogService consent;
    RecordingAdNetworkSdk sdk;
    RecordingAttributionSdk attribution;
    Engine::ServicesScope adServices{AdServices()};
    Korvo::KorvoSettings settings;
    BusRecorder bus;
};

}  // namespace Testing
