// The object model: an Object's hierarchy, activation and 2D transform (scale, then z rotation, then
// translation), and what a Component reaches through its object and the host (one file: each needs the other).
#include "platform/objects/Object.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/objects/ObjectHost.h"
#include "platform/objects/Task.h"
#include "platform/objects/TypeName.h"

namespace Engine {
namespace {

// Keeps the object tree and derives world state from it on demand. Only local transform values and
// each object's own active flag are stored; world position, scale, rotation and effective activity
// are worked out by walking the `_parent` links, so a change to a parent shows in its descendants
// at once, at a cost that grows with depth. Changes in effective activity, attached components,
// delayed calls and tasks are reported to the host.
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Counter-clockwise about z: (1, 0) turned by 90 degrees becomes (0, 1), up to rounding. Zero
// degrees returns early, so unrotated points stay exact.
Vec3 Rotate(Vec3 v, float degrees) {
    if (degrees == 0) return v;
    const float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

}  // namespace

Object::Object(World& world, ObjectHost& host, std::string name)
    : _world(&world), _host(&host), _name(std::move(name)) {}

Object::~Object() = default;

bool Object::activeInHierarchy() const {
    for (const Object* o = this; o; o = o->_parent)
        if (!o->_activeSelf) return false;
    return true;
}

void Object::SetActive(bool active) {
    if (_activeSelf == active) return;
    // Effective activity is compared before and after, because the own flag alone does not decide
    // it: switching on a child of an inactive parent changes nothing yet, and the host is not
    // called.
    const bool wasActive = activeInHierarchy();
    _activeSelf = active;
    const bool nowActive = activeInHierarchy();
    if (wasActive == nowActive) return;
    if (nowActive)
        _host->ActivateTree(*this);
    else
        _host->DeactivateTree(*this);
}

// Changes both ends of the link together, so `_parent` and the parent's `_children` keep agreeing.
// The object goes to the end of the new parent's list. Transform and activation are left to the
// caller.
void Object::SetParentRaw(Object* parent) {
    if (_parent) std::erase(_parent->_children, this);
    _parent = parent;
    if (_parent) _parent->_children.push_back(this);
}

void Object::SetParent(Object* parent, bool worldPositionStays) {
    // Refusing itself and its own descendants keeps the tree free of cycles; in a cycle the loops
    // that climb `_parent` would not end.
    if (parent == _parent || parent == this || (parent && parent->IsChildOf(*this))) return;
    // World values must be read before relinking, since they are computed through the old parent.
    const Vec3 worldPos = position();
    const Vec3 worldScale = lossyScale();
    const float worldRot = rotationZ();
    const bool wasActive = activeInHierarchy();
    SetParentRaw(parent);
    // Without worldPositionStays the local values are kept, so the object moves to the same local
    // place under its new parent.
    if (worldPositionStays) {
        const Vec3 parentScale = _parent ? _parent->lossyScale() : Vec3{1, 1, 1};
        // Solves for the local values that give the old world ones: world rotation 30 under a
        // parent at 90 gives -60, and world scale 2 under a parent scale of 4 gives 0.5. An axis
        // on which the parent's scale is 0 gets 0 instead of a division by zero.
        localRotationZ = worldRot - (_parent ? _parent->rotationZ() : 0.0f);
        localScale = {parentScale.x != 0 ? worldScale.x / parentScale.x : 0,
                      parentScale.y != 0 ? worldScale.y / parentScale.y : 0,
                      parentScale.z != 0 ? worldScale.z / parentScale.z : 0};
        SetPosition(worldPos);
    }
    // The host is told last, when links and transform are already settled.
    const bool nowActive = activeInHierarchy();
    if (wasActive && !nowActive) _host->DeactivateTree(*this);
    if (!wasActive && nowActive) _host->ActivateTree(*this);
}

// Matches one path segment per level: "a/b" looks for "a" here and for "b" below it. If the first
// "a" has no "b", the search goes on with the next child of that name. Children waiting to be
// destroyed are skipped.
Object* Object::FindChild(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Object* child : _children) {
        if (child->_destroyPending || child->_name != head) continue;
        if (slash == std::string_view::npos) return child;
        if (Object* found = child->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

bool Object::IsChildOf(const Object& ancestor) const {
    for (const Object* o = _parent; o; o = o->_parent)
        if (o == &ancestor) return true;
    return false;
}

// With scale 2, rotation 90 and position (5, 0), the local point (1, 0) becomes (2, 0), then (0,
// 2), then (5, 2).
Vec3 Object::TransformPoint(Vec3 local) const {
    const Vec3 scaled = Vec3::Scale(local, lossyScale());
    return position() + Rotate(scaled, rotationZ());
}

// Undoes TransformPoint in reverse order: (5, 2) becomes (0, 2), then (2, 0), then (1, 0). An axis
// with scale 0 cannot be undone and gives 0.
Vec3 Object::InverseTransformPoint(Vec3 worldPoint) const {
    const Vec3 s = lossyScale();
    const Vec3 r = Rotate(worldPoint - position(), -rotationZ());
    return {s.x != 0 ? r.x / s.x : 0, s.y != 0 ? r.y / s.y : 0, s.z != 0 ? r.z / s.z : 0};
}

// TransformPoint asks the parent for its own position, so this recurses up to the root.
Vec3 Object::position() const { return _parent ? _parent->TransformPoint(localPosition) : localPosition; }

void Object::SetPosition(Vec3 worldPosition) {
    localPosition = _parent ? _parent->InverseTransformPoint(worldPosition) : worldPosition;
}

Vec3 Object::lossyScale() const { return _parent ? Vec3::Scale(_parent->lossyScale(), localScale) : localScale; }

float Object::rotationZ() const { return _parent ? _parent->rotationZ() + localRotationZ : localRotationZ; }

void Object::Attach(std::unique_ptr<Component> component) {
    // The back pointer must be set before the host is told, because the component reaches its
    // world, name and host through it. After the move the object owns the component, so the host
    // gets it from the list.
    component->_object = this;
    _components.push_back(std::move(component));
    _host->OnAttached(*_components.back());
}

// ---- Component: its object, and its tasks and delayed calls through the host ----
World& Component::world() const { return _object->world(); }
const std::string& Component::name() const { return _object->name(); }

bool Component::isActiveAndEnabled() const { return _enabled && !_destroyed && _object->activeInHierarchy(); }

void Component::SetEnabled(bool on) {
    if (_enabled == on) return;
    _enabled = on;
    if (_destroyed || !_object->activeInHierarchy() || !_awoken) return;
    if (on)
        _object->host().EnableComponent(*this);
    else
        _object->host().DisableComponent(*this);
}

namespace {
const NamedMethod* FindMethod(const Component& c, std::string_view name) {
    const auto methods = c.InvokableMethods();
    const auto it = std::find_if(methods.begin(), methods.end(), [&](const NamedMethod& m) { return m.name == name; });
    return it == methods.end() ? nullptr : &*it;
}
}  // namespace

void Component::Invoke(std::string_view method, float seconds) { InvokeRepeating(method, seconds, -1.0f); }

void Component::InvokeRepeating(std::string_view method, float seconds, float repeatRate) {
    const NamedMethod* m = FindMethod(*this, method);
    if (!m) {
        Log::Error("Trying to Invoke method: " + TypeName(*this) + "." + std::string(method) + " couldn't be called.");
        return;
    }
    _object->host().Invoke(*this, *m, seconds, repeatRate);
}

void Component::CancelInvoke() { _object->host().CancelInvoke(*this, {}); }
void Component::CancelInvoke(std::string_view method) {
    // CancelInvoke() hands the host an empty name, so an empty name given here is dropped rather
    // than turned into that same request.
    if (!method.empty()) _object->host().CancelInvoke(*this, method);
}
bool Component::IsInvoking(std::string_view method) const { return _object->host().IsInvoking(*this, method); }

// The task is moved to the host; the returned id is what StopTask takes to stop this one task.
TaskId Component::StartTask(Task task) { return _object->host().StartTask(*this, std::move(task)); }
void Component::StopTask(TaskId id) { _object->host().StopTask(id); }
void Component::StopAllTasks() { _object->host().StopAllTasks(*this); }

}  // namespace Engine
