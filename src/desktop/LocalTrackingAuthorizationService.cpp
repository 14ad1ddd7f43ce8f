// Desktop tracking authorisation answered from a store setting, and the installed-service slot.
#include "desktop/LocalTrackingAuthorizationService.h"

#include "platform/registry/Services.h"
#include "platform/storage/FileBackedPrefs.h"

namespace Engine {
// Answers tracking requests from a stored integer, before the request call returns, unless the
// registry holds another service to use instead.
ITrackingAuthorizationService& ITrackingAuthorizationService::Current() {
    static LocalTrackingAuthorizationService local;
    ITrackingAuthorizationService* installed = Services::Current().trackingAuthorization;
    return installed ? *installed : local;
}

void LocalTrackingAuthorizationService::RequestAuthorization(Callback callback) {
    if (!callback) return;
    // A set _store wins over the current store; with neither, the answer is Authorized.
    const FileBackedPrefs* store = _store ? _store : FileBackedPrefs::Current();
    constexpr int kAuthorized = static_cast<int>(TrackingAuthorizationStatus::Authorized);
    int status = store ? store->GetInt(kStatusKey, kAuthorized) : kAuthorized;
    // A stored value outside 0 to kAuthorized, such as -1, becomes Authorized before the cast.
    if (status < 0 || status > kAuthorized) status = kAuthorized;
    callback(static_cast<TrackingAuthorizationStatus>(status));
}

}  // namespace Engine
