// Settings record reader: one field list per record type, walked by a reader that checks each value's type.
#include "framework/settings/KorvoSettingsLoader.h"

#include <algorithm>
#include <type_traits>
#include <vector>

#include "platform/json/Json.h"
#include "platform/log/Log.h"

namespace Korvo {
namespace {

using Engine::Json;

// Starts the errors built while parsing and the unknown-key warning, so they can be found in the
// log. A resource that cannot be loaded reports kSettingsNotFoundError instead.
constexpr std::string_view kErrorPrefix = "Dravel Settings: ";
// Limit passed to Log::Escape for text taken from the record: unknown keys and enum names that
// match no member.
constexpr std::size_t kMaxQuotedLength = 64;

// Field lists in the authored order. Keep in step with KorvoSettings.h.
template <class Visit>
void VisitFields(Visit& visit, AnalyticsSettings& s) {
    // The string is the exact JSON key. The list order, not the order in the JSON, decides which
    // of several bad fields is reported, because reading stops at the first error.
    visit("dayToTrackRetention", s.dayToTrackRetention);
    visit("homeScreen", s.homeScreen);
    visit("login", s.login);
    visit("share", s.share);
    visit("invite", s.invite);
    visit("rate", s.rate);
    visit("levelsToTrack", s.levelsToTrack);
    visit("movesAdded", s.movesAdded);
    visit("coinsAdded", s.coinsAdded);
    visit("numberOfInterstitialsToTrack", s.numberOfInterstitialsToTrack);
    visit("numberOfRewardedToTrack", s.numberOfRewardedToTrack);
    visit("trackAdView4LTV", s.trackAdView4LTV);
    visit("SingularAPIKey", s.SingularAPIKey);
    visit("SingularAPISecret", s.SingularAPISecret);
}

template <class Visit>
void VisitFields(Visit& visit, RateSettings& s) {
    visit("rateGooglePlayURL", s.rateGooglePlayURL);
    visit("rateIOSURL", s.rateIOSURL);
    visit("rateAmazonURL", s.rateAmazonURL);
    visit("isAmazonStore", s.isAmazonStore);
    visit("useFirstTrigger", s.useFirstTrigger);
    visit("firstTriggerInMinutes", s.firstTriggerInMinutes);
    visit("intervalMinutes", s.intervalMinutes);
    visit("afterLevel", s.afterLevel);
    visit("debugTriggerInMinutes", s.debugTriggerInMinutes);
    visit("rateDialog", s.rateDialog);
    visit("activateCrosspromo", s.activateCrosspromo);
    visit("useNumLaunches", s.useNumLaunches);
    visit("afterNumLaunches", s.afterNumLaunches);
    visit("launchAtStartup", s.launchAtStartup);
}

// Applied to each element of the reminder list. No field is required: a reminder written without
// Hours keeps 0.
template <class Visit>
void VisitFields(Visit& visit, Notification& n) {
    visit("ID", n.ID);
    visit("Title", n.Title);
    visit("Text", n.Text);
    visit("Hours", n.Hours);
}

template <class Visit>
void VisitFields(Visit& visit, NotificationsSettings& s) {
    // A list in the JSON replaces the three default reminders as a whole, and [] leaves none. The
    // defaults stay only when the key is absent.
    visit("ReminderNotifications", s.ReminderNotifications);
}

template <class Visit>
void VisitFields(Visit& visit, LocalizedFont& f) {
    visit("language", f.language);
    visit("font", f.font);
}

template <class Visit>
void VisitFields(Visit& visit, KorvoSettings& s) {
    visit("LoadAdvertisementModule", s.LoadAdvertisementModule);
    visit("enableInterstitial", s.enableInterstitial);
    visit("fromLevel", s.fromLevel);
    visit("interstitialMinSeconds", s.interstitialMinSeconds);
    visit("enableRewardedVideo", s.enableRewardedVideo);
    visit("videoRewardAmount", s.videoRewardAmount);
    visit("enableBanner", s.enableBanner);
    visit("bannerPosition", s.bannerPosition);
    visit("advertisementProviders", s.advertisementProviders);
    visit("Pellam_AppKeyAndroid", s.Pellam_AppKeyAndroid);
    visit("Pellam_AppKeyIOS", s.Pellam_AppKeyIOS);
    visit("AdMob_AppKeyAndroid", s.AdMob_AppKeyAndroid);
    visit("AdMob_AppKeyIOS", s.AdMob_AppKeyIOS);
    visit("AdMobBidding_BannerKeyAndroid", s.AdMobBidding_BannerKeyAndroid);
    visit("AdMobBidding_InterstitialKeyAndroid", s.AdMobBidding_InterstitialKeyAndroid);
    visit("AdMobBidding_RewardedKeyAndroid", s.AdMobBidding_RewardedKeyAndroid);
    visit("AdMobBidding_BannerKeyIOS", s.AdMobBidding_BannerKeyIOS);
    visit("AdMobBidding_InterstitialKeyIOS", s.AdMobBidding_InterstitialKeyIOS);
    visit("AdMobBidding_RewardedKeyIOS", s.AdMobBidding_RewardedKeyIOS);
    visit("Ironsource_AppKeyAndroid", s.Ironsource_AppKeyAndroid);
    visit("Ironsource_AppKeyIOS", s.Ironsource_AppKeyIOS);
    visit("LumioAds_GameIdAndroid", s.LumioAds_GameIdAndroid);
    visit("LumioAds_GameIdIOS", s.LumioAds_GameIdIOS);
    visit("AppLovin_SDK_KEY", s.AppLovin_SDK_KEY);
    visit("AppLovin_Interstitial_Android_AppUnitID", s.AppLovin_Interstitial_Android_AppUnitID);
    visit("AppLovin_Rewarded_Android_AppUnitID", s.AppLovin_Rewarded_Android_AppUnitID);
    visit("AppLovin_Banner_Android_AppUnitID", s.AppLovin_Banner_Android_AppUnitID);
    visit("AppLovin_Interstitial_iOS_AppUnitID", s.AppLovin_Interstitial_iOS_AppUnitID);
    visit("AppLovin_Rewarded_iOS_AppUnitID", s.AppLovin_Rewarded_iOS_AppUnitID);
    visit("AppLovin_Banner_iOS_AppUnitID", s.AppLovin_Banner_iOS_AppUnitID);
    visit("ChartboostTemplate", s.ChartboostTemplate);
    visit("activateLog", s.activateLog);
    visit("TestDeviceIds", s.TestDeviceIds);
    visit("LoadAnalyticsModule", s.LoadAnalyticsModule);
    // An optional sub-record has three outcomes: an absent key or null leaves it unset, while {}
    // creates a record holding its defaults.
    visit("analyticsSettings", s.analyticsSettings);
    visit("analyticsProviders", s.analyticsProviders);
    visit("KochavaConfigurationTemplate", s.KochavaConfigurationTemplate);
    visit("LoadRateManager", s.LoadRateManager);
    visit("androidIcon", s.androidIcon);
    visit("iosIcon", s.iosIcon);
    visit("rateSettings", s.rateSettings);
    visit("LoadNotificationsModule", s.LoadNotificationsModule);
    visit("notificationsSettings", s.notificationsSettings);
    visit("LoadLocalizationManager", s.LoadLocalizationManager);
    visit("localizationFile", s.localizationFile);
    visit("localizationLanguage", s.localizationLanguage);
    visit("localizedFonts", s.localizedFonts);
    visit("sceneToLoad", s.sceneToLoad);
    visit("animationTime", s.animationTime);
    visit("encryptedPreferences", s.encryptedPreferences);
    visit("logoBackgroundSprite", s.logoBackgroundSprite);
    visit("logoCorporationSprite", s.logoCorporationSprite);
    visit("logoSoundClip", s.logoSoundClip);
    visit("splashPanel", s.splashPanel);
    visit("ToastTemplate", s.ToastTemplate);
}

// Selects the list branch of ReadValue at compile time; the specialization below matches vectors
// of any element type.
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// Outside text quoted in an error: bounded, so a hostile record cannot flood the log.
std::string Quoted(std::string_view text) { return "\"" + Engine::Log::Escape(text, kMaxQuotedLength) + "\""; }

// The parser's message quotes the text it choked on, which may be part of a key; keep only where and why.
std::string WithoutQuotedInput(std::string message) {
    // Keeps what stands before the marker: "bad value; last read: 'abc'" becomes "bad value". A
    // message without the marker is returned whole.
    if (const auto cut = message.find("; last read:"); cut != std::string::npos) message.resize(cut);
    return message;
}

// Reads the fields of one JSON object into a record; remembers the first error and stops there.
class FieldReader {
  public:
    // Keeps references to the object and the error, so both must outlive the reader. Nested
    // readers receive the same error string, which is how a failure deep in a sub-record also
    // stops the readers around it.
    FieldReader(const Json& object, std::string prefix, std::string& error)
        : _object(object), _prefix(std::move(prefix)), _error(error) {}

