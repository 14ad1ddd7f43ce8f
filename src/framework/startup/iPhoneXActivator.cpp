// Removes notch-only objects as soon as they exist.
#include "framework/startup/iPhoneXActivator.h"

#include "platform/Object.h"
#include "platform/World.h"

namespace Korvo {

void iPhoneXActivator::Awake() { world().Destroy(object()); }

}  // namespace Korvo
