// Test fake of the store review flow: records every call in order and answers at once with scripted errors.
#pragma once

#include <string>
#include <vector>

#include "platform/services/IStoreReviewService.h"

namespace Testing {

class RecordingStoreReviewService final : public Engine::IStoreReviewService {
  public:
    std::vector<std::string> calls;  // "RequestReviewFlow", "LaunchReviewFlow <token> <store address>"
    std::string requestError;        // answered by RequestReviewFlow when not empty
    std::string launchError;         // answered by LaunchReviewFlow when not empty

    void RequestReviewFlow(std::function<void(const Engine::ReviewFlowAnswer&)> done) override {
        calls.emplace_back("RequestReviewFlow");
        done(Engine::ReviewFlowAnswer{Engine::ReviewInfo{"review-info"}, requestError});
    }
    void LaunchReviewFlow(const Engine::ReviewInfo& info, const std::string& storeAddress,
                          std::function<void(const std::string&)> done) override {
        calls.push_back("LaunchReviewFlow " + info.token + " " + storeAddress);
        done(launchError);
    }
};

}  // namespace Testing
