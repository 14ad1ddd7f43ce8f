// [KorvoSettings] Defaults, the shipped record, field type errors, unknown keys and keeping secrets out of the log.
#include "framework/settings/KorvoSettingsLoader.h"

#include "platform/log/Log.h"
#include "platform/storage/AtomicFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace Korvo;

// These values apply whenever a record leaves a key out, so changing one changes the behaviour of
// every record that relies on it.
TEST(KorvoSettings, NewRecordStartsWithTheAuthoredDefaults) {
    const KorvoSettings s;
    EXPECT_FALSE(s.LoadAdvertisementModule);
    EXPECT_TRUE(s.enableInterstitial);
    EXPECT_TRUE(s.enableRewardedVideo);
    EXPECT_TRUE(s.enableBanner);
    EXPECT_EQ(s.bannerPosition, BannerPosition::bottom);
    EXPECT_TRUE(s.advertisementProviders.empty());
    EXPECT_TRUE(s.AppLovin_SDK_KEY.empty());
    EXPECT_EQ(s.animationTime, 3);
    EXPECT_TRUE(s.encryptedPreferences);
    EXPECT_EQ(s.localizationLanguage, "base");
    EXPECT_TRUE(s.sceneToLoad.empty());
    EXPECT_FALSE(s.ToastTemplate);
    // Sub-records are absent until a record names them. The condition joins them with "or", so a
    // single one being present would fail it.
    EXPECT_FALSE(s.analyticsSettings || s.rateSettings || s.notificationsSettings);

    // Built directly because a new settings record holds no sub-record to look into. A sub-record
    // named in the JSON starts from these values and not from zeros.
    const AnalyticsSettings a;
    EXPECT_EQ(a.dayToTrackRetention, (std::vector<int>{3, 7, 28}));
    EXPECT_EQ(a.numberOfInterstitialsToTrack, (std::vector<int>{100, 200, 300}));
    EXPECT_EQ(a.numberOfRewardedToTrack, (std::vector<int>{25, 50, 100}));
    EXPECT_TRUE(a.SingularAPIKey.empty() && a.SingularAPISecret.empty());

    const RateSettings r;
    EXPECT_EQ(r.rateGooglePlayURL, "market://details?id=");
    EXPECT_EQ(r.firstTriggerInMinutes, 90);
    EXPECT_EQ(r.intervalMinutes, 20);
    EXPECT_EQ(r.debugTriggerInMinutes, 5);
    EXPECT_EQ(r.afterNumLaunches, 10);
    EXPECT_TRUE(r.useNumLaunches && r.launchAtStartup);
    EXPECT_FALSE(r.useFirstTrigger || r.isAmazonStore || r.activateCrosspromo);

    // The hours match the names: one day is 24, three days are 72 and seven days are 168. The
    // whole list is compared, so the order of the reminders counts too.
    const std::vector<Notification> reminders{
        {"1days", "We miss you!", "Come play with us!", 24},
        {"3days", "We miss you!", "Come play with us!", 72},
        {"7days", "We really miss you!", "Come play with us!", 168},
    };
    EXPECT_EQ(NotificationsSettings{}.ReminderNotifications, reminders);
    EXPECT_EQ(LocalizedFont{}.language, "base");
}

// The lowest stored value no line of the table has: what a record may not name.
template <class E>
int FirstUnusedValue() {
    // Counts up from zero until no table line has the value: a table with 0, 1 and 3 would give 2.
    // The table is finite, so the search ends, and the result stays right when a member is added.
    int value = 0;
    // Captures the counter by reference, so each call tests the value just raised by the loop.
    const auto used = [&value] {
        for (const auto& entry : EnumMemberTable(E{}))
            if (static_cast<int>(entry.first) == value) return true;
        return false;
    };
    while (used()) ++value;
    return value;
}

