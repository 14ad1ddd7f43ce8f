// Internal: walks root canvases and their UI trees with resolved rects and canvas-group state.
// Shared by the render system, the event system and RectTransform so all three agree on layout.
#pragma once

#include <vector>

#include "platform/objects/Math.h"

namespace Engine {

class Canvas;
class Object;
class World;

namespace ui {

// Maps a point of an element's own rect (relative to its lower-left corner, in its own units)
// to canvas pixels: origin + point * scale.
struct Frame {
    Vec2 origin;
    Vec2 scale{1, 1};
    Vec2 size;   // own units, before scale
    Vec2 pivot;  // canvas pixels
};

struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// The root canvases of the world in drawing order (sortingOrder, then creation order), into `out`.
void RootCanvases(World& world, std::vector<const Canvas*>& out);

// The frame of a root canvas: its whole size at origin 0.
Frame CanvasFrame(const Canvas& canvas);
// The frame of `object` inside its parent's frame.
Frame ChildFrame(const Frame& parent, const Object& object);
// The group state of `object` given its parent's.
GroupState ChildGroup(const GroupState& parent, const Object& object);
// Canvas-pixel rect of a frame (positive width and height).
Rect FrameRect(const Frame& frame);

// Calls visit(object, frame, group) for the canvas object and every live descendant, parents first,
// siblings in order. visit returns false to skip the object's children.
template <class Visit>
void WalkTree(const Object& object, const Frame& frame, const GroupState& group, Visit& visit);

}  // namespace ui
}  // namespace Engine

#include "platform/objects/Object.h"

namespace Engine::ui {

template <class Visit>
void WalkTree(const Object& object, const Frame& frame, const GroupState& group, Visit& visit) {
    if (!visit(object, frame, group)) return;
    for (const Object* child : object.children()) {
        if (child->destroyPending() || !child->activeSelf()) continue;
        WalkTree(*child, ChildFrame(frame, *child), ChildGroup(group, *child), visit);
    }
}

}  // namespace Engine::ui
