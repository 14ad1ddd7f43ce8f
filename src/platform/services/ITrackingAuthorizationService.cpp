// The installed tracking-authorisation service, or the absent one.
#include "platform/services/ITrackingAuthorizationService.h"

#include "platform/registry/Services.h"

namespace Engine {

// Returns the installed tracking service, looked up again on each call, or one shared fallback
// that answers a request with Authorized before returning.
ITrackingAuthorizationService& ITrackingAuthorizationService::Current() {
    static AbsentTrackingAuthorizationService absent;
    ITrackingAuthorizationService* installed = Services::Current().trackingAuthorization;
    return installed ? *installed : absent;
}

void AbsentTrackingAuthorizationService::RequestAuthorization(Callback callback) {
    // An empty callback is skipped; calling it would throw.
    if (callback) callback(TrackingAuthorizationStatus::Authorized);
}

}  // namespace Engine
