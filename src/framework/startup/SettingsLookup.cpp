// Settings lookup through the parent chain.
#include "framework/startup/SettingsLookup.h"

#include "framework/startup/LogoSceneManager.h"
#include "platform/objects/Object.h"

namespace Korvo {

const KorvoSettings* SettingsFromParents(const Engine::Object& object) {
    auto* controller = object.GetComponentInParent<LogoSceneManager>();
    return controller ? controller->settings() : nullptr;
}

}  // namespace Korvo
