// Component conveniences that forward to the World and its Scheduler.
#include "platform/objects/Component.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/objects/Object.h"
#include "platform/objects/TypeName.h"
#include "platform/world/World.h"

namespace Engine {

World& Component::world() const { return _object->world(); }
const std::string& Component::name() const { return _object->name(); }

bool Component::isActiveAndEnabled() const { return _enabled && !_destroyed && _object->activeInHierarchy(); }

void Component::SetEnabled(bool on) {
    if (_enabled == on) return;
    _enabled = on;
    if (_destroyed || !_object->activeInHierarchy() || !_awoken) return;
    if (on)
        world().EnableComponent(*this);
    else
        world().DisableComponent(*this);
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
    world().scheduler().Invoke(*this, *m, seconds, repeatRate);
}

void Component::CancelInvoke() { world().scheduler().Cancel(*this, {}); }
void Component::CancelInvoke(std::string_view method) {
    if (!method.empty()) world().scheduler().Cancel(*this, method);
}
bool Component::IsInvoking(std::string_view method) const { return world().scheduler().IsInvoking(*this, method); }

TaskId Component::StartTask(Task task) { return world().scheduler().Start(*this, std::move(task)); }
void Component::StopTask(TaskId id) { world().scheduler().Stop(id); }
void Component::StopAllTasks() { world().scheduler().StopAll(*this); }

}  // namespace Engine