// Every line of a provider table reads back by its name and by its number, inside a list as the
// record holds them; the first value past the table is refused with the field named.
template <class E>
void ExpectTableReadsBack(const std::string& field, std::vector<E> KorvoSettings::*list) {
    // Each member is written twice into one list, first by name and then by number; AdMobBidding
    // becomes ["AdMobBidding", 6]. Both entries must come back as the same member, which also
    // shows that the list keeps duplicates. Two table lines sharing a number but not a name would
    // fail the name check.
    for (const auto& [member, name] : EnumMemberTable(E{})) {
        EXPECT_EQ(EnumMemberName(member), name);
        const std::string number = std::to_string(static_cast<int>(member));
        const auto result =
            ParseKorvoSettings(R"({")" + field + R"(": [")" + std::string(name) + R"(", )" + number + "]}");
        ASSERT_TRUE(result) << result.error;
        EXPECT_EQ((*result.settings).*list, (std::vector{member, member})) << name;
    }
    // The refused value stands first in its list, so the error must name the field with index [0],
    // followed by the number itself.
    const int unused = FirstUnusedValue<E>();
    const auto refused = ParseKorvoSettings(R"({")" + field + R"(": [)" + std::to_string(unused) + "]}");
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.error,
              "Dravel Settings: field \"" + field + "[0]\" has no member numbered " + std::to_string(unused));
}

// Passing the list as a member pointer lets one helper serve both provider types. The numbers
// checked at the end are pinned because records may store members by number: renumbering one would
// silently change what such a record means. Names are matched with their case, so "Top" is not
// "top".
TEST(KorvoSettings, EnumMembersReadByTheirAuthoredNames) {
    ExpectTableReadsBack("advertisementProviders", &KorvoSettings::advertisementProviders);
    ExpectTableReadsBack("analyticsProviders", &KorvoSettings::analyticsProviders);
    EXPECT_EQ(ParseEnumMember<BannerPosition>("top"), BannerPosition::top);
    EXPECT_FALSE(ParseEnumMember<BannerPosition>("Top"));
    EXPECT_EQ(EnumMemberName(AdvertisementProviders::LumioAds), "LumioAds");
    EXPECT_EQ(static_cast<int>(AdvertisementProviders::AdMobBidding), 6);
    EXPECT_EQ(static_cast<int>(AnalyticsProviders::Ironsource), 5);
}

// Covers nesting, lists and null in one record. Every key in it is known, so the parse must also
// leave no warning behind.
TEST(KorvoSettings, KeysOverrideDefaultsAndSubRecordsStartFromTheirOwnDefaults) {
    Engine::LogCapture log;
    const auto result = ParseKorvoSettings(R"({
        "fromLevel": 4, "bannerPosition": "top", "advertisementProviders": ["Ironsource", "AdMob"],
        "analyticsProviders": ["Singular", "Facebook"], "TestDeviceIds": ["a", "b"],
        "analyticsSettings": {"rate": true},
        "rateSettings": {"afterNumLaunches": 3},
        "notificationsSettings": {"ReminderNotifications": [{"ID": "x", "Hours": 2}]},
        "localizedFonts": [{"language": "vi", "font": "fonts/vi"}],
        "splashPanel": "Splash", "ToastTemplate": null, "sceneToLoad": "Game"
    })");
    ASSERT_TRUE(result) << result.error;
    const KorvoSettings& s = *result.settings;
    EXPECT_EQ(s.fromLevel, 4);
    EXPECT_EQ(s.bannerPosition, BannerPosition::top);
    EXPECT_EQ(s.advertisementProviders,
              (std::vector{AdvertisementProviders::Ironsource, AdvertisementProviders::AdMob}));
    EXPECT_EQ(s.analyticsProviders, (std::vector{AnalyticsProviders::Singular, AnalyticsProviders::Facebook}));
    EXPECT_EQ(s.TestDeviceIds, (std::vector<std::string>{"a", "b"}));
    ASSERT_TRUE(s.analyticsSettings);
    EXPECT_TRUE(s.analyticsSettings->rate);
    // Only "rate" was given for this sub-record, so the retention days keep their default. The
    // same holds for the rate interval of 20 beside the changed launch count.
    EXPECT_EQ(s.analyticsSettings->dayToTrackRetention, (std::vector<int>{3, 7, 28}));
    ASSERT_TRUE(s.rateSettings);
    EXPECT_EQ(s.rateSettings->afterNumLaunches, 3);
    EXPECT_EQ(s.rateSettings->intervalMinutes, 20);
    ASSERT_TRUE(s.notificationsSettings);
    // A list in the record replaces the default list and is not merged with it: the three default
    // reminders are gone. Within the new entry the texts that were left out are empty, and they
    // are not taken from a default reminder.
    EXPECT_EQ(s.notificationsSettings->ReminderNotifications, (std::vector<Notification>{{"x", "", "", 2}}));
    EXPECT_EQ(s.localizedFonts, (std::vector<LocalizedFont>{{"vi", {"fonts/vi"}}}));
    EXPECT_EQ(s.splashPanel.name, "Splash");
    EXPECT_FALSE(s.ToastTemplate);
    EXPECT_EQ(s.sceneToLoad, "Game");
    EXPECT_EQ(s.animationTime, 3);
    EXPECT_TRUE(log.Texts(Engine::LogLevel::Warning).empty());
}

