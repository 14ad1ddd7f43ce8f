// The ad test panel's operations.
#include "ads/tools/AdvertisementTesting.h"

#include <charconv>
#include <vector>

#include "ads/AdvertisementManager.h"
#include "ads/setup/AdvertisementObject.h"
#include "framework/startup/ManagersBundle.h"
#include "platform/log/Log.h"
#include "platform/objects/Object.h"
#include "platform/ui/Text.h"
#include "platform/world/World.h"

namespace Korvo {
namespace {

// Shortest decimal form that reads back as the same double: 1.0 gives "1".
std::string Shortest(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

void Flip(const Engine::Ref<Engine::Object>& target) {
    if (Engine::Object* o = target.get()) o->SetActive(!o->activeSelf());
}

}  // namespace

void AdvertisementTesting::Start() { UpdateLog("Log iniciado"); }

void AdvertisementTesting::UpdateLog(const std::string& newLogText) {
    if (Engine::Text* text = LogText.get()) text->text = text->text + "\n" + newLogText;
}

void AdvertisementTesting::ClearLog() {
    if (Engine::Text* text = LogText.get()) text->text.clear();
}

void AdvertisementTesting::ToggleButtonsVisibility() { Flip(ButtonContainer); }

void AdvertisementTesting::ToggleLogVisibility() { Flip(LogContainer); }

void AdvertisementTesting::TestInterstitial() {
    Engine::Log::Info("AdvertisementTesting TestInterstitial");
    AdvertisementManager::ShowInterstitial(0, &AdvertisementTesting::InterstitialResult, InterstitialKind::Any);
}

void AdvertisementTesting::InterstitialResult(AdResult result) {
    Engine::Log::Info("AdvertisementTesting InterstitialCallback Result : " + std::string(AdResultName(result)));
}

void AdvertisementTesting::TestRewarded() {
    Engine::Log::Info("AdvertisementTesting TestRewarded");
    AdvertisementManager::ShowRewardedVideo(&AdvertisementTesting::RewardedResult);
}

void AdvertisementTesting::RewardedResult(AdResult result, const std::string& type, double amount) {
    Engine::Log::Info("AdvertisementTesting ShowRewardedVideo Result : " + std::string(AdResultName(result)) +
                      " // type : " + type + " // amount : " + Shortest(amount));
}

void AdvertisementTesting::TestShowBanner() {
    Engine::Log::Info("AdvertisementTesting TestShowBanner");
    AdvertisementManager::ShowBanner();
}

void AdvertisementTesting::TestHideBanner() {
    Engine::Log::Info("AdvertisementTesting TestHideBanner");
    AdvertisementManager::HideBanner();
}

void AdvertisementTesting::TestAdvertisementManagerStatus() { AdvertisementManager::ShowAdvertisementTest(0); }

void AdvertisementTesting::ResetAdvertisementManager() {
    Engine::Log::Info("AdvertisementTesting Reset Advertisement Manager");
    Engine::World& w = world();
    Engine::Object* bundle = w.Find(kManagersBundleName);
    if (!bundle) {
        Engine::Log::Error("AdvertisementTesting: no object named \"" + std::string(kManagersBundleName) +
                           "\"; the ad manager was not reset");
        return;
    }
    if (Engine::Object* old = w.Find(kAdvertisementObjectName)) {
        // At once: the new manager must not meet the old one, or it would destroy itself as a duplicate.
        std::vector<Engine::Component*> components;
        for (const auto& component : old->components()) components.push_back(component.get());
        for (Engine::Component* component : components) w.DestroyImmediate(*component);
        old->SetName("Advertisement (removed)");
        w.Destroy(*old);
    }
    BuildAdvertisementObject(*bundle);
}

}  // namespace Korvo
