// Whether an object takes part in this frame's drawing and queries.
#pragma once

#include "platform/objects/Object.h"

namespace Engine {

// Active in the hierarchy and neither it nor an ancestor is waiting to be destroyed.
inline bool IsLiveInHierarchy(const Object& object) {
    for (const Object* o = &object; o; o = o->parent())
        if (o->destroyPending() || !o->activeSelf()) return false;
    return true;
}

}  // namespace Engine