// Names and numbers may be mixed within one list, and the order of the record is kept: 6, "AdMob"
// and 0 become AdMobBidding, AdMob and Pellam.
TEST(KorvoSettings, EnumsReadByNumberTooAndNullTextReadsAsNone) {
    const auto result = ParseKorvoSettings(R"({
        "bannerPosition": 0, "advertisementProviders": [6, "AdMob", 0], "analyticsProviders": [5],
        "sceneToLoad": null, "localizationLanguage": null, "rateSettings": {"rateIOSURL": null}
    })");
    ASSERT_TRUE(result) << result.error;
    const KorvoSettings& s = *result.settings;
    EXPECT_EQ(s.bannerPosition, BannerPosition::top);
    EXPECT_EQ(s.advertisementProviders, (std::vector{AdvertisementProviders::AdMobBidding,
                                                     AdvertisementProviders::AdMob, AdvertisementProviders::Pellam}));
    EXPECT_EQ(s.analyticsProviders, std::vector{AnalyticsProviders::Ironsource});
    EXPECT_EQ(s.sceneToLoad, "");
    // Null is not the same as leaving the key out: the default "base" is overwritten with empty
    // text.
    EXPECT_EQ(s.localizationLanguage, "");
    ASSERT_TRUE(s.rateSettings);
    EXPECT_EQ(s.rateSettings->rateIOSURL, "");
}

