// Component conveniences that forward to the object's host (the World and its Scheduler).
#include "platform/objects/Component.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/objects/Object.h"
#include "platform/objects/ObjectHost.h"
#include "platform/objects/Task.h"
#include "platform/objects/TypeName.h"

namespace Engine {

// Passes a component's requests to its object and to that object's host, which receives the enable
// changes, delayed calls and tasks. Object::Attach sets `_object` after the component's
// constructor has run, so these members must not be called from a constructor. Names are resolved
// to a NamedMethod here, before the host sees a delayed call.
World& Component::world() const { return _object->world(); }
const std::string& Component::name() const { return _object->name(); }

bool Component::isActiveAndEnabled() const { return _enabled && !_destroyed && _object->activeInHierarchy(); }

void Component::SetEnabled(bool on) {
    if (_enabled == on) return;
    _enabled = on;
    // The flag is already stored, so a change made before Awake or while the object is inactive is
    // remembered without the host being told.
    if (_destroyed || !_object->activeInHierarchy() || !_awoken) return;
    if (on)
        _object->host().EnableComponent(*this);
    else
        _object->host().DisableComponent(*this);
}

namespace {
// Returns a pointer into the component's own table, not a copy, so it stays valid only as long as
// that table does. The first entry with the name wins.
const NamedMethod* FindMethod(const Component& c, std::string_view name) {
    const auto methods = c.InvokableMethods();
    const auto it = std::find_if(methods.begin(), methods.end(), [&](const NamedMethod& m) { return m.name == name; });
    return it == methods.end() ? nullptr : &*it;
}
}  // namespace

// A single call is a repeating one with a rate of -1, so both share the lookup and the error
// report.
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
    if (!method.empty()) _object->host().CancelInvoke(*this, method);
}
bool Component::IsInvoking(std::string_view method) const { return _object->host().IsInvoking(*this, method); }

TaskId Component::StartTask(Task task) { return _object->host().StartTask(*this, std::move(task)); }
void Component::StopTask(TaskId id) { _object->host().StopTask(id); }
void Component::StopAllTasks() { _object->host().StopAllTasks(*this); }

}  // namespace Engine
