// Desktop stand-ins for the three analytics clients (attribution, app events, activity analytics): every
// call is appended as one JSON line to a file per service under "<user data>/analytics/", which
// tileloop-events summarises; each file is bounded (JsonLineFile keeps it and one previous part).
// Nothing leaves the machine. Main thread only.
//
// The attribution client's API secret is never written or logged; only whether one was given.
#pragma once

#include <filesystem>

#include "local/JsonLineFile.h"
#include "platform/services/IActivityAnalyticsSdk.h"
#include "platform/services/IAppEventsSdk.h"
#include "platform/services/IAttributionSdk.h"

namespace Engine {

struct Services;

// File names under the analytics folder; tools/events reads them (keep both in step).
inline constexpr const char* kAnalyticsLogFolder = "analytics";
inline constexpr const char* kAttributionLogFile = "attribution.jsonl";
inline constexpr const char* kAppEventsLogFile = "app_events.jsonl";
inline constexpr const char* kActivityAnalyticsLogFile = "activity_analytics.jsonl";

class LocalAttributionSdk final : public IAttributionSdk {
  public:
    explicit LocalAttributionSdk(const std::filesystem::path& file) : _file(file) {}
    void Configure(const std::string& apiKey, const std::string& apiSecret) override;
    void SetLimitDataSharing(bool limited) override;
    void TrackingOptIn() override;
    void SetCustomUserId(const std::string& userId) override;
    void Initialize() override;
    void Event(const std::string& name, const std::optional<nlohmann::ordered_json>& arguments) override;
    void AdRevenue(const AdRevenueRecord& record) override;
    void Flush() { _file.Flush(); }

  private:
    JsonLineFile _file;
};

class LocalAppEventsSdk final : public IAppEventsSdk {
  public:
    explicit LocalAppEventsSdk(const std::filesystem::path& file) : _file(file) {}
    bool IsInitialized() const override { return _initialized; }
    // Ready at once: onInitComplete runs before Init returns.
    void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity) override;
    void ActivateApp() override;
    void LogAppEvent(const std::string& name, std::optional<double> valueToSum,
                     const std::optional<nlohmann::ordered_json>& parameters) override;
    void Flush() { _file.Flush(); }

  private:
    JsonLineFile _file;
    bool _initialized = false;
};

class LocalActivityAnalyticsSdk final : public IActivityAnalyticsSdk {
  public:
    explicit LocalActivityAnalyticsSdk(const std::filesystem::path& file) : _file(file) {}
    void SetPrivacyRestriction(bool restricted, const std::string& reason) override;
    void SetAppUserId(const std::string& userId) override;
    void SetAppResources(const std::vector<std::string>& currencies, const std::vector<std::string>& userActions,
                         const std::vector<std::string>& placements) override;
    void Initialize(const std::string& appKey) override;
    void SendCustomActivity(const std::string& name, const std::optional<std::string>& attribute) override;
    void UpdateUserProgress(const std::string& levelName, const std::string& state, int score, int attempt) override;
    void UpdateResource(const ResourceUpdate& update) override;
    void ImpressionDataUpdate(const std::string& mediation, const std::string& allData) override;
    void Flush() { _file.Flush(); }

  private:
    JsonLineFile _file;
};

// The three together, as the app runner owns them.
class LocalAnalyticsSdks {
  public:
    explicit LocalAnalyticsSdks(const std::filesystem::path& userDataFolder);
    // Points the three analytics members of `services` at these clients.
    void Install(Services& services);
    // Syncs the three files (pause and quit).
    void Flush();

    LocalAttributionSdk attribution;
    LocalAppEventsSdk appEvents;
    LocalActivityAnalyticsSdk activityAnalytics;
};

}  // namespace Engine
