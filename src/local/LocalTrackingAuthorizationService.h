// Desktop tracking authorisation: no prompt; the answer is a setting in the file-backed store.
#pragma once

#include <string_view>

#include "platform/services/ITrackingAuthorizationService.h"

namespace Engine {

class FileBackedPrefs;

class LocalTrackingAuthorizationService final : public ITrackingAuthorizationService {
  public:
    // The status to answer, 0..3 (see TrackingAuthorizationStatus); absent or out of range: authorised.
    static constexpr std::string_view kStatusKey = "TrackingAuthorization::status";

    // store may be null: the current file-backed store is read at each request.
    explicit LocalTrackingAuthorizationService(const FileBackedPrefs* store = nullptr) : _store(store) {}

    // Answers at once, on the calling (main) thread.
    void RequestAuthorization(Callback callback) override;

  private:
    const FileBackedPrefs* _store;
};

}  // namespace Engine