    // Called by VisitFields once per listed field; the target's type picks the ReadValue overload.
    // A missing key is no error.
    template <class T>
    void operator()(std::string_view key, T& target) {
        _known.push_back(key);
        if (!_error.empty()) return;
        // An absent key leaves the target untouched, so the default from KorvoSettings.h stands:
        // without "interstitialMinSeconds" the value remains 60.
        if (const Json* value = Engine::JsonMember(_object, key)) ReadValue(*value, _prefix + std::string(key), target);
    }

    // Call only after VisitFields, which fills _known; before that every key would count as
    // unknown. An unknown key is only logged and does not fail the load.
    void WarnUnknownKeys() const {
        if (!_error.empty()) return;
        for (const auto& [key, value] : _object.items())
            if (std::find(_known.begin(), _known.end(), key) == _known.end())
                Engine::Log::Warning(std::string(kErrorPrefix) + "unknown key " + Quoted(_prefix + key) + " ignored");
    }

  private:
    // Names the full path of the field, for example
    // "notificationsSettings.ReminderNotifications[1].Hours" for a bad delay in the second
    // reminder. The rejected value is not put in the message, since it may be a key; only an
    // unmatched enum name is quoted, by its caller.
    void Fail(const std::string& path, std::string_view what) {
        _error = std::string(kErrorPrefix) + "field \"" + path + "\" " + std::string(what);
    }

