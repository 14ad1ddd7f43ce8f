// Removes notch-only objects as soon as they exist.
#include "framework/startup/iPhoneXActivator.h"

#include "platform/objects/Object.h"
#include "platform/world/World.h"

namespace Korvo {

void iPhoneXActivator::Awake() { world().Destroy(object()); }

}  // namespace Korvo