// One bad field rejects the whole record, so a caller never gets settings that are half filled in.
TEST(KorvoSettings, BadRecordsFailWithATextNamingTheField) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Nothing is converted to make a value fit: 2.5 is not rounded, "10" is not read as a number
    // and true is not taken as 1. Errors inside sub-records carry the full path, with list
    // positions counted from zero, so the second reminder's hours are reported as
    // ReminderNotifications[1].Hours.
    const Case cases[] = {
        {R"({"enableBanner": "yes"})", R"(Dravel Settings: field "enableBanner" must be true or false)"},
        {R"({"fromLevel": 1e300})", R"(Dravel Settings: field "fromLevel" must be an integer within range)"},
        {R"({"animationTime": 2.5})", R"(Dravel Settings: field "animationTime" must be an integer within range)"},
        {R"({"sceneToLoad": 5})", R"(Dravel Settings: field "sceneToLoad" must be a string, or null)"},
        {R"({"bannerPosition": "middle"})", R"(Dravel Settings: field "bannerPosition" has no member named "middle")"},
        {R"({"bannerPosition": 2})", R"(Dravel Settings: field "bannerPosition" has no member numbered 2)"},
        {R"({"bannerPosition": -1})", R"(Dravel Settings: field "bannerPosition" has no member numbered -1)"},
        {R"({"bannerPosition": true})",
         R"(Dravel Settings: field "bannerPosition" must be the name or number of a member)"},
        {R"({"bannerPosition": 0.5})",
         R"(Dravel Settings: field "bannerPosition" must be the name or number of a member)"},
        {R"({"advertisementProviders": ["Ironsource", "Unity"]})",
         R"(Dravel Settings: field "advertisementProviders[1]" has no member named "Unity")"},
        {R"({"analyticsProviders": "Singular"})", R"(Dravel Settings: field "analyticsProviders" must be a list)"},
        {R"({"rateSettings": {"afterNumLaunches": "10"}})",
         R"(Dravel Settings: field "rateSettings.afterNumLaunches" must be an integer within range)"},
        {R"({"rateSettings": []})", R"(Dravel Settings: field "rateSettings" must be an object)"},
        {R"({"notificationsSettings": {"ReminderNotifications": [{"ID": "a"}, {"Hours": true}]}})",
         R"(Dravel Settings: field "notificationsSettings.ReminderNotifications[1].Hours" must be an integer within range)"},
        {R"({"analyticsSettings": {"levelsToTrack": [1, null]}})",
         R"(Dravel Settings: field "analyticsSettings.levelsToTrack[1]" must be an integer within range)"},
        {R"({"logoSoundClip": 3})",
         R"(Dravel Settings: field "logoSoundClip" must be the resource name of an asset, or null)"},
        {R"([1, 2])", "Dravel Settings: the record must be a JSON object"},
        {"", nullptr},
        {R"({"sceneToLoad": "Game",)", nullptr},
    };
    for (const Case& c : cases) {
        const auto result = ParseKorvoSettings(c.json);
        EXPECT_FALSE(result) << c.json;
        EXPECT_FALSE(result.settings) << c.json;
        // A null error marks text that is not valid JSON, such as empty input or an object cut off
        // after a comma. The rest of that message is the parser's own wording, so only the prefix
        // is compared; searching backwards from position 0 finds it at the very start or not at
        // all.
        if (c.error)
            EXPECT_EQ(result.error, c.error);
        else
            EXPECT_EQ(result.error.rfind("Dravel Settings: malformed JSON: ", 0), 0u) << result.error;
    }
}

// A misspelt key is no error, so the record still loads and the warning is the only sign of it.
// Keys inside sub-records are reported with their path.
TEST(KorvoSettings, UnknownKeysAreWarnedAboutAndSkipped) {
    Engine::LogCapture log;
    const auto result =
        ParseKorvoSettings(R"({"sceneToLoad": "Game", "sceneToLaod": "X", "rateSettings": {"afterLevels": 1}})");
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(result.settings->sceneToLoad, "Game");
    EXPECT_TRUE(log.Contains(R"(Dravel Settings: unknown key "sceneToLaod" ignored)"));
    EXPECT_TRUE(log.Contains(R"(Dravel Settings: unknown key "rateSettings.afterLevels" ignored)"));

    // A hostile key forges no line and stays short.
    log.Clear();
    // The raw string passes \n to the parser as a JSON escape, so the key really holds a line
    // break, which the log must show as \x0a. The second key has 100000 characters, of which 64
    // are kept and 99936 reported as cut.
    ASSERT_TRUE(ParseKorvoSettings(R"({"a\n[error] forged": 1, ")" + std::string(100000, 'k') + R"(": 2})"));
    EXPECT_TRUE(log.Contains(R"(Dravel Settings: unknown key "a\x0a[error] forged" ignored)"));
    // One warning for each key and no third line: an unescaped line break could have looked like
    // an entry of its own.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_LT(log.Lines()[1].text.size(), 200u);
    EXPECT_TRUE(log.Lines()[1].text.ends_with(R"(...[+99936 bytes]" ignored)")) << log.Lines()[1].text;
}

TEST(KorvoSettings, KeysAndSecretsNeverReachTheLog) {
    constexpr const char* secret = "0123456789abcdef0123456789abcdef";
    Engine::LogCapture log;
    // The unknown key "extra" makes the parse write a warning, so the log is not simply empty when
    // it is searched for the secret at the end.
    const std::string good = std::string(R"({"AppLovin_SDK_KEY": ")") + secret +
                             R"(", "analyticsSettings": {"SingularAPISecret": ")" + secret + R"("}, "extra": 1})";
    const auto loaded = ParseKorvoSettings(good);
    ASSERT_TRUE(loaded) << loaded.error;
    // The value itself must still arrive whole in the settings; it is only kept out of messages.
    EXPECT_EQ(loaded.settings->analyticsSettings->SingularAPISecret, secret);

    // A broken string holding the secret: the parser's message would quote it.
    const auto broken = ParseKorvoSettings(std::string(R"({"Ironsource_AppKeyAndroid": ")") + secret + "\n\"}");
    ASSERT_FALSE(broken);
    EXPECT_EQ(broken.error.find(secret), std::string::npos) << broken.error;

    // Checked last so that it covers both the successful and the failed parse.
    EXPECT_FALSE(log.ContainsPart(secret));
}

