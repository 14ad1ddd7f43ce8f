// The activity-analytics service's client (IronSource analytics on a phone): user activities, progress,
// resources and ad impressions. Main thread only; the client lives as long as the services set.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Engine {

// A change of one in-game resource (a currency).
struct ResourceUpdate {
    std::string currency;
    int gained = 0;
    int consumed = 0;
    std::string placement;
    std::string userAction;
    int balance = 0;
};

class IActivityAnalyticsSdk {
  public:
    virtual ~IActivityAnalyticsSdk() = default;

    // Configuration before Initialize.
    virtual void SetPrivacyRestriction(bool restricted, const std::string& reason) = 0;  // reason: "GDPR"
    virtual void SetAppUserId(const std::string& userId) = 0;
    virtual void SetAppResources(const std::vector<std::string>& currencies,
                                 const std::vector<std::string>& userActions,
                                 const std::vector<std::string>& placements) = 0;
    // The app key is a public identifier of the app, not a secret.
    virtual void Initialize(const std::string& appKey) = 0;

    // A custom user activity, with one optional attribute text.
    virtual void SendCustomActivity(const std::string& name, const std::optional<std::string>& attribute) = 0;
    // A level's progress; state is "complete", "failed" or "started".
    virtual void UpdateUserProgress(const std::string& levelName, const std::string& state, int score, int attempt) = 0;
    virtual void UpdateResource(const ResourceUpdate& update) = 0;
    // An ad impression's full data text, as the mediation (e.g. "IRONSOURCE") reported it.
    virtual void ImpressionDataUpdate(const std::string& mediation, const std::string& allData) = 0;
};

}  // namespace Engine
