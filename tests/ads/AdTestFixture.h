// Ad-layer test support: a world with a dispatcher, an app facts object, a file-backed store, a recorder of
// the bus messages the ad layer posts, and a scriptable adapter that records what it was asked.
#pragma once

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdvertisementManager.h"
#include "framework/core/Dispatcher.h"
#include "framework/core/MessageManager.h"
#include "platform/app/Application.h"
#include "platform/storage/FileBackedPrefs.h"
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
    std::vector<std::string> calls;
    Korvo::InterstitialCallback interstitialCallback;
    Korvo::RewardedAdCallback rewardedCallback;
    // Run inside a show call, before it returns (an adapter that reports at once).
    std::function<void()> duringShow;

    int Order() const override { return order; }
    bool isInterstitialReady() override { return interstitialReady; }
    bool IsRewardedVideoReady() override { return rewardedReady; }
    bool IsBannerReady() override { return bannerReady; }
    void ShowInterstitialByZone(const std::string& zone, Korvo::InterstitialCallback callback) override {
        calls.push_back("ShowInterstitialByZone " + zone);
        interstitialCallback = std::move(callback);
        if (duringShow) duringShow();
    }
    void ShowInterstitialByKind(Korvo::InterstitialKind kind, Korvo::InterstitialCallback callback) override {
        calls.push_back("ShowInterstitialByKind " + std::string(Korvo::InterstitialKindName(kind)));
        interstitialCallback = std::move(callback);
        if (duringShow) duringShow();
    }
    void ShowRewardedVideo(Korvo::RewardedAdCallback callback) override {
        calls.emplace_back("ShowRewardedVideo");
        rewardedCallback = std::move(callback);
        if (duringShow) duringShow();
    }
    void ShowMediationTest() override { calls.emplace_back("ShowMediationTest"); }
    void ShowConsentWindow() override { calls.emplace_back("ShowConsentWindow"); }
    void ShowBanner(Korvo::BannerPosition position) override {
        calls.push_back(std::string("ShowBanner ") + (position == Korvo::BannerPosition::top ? "top" : "bottom"));
    }
    void HideBanner() override { calls.emplace_back("HideBanner"); }
};

class AdFixture : public WorldFixture {
  protected:
    AdFixture() : application(dir.path()), prefs(dir / "KorvoPrefs.json") {
        Engine::Application::SetCurrent(&application);
        Engine::FileBackedPrefs::SetCurrent(&prefs);
        application.SetDevelopmentBuildForTests(false);
        world.CreateObject("Dispatcher").AddComponent<Korvo::Dispatcher>();
    }
    ~AdFixture() override {
        Engine::FileBackedPrefs::SetCurrent(nullptr);
        Engine::Application::SetCurrent(nullptr);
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
    Korvo::KorvoSettings settings;
    BusRecorder bus;
};

}  // namespace Testing
