// [AdAdapters] Set-up from the provider list, registration order, unlisted adapters switching off, the
// placeholders' fixed answers and the not-implemented operations.
#include <gtest/gtest.h>

#include "ads/adapters/AdmobBiddingManager.h"
#include "ads/adapters/AppLovinManager.h"
#include "ads/adapters/ChartboostManager.h"
#include "ads/adapters/IronsourceManager.h"
#include "ads/adapters/LumioAdsManager.h"
#include "ads/adapters/PellamManager.h"
#include "ads/setup/AdvertisementObject.h"
#include "framework/settings/KorvoSettingsLoader.h"
#include "platform/assets/Resources.h"
#include "platform/registry/Services.h"
#include "support/AdTestFixture.h"
#include "support/RecordingAdNetworkSdk.h"

#include <string>
#include <string_view>

namespace {

using Korvo::AdvertisementManager;
using Korvo::AdvertisementProviders;

// Tests here go through the set-up that turns a provider list into adapter components, unlike the
// base fixture's AddManager, which attaches a bare manager. Those that need adapters placed by
// hand add the components themselves.
class AdAdaptersTest : public Testing::AdFixture {
  protected:
    // The manager gets a pointer to the fixture's settings after it is attached, so a test must
    // fill in the provider list before its first Frame, when the list is read.
    AdvertisementManager& AddConfiguredManager() {
        Engine::Object& object = world.CreateObject("Advertisement");
        AdvertisementManager& manager = Korvo::AddAdvertisementManager(object);
        manager.settings = &settings;
        return manager;
    }
};

TEST_F(AdAdaptersTest, SetUpAddsOneAdapterPerListedNetworkAndTheyRegisterInListOrder) {
    // LumioAds is listed twice and AdMob has no adapter class, so four entries should leave two
    // registered adapters: LumioAds, then AppLovin.
    settings.advertisementProviders = {AdvertisementProviders::LumioAds, AdvertisementProviders::AdMob,
                                       AdvertisementProviders::AppLovin, AdvertisementProviders::LumioAds};
    AdvertisementManager& manager = AddConfiguredManager();
    Frame();
    // Each of the four entries yields a "test enabled" line, but AdMob yields no "Provider:" line,
    // which is why two "test enabled" lines stand together. Its missing-manager message is not at
    // Info level, so it is checked separately below.
    EXPECT_EQ(InfoLines(),
              (std::vector<std::string>{"Provider: LumioAds", "Korvo.AdvertisementManager test enabled : False",
                                        "Korvo.AdvertisementManager test enabled : False", "Provider: AppLovin",
                                        "Korvo.AdvertisementManager test enabled : False", "Provider: LumioAds",
                                        "Korvo.AdvertisementManager test enabled : False"}));
    EXPECT_TRUE(log.Contains("The selected Provider has no associated Manager."));
    EXPECT_TRUE(manager.adManagers().empty());  // the adapters register when they start, a frame later
    Frame();
    // The second LumioAds entry logged its provider line again but added no second registration.
    // The size is asserted so that a short list ends the test before it is indexed.
    ASSERT_EQ(manager.adManagers().size(), 2u);
    EXPECT_NE(dynamic_cast<Korvo::LumioAdsManager*>(manager.adManagers()[0]), nullptr);
    EXPECT_NE(dynamic_cast<Korvo::AppLovinManager*>(manager.adManagers()[1]), nullptr);
    EXPECT_TRUE(AdvertisementManager::ShowBanner());  // LumioAds is always banner-ready and shows nothing
    EXPECT_TRUE(log.Contains("KORVO: Banner from provider 0"));
}

// Each line of the network table: whether it names an adapter class.
struct NetworkLine {
    AdvertisementProviders provider;
    bool hasAdapter;
};
// Stringizes the adapter column and compares the text, so the adapter class need not be declared
// here. A row whose third column reads NoAdapter gives hasAdapter = false; the value column is
// ignored.
#define NETWORK_LINE(member, value, Adapter) \
    NetworkLine{AdvertisementProviders::member, std::string_view(#Adapter) != "NoAdapter"},
// Expanded from the same table that defines the providers, so a network added there is tested
// without editing this list.
constexpr NetworkLine kNetworkLines[] = {KORVO_ADVERTISEMENT_PROVIDERS(NETWORK_LINE)};
#undef NETWORK_LINE

// Listed alone, a network with an adapter class gets exactly its own adapter (another network's would
// switch itself off and never register); one without is logged and gets nothing.
TEST_F(AdAdaptersTest, EveryNetworkOfTheTableInstallsItsOwnAdapter) {
    for (const NetworkLine& line : kNetworkLines) {
        const std::string name(Korvo::EnumMemberName(line.provider));
        // Without this, a "no associated Manager" message from an earlier network would still be
        // found and fail a later one that has an adapter.
        log.Clear();
        settings.advertisementProviders = {line.provider};
        Engine::Object& object = world.CreateObject("Advertisement");
        AdvertisementManager& manager = Korvo::AddAdvertisementManager(object);
        manager.settings = &settings;
        // The first frame adds the adapter; the second runs its Start, where it registers with the
        // manager.
        Frames(2);
        EXPECT_EQ(manager.adManagers().size(), line.hasAdapter ? 1u : 0u) << name;
        EXPECT_EQ(log.Contains("Provider: " + name), line.hasAdapter) << name;
        EXPECT_EQ(log.Contains("The selected Provider has no associated Manager."), !line.hasAdapter) << name;
        // Destroy only queues the object until the end of a frame, so the Frame after it is needed
        // to remove this manager before the next network gets its own.
        world.Destroy(object);
        Frame();
    }
}

TEST_F(AdAdaptersTest, TheShippedRecordListsOnlyNetworksWithAnAdapter) {
    const auto shipped = Korvo::LoadKorvoSettings(Engine::Resources(Engine::Resources::DefaultRoots()));
    // Ends the test on a failed load, showing the loader's error, before the settings are
    // dereferenced below.
    ASSERT_TRUE(shipped) << shipped.error;
    for (const AdvertisementProviders provider : shipped.settings->advertisementProviders)
        for (const NetworkLine& line : kNetworkLines)
            if (line.provider == provider) {
                EXPECT_TRUE(line.hasAdapter) << Korvo::EnumMemberName(provider);
            }
}

TEST_F(AdAdaptersTest, AnEmptyProviderListWarnsAndLeavesTheManagerUsable) {
    AdvertisementManager& manager = AddConfiguredManager();
    Frames(2);
    EXPECT_TRUE(log.Contains("No Advertisement Providers selected on Settings file!"));
    // The one component is the manager itself, so set-up added no adapter.
    EXPECT_TRUE(manager.object().components().size() == 1u);
    EXPECT_FALSE(AdvertisementManager::ShowInterstitial(4, {}, Korvo::InterstitialKind::WinZone));
}

TEST_F(AdAdaptersTest, UnlistedAdaptersSwitchOffWithoutRegistering) {
    // Pellam is listed because it is none of the four adapters added by hand below, so each of
    // them finds itself unlisted.
    settings.advertisementProviders = {AdvertisementProviders::Pellam};
    {
        Engine::Object& object = world.CreateObject("WithLumio");
        // The manager is added directly, not through AddAdvertisementManager, so the provider list
        // installs nothing and only the hand-added adapters are present.
        AdvertisementManager& manager = object.AddComponent<AdvertisementManager>();
        manager.settings = &settings;
        auto& lumio = object.AddComponent<Korvo::LumioAdsManager>();
        auto& chartboost = object.AddComponent<Korvo::ChartboostManager>();
        Frame();
        // These two disable only their own component, leaving the object and the manager on it
        // active.
        EXPECT_FALSE(lumio.enabled());
        EXPECT_FALSE(chartboost.enabled());
        EXPECT_TRUE(object.activeSelf());
        EXPECT_TRUE(manager.adManagers().empty());
        world.Destroy(object);
        Frame();
    }
    // These two deactivate the whole object, manager included, so each is tried on a fresh object.
    for (const bool ironsource : {true, false}) {
        Engine::Object& object = world.CreateObject("WithDeactivating");
        AdvertisementManager& manager = object.AddComponent<AdvertisementManager>();
        manager.settings = &settings;
        if (ironsource)
            object.AddComponent<Korvo::IronsourceManager>();
        else
            object.AddComponent<Korvo::AdmobBiddingManager>();
        Frame();
        EXPECT_FALSE(object.activeSelf()) << ironsource;
        EXPECT_TRUE(manager.adManagers().empty());
        // The unlisted adapter must switch off before it makes any call to the ad network SDK.
        EXPECT_TRUE(sdk.calls.empty());
        world.Destroy(object);
        Frame();
    }
}

// No frame runs in this test, so Start does not either: the adapters stay enabled though no
// provider is listed, and are called directly without a manager.
TEST_F(AdAdaptersTest, PlaceholdersGiveTheirFixedAnswers) {
    Engine::Object& object = world.CreateObject("Adapters");
    auto& admob = object.AddComponent<Korvo::AdmobBiddingManager>();
    auto& appLovin = object.AddComponent<Korvo::AppLovinManager>();
    auto& chartboost = object.AddComponent<Korvo::ChartboostManager>();
    auto& lumio = object.AddComponent<Korvo::LumioAdsManager>();
    auto& pellam = object.AddComponent<Korvo::PellamManager>();
    // Readiness has one column for a normal build and one for a development build; banner has a
    // single value for both. Chartboost, for example, is rewarded-ready only in a development
    // build.
    struct Answers {
        Korvo::IAdManager* adapter;
        bool interstitial, rewarded;
        std::optional<bool> banner;  // none: not implemented
        bool devInterstitial, devRewarded;
    };
    for (const Answers& a :
         {Answers{&admob, false, false, false, false, false}, Answers{&appLovin, false, false, false, true, true},
          Answers{&chartboost, false, false, std::nullopt, false, true},
          Answers{&lumio, false, false, true, false, false}, Answers{&pellam, false, false, false, false, false}}) {
        for (const bool dev : {false, true}) {
            // The flag changes after the adapters exist, so their answers must follow its current
            // value, not one taken at creation.
            application.SetDevelopmentBuildForTests(dev);
            EXPECT_EQ(a.adapter->isInterstitialReady(), dev ? a.devInterstitial : a.interstitial);
            EXPECT_EQ(a.adapter->IsRewardedVideoReady(), dev ? a.devRewarded : a.rewarded);
            // AppLovin is left out because it reports a banner ready in a development build,
            // checked after the loop, which the single banner column cannot express.
            if (a.banner && a.adapter != &appLovin) {
                EXPECT_EQ(a.adapter->IsBannerReady(), *a.banner);
            }
            if (!a.banner) {
                EXPECT_THROW(a.adapter->IsBannerReady(), Korvo::AdNotImplementedError);
            }
        }
        EXPECT_THROW(a.adapter->ShowConsentWindow(), Korvo::AdNotImplementedError);
        application.SetDevelopmentBuildForTests(false);
    }
    application.SetDevelopmentBuildForTests(true);
    EXPECT_TRUE(appLovin.IsBannerReady());
    EXPECT_THROW(chartboost.ShowBanner(Korvo::BannerPosition::top), Korvo::AdNotImplementedError);
    EXPECT_THROW(chartboost.HideBanner(), Korvo::AdNotImplementedError);
    EXPECT_THROW(chartboost.ShowMediationTest(), Korvo::AdNotImplementedError);
    EXPECT_THROW(lumio.ShowMediationTest(), Korvo::AdNotImplementedError);

    // AppLovin takes the kind's name as its zone and keeps the callback; none of them ever reports.
    int reports = 0;
    appLovin.ShowInterstitialByKind(Korvo::InterstitialKind::WinZone, [&](Korvo::AdResult) { ++reports; });
    EXPECT_TRUE(static_cast<bool>(appLovin.interstitialCallback));
    admob.ShowInterstitialByZone("Zone", [&](Korvo::AdResult) { ++reports; });
    EXPECT_TRUE(static_cast<bool>(admob.interstitialCallback));
    // A request by kind that brings no callback must not leave the member empty after the zone
    // request has stored one.
    admob.ShowInterstitialByKind(Korvo::InterstitialKind::Any, {});
    EXPECT_TRUE(static_cast<bool>(admob.interstitialCallback));
    EXPECT_EQ(reports, 0);
    // The zone name is already there before Start has run.
    EXPECT_EQ(pellam.zonesByKind[2], "Winner");
}

// Pellam answers false for banners without throwing, so the error can only come from Chartboost,
// second in the list. The manager must let it through instead of turning it into a false result.
TEST_F(AdAdaptersTest, AChartboostBannerRequestPassesItsErrorToTheCaller) {
    settings.advertisementProviders = {AdvertisementProviders::Pellam, AdvertisementProviders::Chartboost};
    AddConfiguredManager();
    Frames(2);
    EXPECT_THROW(AdvertisementManager::IsBannerReady(), Korvo::AdNotImplementedError);
    EXPECT_THROW(AdvertisementManager::ShowBanner(), Korvo::AdNotImplementedError);
    EXPECT_THROW(AdvertisementManager::HideBanner(), Korvo::AdNotImplementedError);
}

}  // namespace
