// Survival across scene changes.
#include "framework/core/KeepAcrossScenes.h"

#include "platform/world/World.h"

namespace Korvo {

void Korvo::KeepAcrossScenes::Start() { world().KeepAcrossScenes(object()); }

}  // namespace Korvo
