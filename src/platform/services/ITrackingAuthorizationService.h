// The outside tracking-authorisation request (the phone's "allow tracking" prompt).
#pragma once

#include <functional>

namespace Engine {

// The numbers are the platform's own values.
enum class TrackingAuthorizationStatus { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

class ITrackingAuthorizationService {
  public:
    using Callback = std::function<void(TrackingAuthorizationStatus)>;
    virtual ~ITrackingAuthorizationService() = default;

    // Asks for authorisation; `callback` receives the status on the main thread, exactly once.
    virtual void RequestAuthorization(Callback callback) = 0;

    // The service the app (or a test) installed; AbsentTrackingAuthorizationService until then.
    static ITrackingAuthorizationService& Current();
};

// A platform without the prompt: tracking is authorised, answered at once on the calling thread.
class AbsentTrackingAuthorizationService final : public ITrackingAuthorizationService {
  public:
    void RequestAuthorization(Callback callback) override;
};

}  // namespace Engine
