// Test fake of the app-events client: every call recorded as one line of text, in order; Init completes
// at once unless a test holds it back.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/services/IAppEventsSdk.h"

namespace Testing {

class RecordingAppEventsSdk final : public Engine::IAppEventsSdk {
  public:
    std::vector<std::string> calls;  // e.g. "LogAppEvent Show 1.000000 {\"screenName\":\"Main\"}", "ActivateApp"
    bool initialized = false;
    bool completeInitAtOnce = true;
    std::function<void()> pendingInitComplete;  // held when completeInitAtOnce is false

    bool IsInitialized() const override { return initialized; }
    void Init(std::function<void()> onInitComplete, std::function<void(bool)> /*onHideUnity*/) override {
        calls.emplace_back("Init");
        pendingInitComplete = std::move(onInitComplete);
        if (completeInitAtOnce) CompleteInit();
    }
    void CompleteInit() {
        initialized = true;
        if (auto done = std::exchange(pendingInitComplete, {})) done();
    }
    void ActivateApp() override { calls.emplace_back("ActivateApp"); }
    void LogAppEvent(const std::string& name, std::optional<double> valueToSum,
                     const std::optional<nlohmann::ordered_json>& parameters) override {
        calls.push_back("LogAppEvent " + name + (valueToSum ? " " + std::to_string(*valueToSum) : std::string()) +
                        (parameters ? " " + parameters->dump() : std::string()));
    }
};

}  // namespace Testing
