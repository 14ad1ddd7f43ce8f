// Desktop tracking authorisation answered from a store setting.
#include "local/LocalTrackingAuthorizationService.h"

#include "platform/storage/FileBackedPrefs.h"

namespace Engine {

// Answers a tracking request before returning, from an integer in the given store or, without one,
// the current file-backed store; with no store at all the answer is authorised.
void LocalTrackingAuthorizationService::RequestAuthorization(Callback callback) {
    if (!callback) return;
    const FileBackedPrefs* store = _store ? _store : FileBackedPrefs::Current();
    constexpr int kAuthorized = static_cast<int>(TrackingAuthorizationStatus::Authorized);
    int status = store ? store->GetInt(kStatusKey, kAuthorized) : kAuthorized;
    // A stored 7 or -1 becomes authorised here, so the cast below stays within the enum.
    if (status < 0 || status > kAuthorized) status = kAuthorized;
    callback(static_cast<TrackingAuthorizationStatus>(status));
}

}  // namespace Engine
