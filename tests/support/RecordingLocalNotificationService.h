// Test fake of the local-notification scheduler: records calls in order and keeps what is pending by id.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/services/ILocalNotificationService.h"

namespace Testing {

class RecordingLocalNotificationService final : public Engine::ILocalNotificationService {
  public:
    std::vector<std::string> calls;                    // "Initialize", "Cancel 1", "Schedule 1"
    std::map<int, Engine::LocalNotification> pending;  // kept across launches, as the device keeps them
    std::vector<Engine::LocalNotificationOptions> inits;

    void Initialize(const Engine::LocalNotificationOptions& options) override {
        inits.push_back(options);
        calls.emplace_back("Initialize");
    }
    void Cancel(int id) override {
        calls.push_back("Cancel " + std::to_string(id));
        pending.erase(id);
    }
    void Schedule(const Engine::LocalNotification& n) override {
        calls.push_back("Schedule " + std::to_string(n.id));
        pending[n.id] = n;
    }
};

}  // namespace Testing
