// Release-build removal of development-only objects.
#include "framework/scene/DebugOnlyObject.h"

#include "platform/app/Application.h"
#include "platform/world/World.h"

namespace Korvo {

void DebugOnlyObject::Start() {
    if (!Engine::Application::Current().isDevelopmentBuild()) world().Destroy(object());
}

}  // namespace Korvo