    void ReadValue(const Json& value, const std::string& path, bool& out) {
        if (auto v = Engine::JsonToBool(value))
            out = *v;
        else
            Fail(path, "must be true or false");
    }
    void ReadValue(const Json& value, const std::string& path, int& out) {
        if (auto v = Engine::JsonToInt(value))
            out = *v;
        else
            Fail(path, "must be an integer within range");
    }
    void ReadValue(const Json& value, const std::string& path, std::string& out) {
        // Null differs from an absent key: null for "rateIOSURL" empties the address, while
        // leaving the key out keeps the default one.
        if (value.is_null())
            out.clear();  // none, as for asset references and sub-records
        else if (auto v = Engine::JsonToString(value))
            out = std::move(*v);
        else
            Fail(path, "must be a string, or null");
    }
    void ReadValue(const Json& value, const std::string& path, AssetRef& out) {
        if (value.is_null())
            out = {};
        else if (auto v = Engine::JsonToString(value))
            out.name = std::move(*v);
        else
            Fail(path, "must be the resource name of an asset, or null");
    }

    // Takes the types without an overload of their own: enums, lists, optional sub-records and
    // nested records. For bool, int, string and AssetRef the plain overloads above win, being
    // exact matches that are not templates.
    template <class T>
    void ReadValue(const Json& value, const std::string& path, T& out) {
        if constexpr (std::is_enum_v<T>) {
            // Written by name, or by the stored number that the name stands for.
            if (const auto number = Engine::JsonToInt(value)) {
                const auto member = static_cast<T>(*number);
                // The cast alone does not prove that the number is a member, so a number without a
                // name is refused before the target is written.
                if (EnumMemberName(member).empty())
                    return Fail(path, "has no member numbered " + std::to_string(*number));
                out = member;
                return;
            }
            const auto name = Engine::JsonToString(value);
            if (!name) return Fail(path, "must be the name or number of a member");
            if (auto member = ParseEnumMember<T>(*name))
                out = *member;
            else
                Fail(path, "has no member named " + Quoted(*name));
        } else if constexpr (IsVector<T>::value) {
            if (!value.is_array()) return Fail(path, "must be a list");
            // Elements are collected in a local list and moved over only when all were read. The
            // result replaces the default list and is not merged with it: [1] for
            // "dayToTrackRetention" gives 1 alone, not 1, 3, 7, 28.
            T items;
            items.reserve(value.size());
            for (std::size_t i = 0; i < value.size() && _error.empty(); ++i) {
                // The new element starts with its type's defaults and is filled in place, its
                // index becoming part of the path.
                ReadValue(value[i], path + "[" + std::to_string(i) + "]", items.emplace_back());
            }
            if (_error.empty()) out = std::move(items);
        } else if constexpr (IsOptional<T>::value) {
            if (value.is_null()) {
                out.reset();
                return;
            }
            // Starts from the sub-record's defaults, so a partly written "rateSettings" still has
            // firstTriggerInMinutes 90. The same path is passed on, as the optional wrapper adds
            // no level to the JSON.
            typename T::value_type record;
            ReadValue(value, path, record);
            if (_error.empty()) out = std::move(record);
        } else {
            if (!value.is_object()) return Fail(path, "must be an object");
            // Each object gets its own reader and so its own list of known keys; a name valid in
            // one record is still unknown in another.
            FieldReader nested(value, path + ".", _error);
            VisitFields(nested, out);
            nested.WarnUnknownKeys();
        }
    }

