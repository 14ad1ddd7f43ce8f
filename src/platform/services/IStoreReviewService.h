// The store's in-app review flow (the Play review API on a phone): ask for a flow, then launch it.
//
// Main thread only. Answers come back on the main thread, at once or on a later frame; the service keeps
// the callbacks until it answers, so the caller must tolerate an answer after it has gone (hold a weak
// handle). The store decides whether a review form is really shown; the answer says only whether the
// flow ran, never whether the player rated.
#pragma once

#include <functional>
#include <string>

namespace Engine {

// What the store handed over for one flow; opaque to the caller, passed back to LaunchReviewFlow.
struct ReviewInfo {
    std::string token;
};

// error is empty on success, else the service's error name ("NoNetwork", "PlayStoreNotFound", ...).
struct ReviewFlowAnswer {
    ReviewInfo info;
    std::string error;
};

class IStoreReviewService {
  public:
    virtual ~IStoreReviewService() = default;

    virtual void RequestReviewFlow(std::function<void(const ReviewFlowAnswer&)> done) = 0;
    // storeAddress is the app's page in its store, for platforms without an in-app form.
    // done receives an empty string on success, else the error name.
    virtual void LaunchReviewFlow(const ReviewInfo& info, const std::string& storeAddress,
                                  std::function<void(const std::string& error)> done) = 0;
};

}  // namespace Engine
