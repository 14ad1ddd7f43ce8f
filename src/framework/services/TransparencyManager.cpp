// Tracking-authorisation entry point over the tracking-authorisation service.
#include "framework/services/TransparencyManager.h"

#include "platform/objects/Object.h"
#include "platform/world/World.h"

namespace Korvo {

// Keeps one component as the shared instance, destroying the object of any later duplicate, and
// hands the platform's authorisation status to the stored callback.
void TransparencyManager::Awake() {
    if (_instance && _instance.get() != this) {
        world().Destroy(object());
        return;
    }
    _instance = this;
}

void TransparencyManager::OnDestroy() {
    // A destroyed duplicate must leave the surviving instance registered.
    if (_instance.get() == this) _instance.Reset();
}

void TransparencyManager::ShowTansparencyRequest(TransparencyManagerCallback callback) {
    currentTransparencyManagerCallback = std::move(callback);
    if (!currentTransparencyManagerCallback) return;
    Engine::ITrackingAuthorizationService::Current().RequestAuthorization(
        [self = Engine::Ref<TransparencyManager>(this)](Engine::TrackingAuthorizationStatus status) {
            // The member is read when the answer arrives, so a later request's callback replaces
            // an earlier one still waiting.
            if (self && self->currentTransparencyManagerCallback) self->currentTransparencyManagerCallback(status);
        });
}

}  // namespace Korvo
