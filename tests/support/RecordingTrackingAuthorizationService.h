// Test fake of the tracking-authorisation request: records requests, answers with a scripted status.
#pragma once

#include "platform/services/ITrackingAuthorizationService.h"

namespace Testing {

class RecordingTrackingAuthorizationService final : public Engine::ITrackingAuthorizationService {
  public:
    Engine::TrackingAuthorizationStatus answer = Engine::TrackingAuthorizationStatus::Authorized;
    int requests = 0;

    void RequestAuthorization(Callback callback) override {
        ++requests;
        if (callback) callback(answer);
    }
};

}  // namespace Testing