    const Json& _object;
    const std::string _prefix;  // "rateSettings." for a sub-record's fields
    std::string& _error;
    // Views of the string literals in the field lists, which live as long as the program.
    std::vector<std::string_view> _known;
};

}  // namespace

// Returns either a record or an error text, never both. An empty object is accepted and gives a
// record of defaults.
SettingsLoadResult ParseKorvoSettings(std::string_view jsonText) {
    std::string parseError;
    const auto json = Engine::ParseJson(jsonText, &parseError);
    if (!json) return {nullptr, std::string(kErrorPrefix) + "malformed JSON: " + WithoutQuotedInput(parseError)};
    if (!json->is_object()) return {nullptr, std::string(kErrorPrefix) + "the record must be a JSON object"};

    auto settings = std::make_shared<KorvoSettings>();
    std::string error;
    // The reader refers into the parsed document, which therefore has to stay alive until the
    // warnings are done.
    FieldReader reader(*json, "", error);
    VisitFields(reader, *settings);
    // Fields read before the error are already set in the record, so it is dropped whole rather
    // than handed out half filled.
    if (!error.empty()) return {nullptr, std::move(error)};
    reader.WarnUnknownKeys();
    return {std::move(settings), {}};
}

// A resource that cannot be loaded is told apart from one that loads but does not parse, by its
// own error text.
SettingsLoadResult LoadKorvoSettings(const Engine::Resources& resources) {
    const auto text = resources.LoadText(kSettingsResourceName);
    if (!text) return {nullptr, std::string(kSettingsNotFoundError)};
    return ParseKorvoSettings(*text);
}

}  // namespace Korvo
