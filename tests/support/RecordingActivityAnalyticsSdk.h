// Test fake of the activity-analytics client: every call recorded as one line of text, in order.
#pragma once

#include <string>
#include <vector>

#include "platform/services/IActivityAnalyticsSdk.h"

namespace Testing {

// Stands in for the analytics client by turning each overridden call into a line appended to
// calls, with no other effect. The method name comes first and the arguments follow in a fixed
// order, so a test can compare whole lines and also check the order across different methods. List
// arguments pass through Joined to become one comma-separated word group.
class RecordingActivityAnalyticsSdk final : public Engine::IActivityAnalyticsSdk {
  public:
    std::vector<std::string> calls;  // e.g. "SendCustomActivity Coins_Added |Rate|10|", "Initialize key"

    static std::string Joined(const std::vector<std::string>& items) {
        std::string text;
        // The comma depends on the text so far, so "a" and "b" give "a,b", and an empty list gives
        // empty text.
        for (const std::string& item : items) text += (text.empty() ? "" : ",") + item;
        return text;
    }
    void SetPrivacyRestriction(bool restricted, const std::string& reason) override {
        calls.push_back(std::string("SetPrivacyRestriction ") + (restricted ? "true " : "false ") + reason);
    }
    void SetAppUserId(const std::string& userId) override { calls.push_back("SetAppUserId " + userId); }
    void SetAppResources(const std::vector<std::string>& currencies, const std::vector<std::string>& userActions,
                         const std::vector<std::string>& placements) override {
        // The spaces between the three lists are written even when a list is empty, so an empty
        // middle list leaves two spaces in a row.
        calls.push_back("SetAppResources " + Joined(currencies) + " " + Joined(userActions) + " " + Joined(placements));
    }
    void Initialize(const std::string& appKey) override { calls.push_back("Initialize " + appKey); }
    void SendCustomActivity(const std::string& name, const std::optional<std::string>& attribute) override {
        // Without an attribute the line ends at the name. An attribute that is present but empty
        // still adds the space.
        calls.push_back("SendCustomActivity " + name + (attribute ? " " + *attribute : std::string()));
    }
    void UpdateUserProgress(const std::string& levelName, const std::string& state, int score, int attempt) override {
        calls.push_back("UpdateUserProgress " + levelName + " " + state + " " + std::to_string(score) + " " +
                        std::to_string(attempt));
    }
    void UpdateResource(const Engine::ResourceUpdate& u) override {
        calls.push_back("UpdateResource " + u.currency + " gained " + std::to_string(u.gained) + " consumed " +
                        std::to_string(u.consumed) + " " + u.placement + " " + u.userAction + " balance " +
                        std::to_string(u.balance));
    }
    void ImpressionDataUpdate(const std::string& mediation, const std::string& allData) override {
        calls.push_back("ImpressionDataUpdate " + mediation + " " + allData);
    }
};

}  // namespace Testing
