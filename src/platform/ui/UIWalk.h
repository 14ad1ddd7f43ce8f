// Internal: walks root canvases and their UI trees with resolved frames (RectTransform.h) and
// canvas-group state. Shared by the render system and the event system so both agree on layout.
#pragma once

#include <vector>

#include "platform/objects/Object.h"
#include "platform/ui/RectTransform.h"

namespace Engine {

class Canvas;
class World;

namespace ui {

struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// The root canvases of the world in drawing order (sortingOrder, then creation order), into `out`.
void RootCanvases(World& world, std::vector<const Canvas*>& out);

// The group state of `object` given its parent's.
GroupState ChildGroup(const GroupState& parent, const Object& object);

// Calls visit(object, frame, group) for the canvas object and every live descendant, parents first,
// siblings in order. visit returns false to skip the object's children.
template <class Visit>
void WalkTree(const Object& object, const Frame& frame, const GroupState& group, Visit& visit) {
    if (!visit(object, frame, group)) return;
    for (const Object* child : object.children()) {
        if (child->destroyPending() || !child->activeSelf()) continue;
        WalkTree(*child, ChildFrame(frame, *child), ChildGroup(group, *child), visit);
    }
}

}  // namespace ui
}  // namespace Engine
