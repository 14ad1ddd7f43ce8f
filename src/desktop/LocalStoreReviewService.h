// Desktop review flow: there is no in-app form, so a launch logs the request and opens the store address.
#pragma once

#include "platform/services/IStoreReviewService.h"

namespace Engine {

// Answers at once. The address goes through Application::OpenURL (allow-listed schemes, no shell); a
// refused address is the error "StoreAddressRefused".
class LocalStoreReviewService final : public IStoreReviewService {
  public:
    void RequestReviewFlow(std::function<void(const ReviewFlowAnswer&)> done) override;
    void LaunchReviewFlow(const ReviewInfo& info, const std::string& storeAddress,
                          std::function<void(const std::string& error)> done) override;
};

}  // namespace Engine
