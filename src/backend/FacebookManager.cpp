// The social-account holder's registration as the one live instance.
#include "backend/FacebookManager.h"

#include "platform/objects/Object.h"
#include "platform/world/World.h"

namespace Korvo {

void FacebookManager::Awake() {
    if (_instance && _instance.get() != this) {
        world().Destroy(object());
        return;
    }
    _instance = this;
}

void FacebookManager::OnDestroy() {
    if (_instance.get() == this) _instance.Reset();
}

}  // namespace Korvo
