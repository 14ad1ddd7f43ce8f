// Test fake of the ad network client: every call recorded as one line of text, scripted readiness, and the
// subscribed handlers kept so a test can raise the network's events.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/services/IAdNetworkSdk.h"

namespace Testing {

// Stands in for the ad network in both directions. Commands from the code under test are appended
// to calls as text, while readiness and the banner slot are answered from public fields that the
// test sets. Subscribe stores a set of handlers under a new id, and Raise invokes one chosen
// handler across those sets. Showing or loading an ad raises no event by itself, so the test must
// call Raise to move the flow on.
class RecordingAdNetworkSdk final : public Engine::IAdNetworkSdk {
  public:
    std::vector<std::string> calls;  // e.g. "Init key INTERSTITIAL,BANNER", "ShowInterstitial Winner"
    bool interstitialReady = true;
    bool rewardedVideoAvailable = true;
    Engine::AdBannerSlot bannerSlot;  // what BannerSlot answers: no banner unless a test sets one

    void SetConsent(bool consent) override {
        calls.push_back(std::string("SetConsent ") + (consent ? "true" : "false"));
    }
    void SetUserId(const std::string& userId) override { calls.push_back("SetUserId " + userId); }
    void Init(const std::string& appKey, const std::vector<Engine::AdUnit>& adUnits) override {
        std::string line = "Init " + appKey + " ";
        for (size_t i = 0; i < adUnits.size(); ++i)
            line += (i ? "," : "") + std::string(Engine::AdUnitIdentifier(adUnits[i]));
        calls.push_back(line);
    }
    void ValidateIntegration() override { calls.emplace_back("ValidateIntegration"); }
    void SetAdaptersDebug(bool enabled) override {
        calls.push_back(std::string("SetAdaptersDebug ") + (enabled ? "true" : "false"));
    }
    SubscriptionId Subscribe(Engine::AdNetworkEvents events) override {
        calls.emplace_back("Subscribe");
        // The id is incremented before use, so the first subscription gets 1 and 0 is never handed
        // out here.
        subscribers[++_lastId] = std::move(events);
        return _lastId;
    }
    void Unsubscribe(SubscriptionId id) override {
        calls.emplace_back("Unsubscribe");
        // Erasing an id that is not in the map does nothing, though the call has still been
        // recorded.
        subscribers.erase(id);
    }
    void LoadInterstitial() override { calls.emplace_back("LoadInterstitial"); }
    // Readiness queries add no line to calls, so the number of times the code asks does not change
    // the recorded sequence.
    bool IsInterstitialReady() override { return interstitialReady; }
    void ShowInterstitial(const std::string& placementName) override {
        calls.push_back("ShowInterstitial " + placementName);
    }
    bool IsRewardedVideoAvailable() override { return rewardedVideoAvailable; }
    void ShowRewardedVideo() override { calls.emplace_back("ShowRewardedVideo"); }
    void LoadBanner(const std::string& size, Engine::AdBannerPosition position,
                    const std::string& placementName) override {
        // Any position other than Top is written as "bottom".
        calls.push_back("LoadBanner " + size + " " + (position == Engine::AdBannerPosition::Top ? "top" : "bottom") +
                        " " + placementName);
    }
    void DisplayBanner() override { calls.emplace_back("DisplayBanner"); }
    void HideBanner() override { calls.emplace_back("HideBanner"); }
    Engine::AdBannerSlot BannerSlot() const override { return bannerSlot; }
    void OnApplicationPause(bool paused) override {
        calls.push_back(std::string("OnApplicationPause ") + (paused ? "true" : "false"));
    }

    // Raises one event on every subscriber: Raise(&Engine::AdNetworkEvents::interstitialClosed).
    template <class Handler, class... Args>
    void Raise(Handler Engine::AdNetworkEvents::*event, const Args&... args) {
        // The loop walks a copy of the map, so a handler may subscribe or unsubscribe without
        // invalidating the iteration. A subscriber removed during the raise is still called this
        // time, and one added waits for the next raise. Handlers run in order of id, and those
        // left unset are skipped.
        for (auto& [id, events] : std::map(subscribers))
            if (events.*event) (events.*event)(args...);
    }

    // Public, so a test can check which subscriptions remain after the code under test has let go
    // of its own.
    std::map<SubscriptionId, Engine::AdNetworkEvents> subscribers;

  private:
    SubscriptionId _lastId = 0;
};

}  // namespace Testing
