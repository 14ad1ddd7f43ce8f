// Modal: opens on the stack with its object, closes with it.
#include "platform/ui/Modal.h"

#include "platform/objects/Object.h"
#include "platform/world/World.h"

namespace Engine {

void Modal::OnEnable() { world().modals().Open(object(), onBack); }

void Modal::OnDisable() { world().modals().Close(object()); }

}  // namespace Engine
