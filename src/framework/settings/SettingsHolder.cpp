// Settings lookup through the parent chain.
#include "framework/settings/SettingsHolder.h"

#include "platform/objects/Object.h"

namespace Korvo {

// Finds the settings record by asking the holder that the object's parent chain yields.
SettingsHolder* SettingsHolderInParents(const Engine::Object& object) {
    return object.GetComponentInParent<SettingsHolder>();
}

const KorvoSettings* SettingsFromParents(const Engine::Object& object) {
    SettingsHolder* holder = SettingsHolderInParents(object);
    // Null means either no holder or a holder without a record.
    return holder ? holder->settings() : nullptr;
}

}  // namespace Korvo