// All three resource roots point at the same empty folder, so the first load finds no record in
// any of them and reports its own error, distinct from malformed JSON.
TEST(KorvoSettings, LoadReadsTheResourceOrReportsItMissing) {
    TestSupport::TempDir dir;
    const Engine::Resources resources({dir.path(), dir.path(), dir.path()});
    const auto missing = LoadKorvoSettings(resources);
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.error, "Dravel Settings not found!");

    // The unnamed stream is destroyed at the end of this statement, which closes and flushes the
    // file before it is loaded. The same resources object is used again, so an earlier miss must
    // not be remembered.
    std::ofstream(dir / "DravelSettings.json") << R"({"animationTime": 5})";
    const auto loaded = LoadKorvoSettings(resources);
    ASSERT_TRUE(loaded) << loaded.error;
    EXPECT_EQ(loaded.settings->animationTime, 5);
}

// Reads the record from the default resource roots and not from a test folder, so an edit to the
// game's own settings can fail here without any change to the code.
TEST(KorvoSettings, ShippedRecordConfiguresThisGame) {
    Engine::LogCapture log;
    const Engine::Resources resources(Engine::Resources::DefaultRoots());
    const auto result = LoadKorvoSettings(resources);
    ASSERT_TRUE(result) << result.error;
    const KorvoSettings& s = *result.settings;
    EXPECT_EQ(s.sceneToLoad, "Game");
    // Which networks and services it switches on is the ads' and analytics' own check.
    EXPECT_FALSE(s.advertisementProviders.empty() || s.analyticsProviders.empty());
    EXPECT_TRUE(s.LoadAnalyticsModule && s.LoadRateManager);
    // Stops the test if a sub-record is absent, since the lines below dereference all three.
    ASSERT_TRUE(s.analyticsSettings && s.rateSettings && s.notificationsSettings);
    EXPECT_TRUE(s.rateSettings->launchAtStartup);
    // The store addresses name this game, not just the store.
    EXPECT_EQ(s.rateSettings->rateGooglePlayURL, "market://details?id=com.korvo.tileloop");
    EXPECT_EQ(s.rateSettings->rateAmazonURL, "https://www.amazon.com/gp/mas/dl/android?p=com.korvo.tileloop");
    EXPECT_EQ(s.notificationsSettings->ReminderNotifications.size(), 3u);
    // The record in the resources must carry none of these keys or secrets; filling one in there
    // fails the test.
    EXPECT_TRUE(s.analyticsSettings->SingularAPIKey.empty() && s.analyticsSettings->SingularAPISecret.empty());
    EXPECT_TRUE(s.Ironsource_AppKeyAndroid.empty() && s.AppLovin_SDK_KEY.empty());
    EXPECT_TRUE(s.ToastTemplate && s.logoCorporationSprite && s.logoSoundClip);
    // An unknown key would load without an error, so the absence of warnings is what shows that
    // the shipped record has no misspelt one.
    EXPECT_TRUE(log.Texts(Engine::LogLevel::Warning).empty());
}

}  // namespace
