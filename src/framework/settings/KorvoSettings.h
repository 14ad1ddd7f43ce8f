// The framework's one configuration record: modules to run, ad and analytics services, rate prompt,
// reminders, localization and the start-up screen's assets. Shared read-only once loaded.
//
// Shipped as the packaged resource "DravelSettings" (assets/DravelSettings.json), read by
// KorvoSettingsLoader.h: the JSON keys are the field names below, enums are written by member name,
// asset references by resource name. Adding a field here means adding it to the loader's table too.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/settings/SettingsEnums.h"

namespace Korvo {

// A reference to an asset of the app (sprite, sound clip, screen template, font, configuration object)
// by its resource name; the reader resolves it. An empty name is no reference.
struct AssetRef {
    std::string name;

    bool IsSet() const { return !name.empty(); }
    explicit operator bool() const { return IsSet(); }
    bool operator==(const AssetRef&) const = default;
};

struct AnalyticsSettings {
    std::vector<int> dayToTrackRetention{3, 7, 28};
    bool homeScreen = false;
    bool login = false;
    bool share = false;
    bool invite = false;
    bool rate = false;
    std::vector<int> levelsToTrack;  // empty reports no level
    bool movesAdded = false;
    bool coinsAdded = false;
    std::vector<int> numberOfInterstitialsToTrack{100, 200, 300};
    std::vector<int> numberOfRewardedToTrack{25, 50, 100};
    bool trackAdView4LTV = false;
    // Secrets: empty unless the shipped record provides them; never logged or shown.
    std::string SingularAPIKey;
    std::string SingularAPISecret;
};

struct RateSettings {
    std::string rateGooglePlayURL = "market://details?id=";
    std::string rateIOSURL = "https://apps.apple.com/app/id";
    std::string rateAmazonURL = "https://www.amazon.com/gp/mas/dl/android?p=";
    bool isAmazonStore = false;
    bool useFirstTrigger = false;
    int firstTriggerInMinutes = 90;
    int intervalMinutes = 20;
    int afterLevel = 20;            // kept in the record; the prompt decision does not use it
    int debugTriggerInMinutes = 5;  // replaces both play-time triggers in development builds
    AssetRef rateDialog;            // screen template
    bool activateCrosspromo = false;
    bool useNumLaunches = true;
    int afterNumLaunches = 10;
    bool launchAtStartup = true;
};

// One reminder; an empty Title means the app's product name.
struct Notification {
    std::string ID;
    std::string Title;
    std::string Text;
    int Hours = 0;  // delay after scheduling

    bool operator==(const Notification&) const = default;
};

struct NotificationsSettings {
    std::vector<Notification> ReminderNotifications{
        {"1days", "We miss you!", "Come play with us!", 24},
        {"3days", "We miss you!", "Come play with us!", 72},
        {"7days", "We really miss you!", "Come play with us!", 168},
    };
};

struct LocalizedFont {
    std::string language = "base";
    AssetRef font;

    bool operator==(const LocalizedFont&) const = default;
};

// Fields in the authored order. Sub-records are none until the shipped record provides them; a module
// that needs a missing sub-record fails (the record is not validated beyond types).
struct KorvoSettings {
    // Advertising
    bool LoadAdvertisementModule = false;  // no module consults it
    bool enableInterstitial = true;
    int fromLevel = 0;
    // Shortest real time between two interstitials, beside the level pacing; 0 turns the cap off.
    int interstitialMinSeconds = 60;
    bool enableRewardedVideo = true;
    int videoRewardAmount = 0;
    bool enableBanner = true;
    BannerPosition bannerPosition = BannerPosition::bottom;
    std::vector<AdvertisementProviders> advertisementProviders;  // position = priority

    // Service keys and ids: empty unless the shipped record provides them; never logged or shown.
    std::string Pellam_AppKeyAndroid;
    std::string Pellam_AppKeyIOS;
    std::string AdMob_AppKeyAndroid;
    std::string AdMob_AppKeyIOS;
    std::string AdMobBidding_BannerKeyAndroid;
    std::string AdMobBidding_InterstitialKeyAndroid;
    std::string AdMobBidding_RewardedKeyAndroid;
    std::string AdMobBidding_BannerKeyIOS;
    std::string AdMobBidding_InterstitialKeyIOS;
    std::string AdMobBidding_RewardedKeyIOS;
    std::string Ironsource_AppKeyAndroid;  // also read by the IronSource analytics controller
    std::string Ironsource_AppKeyIOS;
    std::string LumioAds_GameIdAndroid;
    std::string LumioAds_GameIdIOS;
    std::string AppLovin_SDK_KEY;  // kept in the record; no module reads it
    std::string AppLovin_Interstitial_Android_AppUnitID;
    std::string AppLovin_Rewarded_Android_AppUnitID;
    std::string AppLovin_Banner_Android_AppUnitID;
    std::string AppLovin_Interstitial_iOS_AppUnitID;
    std::string AppLovin_Rewarded_iOS_AppUnitID;
    std::string AppLovin_Banner_iOS_AppUnitID;
    AssetRef ChartboostTemplate;             // screen template; no module reads it
    bool activateLog = false;                // IronSource integration check at start
    std::vector<std::string> TestDeviceIds;  // no module reads it

    // Analytics
    bool LoadAnalyticsModule = false;
    std::optional<AnalyticsSettings> analyticsSettings;
    std::vector<AnalyticsProviders> analyticsProviders;  // priority order
    AssetRef KochavaConfigurationTemplate;               // configuration object

    // Rate prompt
    bool LoadRateManager = false;
    AssetRef androidIcon;  // sprite shown in the rate dialog
    AssetRef iosIcon;      // sprite; no module reads it
    std::optional<RateSettings> rateSettings;

    // Reminders
    bool LoadNotificationsModule = false;  // no module consults it
    std::optional<NotificationsSettings> notificationsSettings;

    // Localization
    bool LoadLocalizationManager = false;  // no module consults it
    std::string localizationFile;          // base name, without ".json"
    std::string localizationLanguage = "base";
    std::vector<LocalizedFont> localizedFonts;

    // Start-up
    std::string sceneToLoad;  // empty: start-up stays on the logo
    int animationTime = 3;    // seconds the logo stays
    bool encryptedPreferences = true;
    AssetRef logoBackgroundSprite;
    AssetRef logoCorporationSprite;
    AssetRef logoSoundClip;
    AssetRef splashPanel;    // screen template
    AssetRef ToastTemplate;  // screen template
};

}  // namespace Korvo
