// Settings lookup through the parent chain.
#include "framework/settings/SettingsLookup.h"

#include "platform/objects/Object.h"

namespace Korvo {

const KorvoSettings* SettingsFromParents(const Engine::Object& object) {
    auto* holder = object.GetComponentInParent<SettingsHolder>();
    return holder ? holder->settings() : nullptr;
}

}  // namespace Korvo
