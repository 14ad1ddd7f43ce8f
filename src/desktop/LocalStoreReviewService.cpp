// Desktop review flow over the app's URL opener.
#include "desktop/LocalStoreReviewService.h"

#include "platform/app/Application.h"
#include "platform/log/Log.h"

namespace Engine {

// Answers both review steps before returning: the request hands back a ReviewInfo made from
// "desktop", and the launch opens the store address. LaunchReviewFlow ignores its info argument,
// so it does not depend on an earlier request. An empty done skips only the answer.
void LocalStoreReviewService::RequestReviewFlow(std::function<void(const ReviewFlowAnswer&)> done) {
    Log::Info("Store review: review flow requested");
    if (done) done(ReviewFlowAnswer{ReviewInfo{"desktop"}, {}});
}

void LocalStoreReviewService::LaunchReviewFlow(const ReviewInfo& /*info*/, const std::string& storeAddress,
                                               std::function<void(const std::string& error)> done) {
    Log::Info("Store review: no in-app review form on this platform; opening the store page " + storeAddress);
    const bool opened = Application::Current().OpenURL(storeAddress);
    if (done) done(opened ? std::string() : std::string("StoreAddressRefused"));
}

}  // namespace Engine
