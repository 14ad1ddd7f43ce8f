// The desktop analytics clients: one JSON line per call.
#include "local/LocalAnalyticsSdks.h"

#include <utility>

#include "platform/registry/Services.h"

namespace Engine {

using Json = nlohmann::ordered_json;

// ---- attribution ----

void LocalAttributionSdk::Configure(const std::string& apiKey, const std::string& apiSecret) {
    // The payload holds the key as given but only a yes or no for the secret: Configure("k1", "")
    // records apiKey "k1" and apiSecretGiven false.
    _file.Append("Configure", Json{{"apiKey", apiKey}, {"apiSecretGiven", !apiSecret.empty()}});
}

void LocalAttributionSdk::SetLimitDataSharing(bool limited) {
    _file.Append("SetLimitDataSharing", Json{{"limited", limited}});
}

// Calls without arguments pass an explicit empty object, because a default-constructed Json would
// be null and not {}.
void LocalAttributionSdk::TrackingOptIn() { _file.Append("TrackingOptIn", Json::object()); }

void LocalAttributionSdk::SetCustomUserId(const std::string& userId) {
    _file.Append("SetCustomUserId", Json{{"userId", userId}});
}

void LocalAttributionSdk::Initialize() { _file.Append("Initialize", Json::object()); }

// The payload starts with the name alone and gains "arguments" only when the caller passed some,
// so a reader can tell "none given" (no such key) from an empty object ("arguments": {}).
void LocalAttributionSdk::Event(const std::string& name, const std::optional<Json>& arguments) {
    Json line{{"name", name}};
    if (arguments) line["arguments"] = *arguments;
    _file.Append("Event", line);
}

// Json here is nlohmann's ordered_json, so the keys keep the order in which they are listed below.
// The record's fields are copied as they are, with no check or conversion of revenue or currency.
void LocalAttributionSdk::AdRevenue(const AdRevenueRecord& r) {
    _file.Append("AdRevenue", Json{{"adPlatform", r.adPlatform},
                                   {"currency", r.currency},
                                   {"revenue", r.revenue},
                                   {"adUnitId", r.adUnitId},
                                   {"adUnitName", r.adUnitName},
                                   {"impressionId", r.impressionId},
                                   {"networkName", r.networkName},
                                   {"placementName", r.placementName},
                                   {"adType", r.adType}});
}

// ---- app events ----

void LocalAppEventsSdk::Init(std::function<void()> onInitComplete, std::function<void(bool)> /*onHideUnity*/) {
    // The line is appended before the callback runs, so whatever the callback logs through this
    // client comes after "Init" in the file.
    _file.Append("Init", Json::object());
    // Set before the callback, so code started from onInitComplete already gets true from
    // IsInitialized.
    _initialized = true;
    // Calling an empty std::function throws, hence the test. A second Init appends another line
    // and runs its own callback again; the other callback is neither kept nor called.
    if (onInitComplete) onInitComplete();
}

void LocalAppEventsSdk::ActivateApp() { _file.Append("ActivateApp", Json::object()); }

// Both extras are optional and are left out of the line when absent, so a plain event records its
// name alone.
void LocalAppEventsSdk::LogAppEvent(const std::string& name, std::optional<double> valueToSum,
                                    const std::optional<Json>& parameters) {
    Json line{{"name", name}};
    // This tests presence and not the value: a sum of 0 is still written, while nullopt leaves the
    // key out.
    if (valueToSum) line["valueToSum"] = *valueToSum;
    if (parameters) line["parameters"] = *parameters;
    _file.Append("LogAppEvent", line);
}

// ---- activity analytics ----

void LocalActivityAnalyticsSdk::SetPrivacyRestriction(bool restricted, const std::string& reason) {
    _file.Append("SetPrivacyRestriction", Json{{"restricted", restricted}, {"reason", reason}});
}

void LocalActivityAnalyticsSdk::SetAppUserId(const std::string& userId) {
    _file.Append("SetAppUserId", Json{{"userId", userId}});
}

// Each list becomes a JSON array in the caller's order, duplicates included; an empty list is
// written as [] and its key stays.
void LocalActivityAnalyticsSdk::SetAppResources(const std::vector<std::string>& currencies,
                                                const std::vector<std::string>& userActions,
                                                const std::vector<std::string>& placements) {
    _file.Append("SetAppResources",
                 Json{{"currencies", currencies}, {"userActions", userActions}, {"placements", placements}});
}

// Only records the key. Unlike the app events client this one keeps no initialized flag, so calls
// made before Initialize are appended just the same.
void LocalActivityAnalyticsSdk::Initialize(const std::string& appKey) {
    _file.Append("Initialize", Json{{"appKey", appKey}});
}

void LocalActivityAnalyticsSdk::SendCustomActivity(const std::string& name,
                                                   const std::optional<std::string>& attribute) {
    Json line{{"name", name}};
    // An attribute that is present but empty is written as ""; only nullopt drops the key.
    if (attribute) line["attribute"] = *attribute;
    _file.Append("SendCustomActivity", line);
}

void LocalActivityAnalyticsSdk::UpdateUserProgress(const std::string& levelName, const std::string& state, int score,
                                                   int attempt) {
    _file.Append("UpdateUserProgress",
                 Json{{"levelName", levelName}, {"state", state}, {"score", score}, {"attempt", attempt}});
}

// Gained, consumed and balance are recorded side by side as the caller computed them; nothing here
// checks that the balance follows from the other two.
void LocalActivityAnalyticsSdk::UpdateResource(const ResourceUpdate& u) {
    _file.Append("UpdateResource", Json{{"currency", u.currency},
                                        {"gained", u.gained},
                                        {"consumed", u.consumed},
                                        {"placement", u.placement},
                                        {"userAction", u.userAction},
                                        {"balance", u.balance}});
}

// allData is stored as one JSON string and not as a nested object, so if it holds JSON itself its
// quotes are escaped and a reader has to parse that field a second time.
void LocalActivityAnalyticsSdk::ImpressionDataUpdate(const std::string& mediation, const std::string& allData) {
    _file.Append("ImpressionDataUpdate", Json{{"mediation", mediation}, {"allData", allData}});
}

// ---- the set ----

LocalAnalyticsSdks::LocalAnalyticsSdks(const std::filesystem::path& userDataFolder)
    : attribution(userDataFolder / kAnalyticsLogFolder / kAttributionLogFile),
      appEvents(userDataFolder / kAnalyticsLogFolder / kAppEventsLogFile),
      activityAnalytics(userDataFolder / kAnalyticsLogFolder / kActivityAnalyticsLogFile) {}

// The services receive plain addresses of this object's members, so this object must stay in place
// and outlive every use of them. Other members of `services` are left alone.
void LocalAnalyticsSdks::Install(Services& services) {
    services.attribution = &attribution;
    services.appEvents = &appEvents;
    services.activityAnalytics = &activityAnalytics;
}

// Each client has its own file, so each needs its own flush; a client added to the set has to be
// added both here and in Install.
void LocalAnalyticsSdks::Flush() {
    attribution.Flush();
    appEvents.Flush();
    activityAnalytics.Flush();
}

}  // namespace Engine
