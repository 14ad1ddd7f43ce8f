// The frame loop, object lifecycle, deferred destruction, cloning and scene changes.
#include "platform/world/World.h"

#include <algorithm>
#include <cassert>
#include <limits>

#include "platform/log/Log.h"
#include "platform/net/IHttpClient.h"
#include "platform/objects/Guarded.h"
#include "platform/registry/Services.h"

namespace Engine {
namespace {
World* g_current = nullptr;
}

// Worlds nest: the newest one becomes current and remembers the one before it, which its
// destructor puts back.
World::World() : _previous(g_current) { g_current = this; }

World::~World() {
    ++_buildDepth;  // no lifecycle for anything created while tearing down
    // Only roots are started from, as DestroyNow goes down to the children itself. The index loop
    // tolerates callbacks that create objects and so grow _objects.
    for (size_t i = 0; i < _objects.size(); ++i)
        if (!_objects[i]->_parent && _objects[i]->IsAlive()) DestroyNow(*_objects[i]);
    FlushDestroyed();
    if (g_current == this) g_current = _previous;
}

World& World::Current() {
    assert(g_current && "no World exists");
    return *g_current;
}

bool World::HasCurrent() { return g_current != nullptr; }

// ---- objects ----

Object& World::CreateObject(std::string name, Object* parent) {
    // Each object is allocated on its own, so raw Object pointers stay valid when the vector
    // grows.
    _objects.push_back(std::make_unique<Object>(*this, *this, std::move(name)));
    Object& o = *_objects.back();
    if (parent) o.SetParentRaw(parent);
    if (_buildDepth > 0) _pendingAwake.push_back(&o);
    return o;
}

// Holds back Awake and OnEnable until the whole tree exists, so components can find siblings and
// children whatever the order they were added in. Builds may nest: only the outermost one awakens,
// covering everything queued by the inner ones.
void World::Build(const std::function<void()>& build) {
    ++_buildDepth;
    try {
        build();
    } catch (...) {
        --_buildDepth;
        throw;
    }
    if (--_buildDepth > 0) return;
    std::vector<Object*> pending;
    // The queue is emptied before any callback runs, because an Awake may start a Build of its own
    // that fills it again. The refs catch objects that an earlier Awake in this batch has
    // destroyed.
    pending.swap(_pendingAwake);
    std::vector<Ref<Object>> refs(pending.begin(), pending.end());
    for (auto& ref : refs)
        if (ref) Awaken(*ref);
}

Object& World::Instantiate(const Template& tmpl, std::string name, Object* parent, Vec3 position) {
    Object* created = nullptr;
    // The template runs last, so it may override the position. Inside an outer Build the returned
    // object has not been awoken yet.
    Build([&] {
        created = &CreateObject(std::move(name), parent);
        created->SetPosition(position);
        if (tmpl) tmpl(*created);
    });
    return *created;
}

void World::CopyInto(const Object& from, Object& to) {
    to.tag = from.tag;
    to._activeSelf = from._activeSelf;
    to.localPosition = from.localPosition;
    to.localScale = from.localScale;
    to.localRotationZ = from.localRotationZ;
    for (const auto& c : from._components) {
        if (c->_destroyed) continue;
        // A component whose Clone returns null is left out of the copy.
        if (auto copy = c->Clone()) {
            // Lifecycle flags belong to the original. If _awoken came over as true, the copy would
            // never get its Awake.
            copy->_awoken = copy->_enabledCalled = copy->_started = copy->_destroyed = false;
            to.Attach(std::move(copy));
        }
    }
    for (const Object* child : from._children) {
        if (child->_destroyPending) continue;
        CopyInto(*child, CreateObject(child->_name, &to));
    }
}

Object& World::Clone(const Object& original, Object* parent) {
    Object* created = nullptr;
    Build([&] {
        created = &CreateObject(original._name + "(Clone)", nullptr);
        CopyInto(original, *created);
        // The copy has no parent yet, so its local values are also its world values. An original
        // at local x 2 under an unscaled, unrotated parent at x 10 gives a copy at 12.
        created->localPosition = original.position();
        created->localScale = original.lossyScale();
        created->localRotationZ = original.rotationZ();
        if (parent) created->SetParent(parent, true);
    });
    return *created;
}

Object* World::Find(std::string_view name) const {
    // With several matches, the object created first wins. Inactive objects are not found.
    for (const auto& o : _objects)
        if (!o->_destroyPending && o->_name == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

// ---- lifecycle ----

void World::OnAttached(Component& c) {
    _updatables.push_back(&c);
    if (_buildDepth > 0) {
        // An object may already be queued by CreateObject or by another of its components; it is
        // listed once.
        if (std::find(_pendingAwake.begin(), _pendingAwake.end(), &c.object()) == _pendingAwake.end())
            _pendingAwake.push_back(&c.object());
        return;
    }
    // On an inactive object Awake waits until ActivateTree reaches the component.
    if (!c.object().activeInHierarchy()) return;
    // Set before the call, so that activating the object from inside Awake does not run Awake a
    // second time.
    c._awoken = true;
    Guarded("Awake", &c, [&] { c.Awake(); });
    // Awake may have disabled or destroyed its own component, so both are checked again.
    if (c._enabled && !c._destroyed) EnableComponent(c);
}

void World::Awaken(Object& o) {
    if (!o.activeInHierarchy()) return;
    Ref<Object> self(o);
    // Components are reached by index because an Awake may attach more and move the vector's
    // storage.
    for (size_t i = 0; i < o._components.size() && self; ++i) {
        Component& c = *o._components[i];
        if (c._awoken || c._destroyed) continue;
        c._awoken = true;
        Guarded("Awake", &c, [&] { c.Awake(); });
        if (c._enabled && !c._destroyed && self && o.activeInHierarchy()) EnableComponent(c);
    }
}

void World::EnableComponent(Component& c) {
    // Repeated calls do nothing, so each OnEnable is paired with one OnDisable through
    // _enabledCalled.
    if (!c._awoken || c._enabledCalled || c._destroyed) return;
    c._enabledCalled = true;
    Guarded("OnEnable", &c, [&] { c.OnEnable(); });
    // Switching a component off and on before its Start queues it twice; RunPendingStarts skips
    // the second entry by _started.
    if (!c._started) _pendingStart.push_back(&c);
}

void World::DisableComponent(Component& c) {
    if (!c._enabledCalled) return;
    c._enabledCalled = false;
    Guarded("OnDisable", &c, [&] { c.OnDisable(); });
}

// Awakens what was never awoken and enables what is enabled, parent before children. It stops at
// an inactive child, whose subtree stays off.
void World::ActivateTree(Object& o) {
    if (!o._activeSelf || o._destroyPending) return;
    Ref<Object> self(o);
    for (size_t i = 0; i < o._components.size() && self; ++i) {
        Component& c = *o._components[i];
        if (c._destroyed) continue;
        if (!c._awoken) {
            if (_buildDepth > 0) continue;  // awoken when the build ends
            c._awoken = true;
            Guarded("Awake", &c, [&] { c.Awake(); });
        }
        if (c._enabled && self && o.activeInHierarchy()) EnableComponent(c);
    }
    if (!self || !o.activeInHierarchy()) return;
    // Callbacks may reparent or add children, so the loop runs over a copy of the list.
    const std::vector<Object*> children = o._children;
    for (Object* child : children) ActivateTree(*child);
}

void World::DeactivateTree(Object& o) {
    for (size_t i = 0; i < o._components.size(); ++i) {
        Component& c = *o._components[i];
        // Scheduled work is stopped for disabled components too, not just for those about to get
        // OnDisable.
        _scheduler.StopAll(c);
        DisableComponent(c);
    }
    const std::vector<Object*> children = o._children;
    for (Object* child : children)
        if (child->_activeSelf) DeactivateTree(*child);
}

void World::RunPendingStarts() {
    std::vector<Component*> starting;
    // Starts queued by a Start go into the emptied list and wait for the next Update.
    starting.swap(_pendingStart);
    std::vector<Ref<Component>> refs(starting.begin(), starting.end());
    for (auto& ref : refs) {
        Component* c = ref.get();
        // A component that is off right now simply leaves the queue. EnableComponent queues it
        // again later, since _started is still false.
        if (!c || c->_started || !c->isActiveAndEnabled()) continue;
        c->_started = true;
        Guarded("Start", c, [&] { c->Start(); });
    }
}

void World::BeginFrame(float realSeconds, float sleptSeconds) {
    _clock.Advance(realSeconds, sleptSeconds);
    // A wake time that has been reached is cleared; otherwise SecondsUntilNextWork would keep
    // returning 0 and the loop would never rest. The clock has to advance first.
    if (_wakeAt <= _clock.preciseRealtime()) _wakeAt = std::numeric_limits<double>::infinity();
    _input.BeginFrame();
}

void World::Update() {
    if (!_pendingStart.empty()) RunPendingStarts();
    // The count is fixed here, so components attached during this frame wait for the next one,
    // when their Start has had a chance to run.
    const size_t count = _updatables.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = _updatables[i];
        if (c && c->_started && c->isActiveAndEnabled()) Guarded("Update", c, [&] { c->Update(); });
    }
    // Replies that arrived since the last frame complete their calls before the tasks waiting on them run.
    if (IHttpClient* http = Services::Current().http) Guarded("HTTP poll", nullptr, [http] { http->Poll(); });
    _scheduler.RunFrame();
    _tweens.Tick();
    // Runs after scheduled tasks and tweens, so LateUpdate has the last word: TouchTarget, for
    // one, sets its scale over what a tween wrote.
    for (size_t i = 0; i < count; ++i) {
        Component* c = _updatables[i];
        if (c && c->_started && c->isActiveAndEnabled()) Guarded("LateUpdate", c, [&] { c->LateUpdate(); });
    }
}

void World::EndFrame() {
    _scheduler.RunEndOfFrame();
    // Objects are freed only after every callback of the frame, and before a scene change, which
    // thus starts from settled lists.
    FlushDestroyed();
    if (!_sceneToLoad.empty()) {
        std::string name;
        // Cleared before loading, so a scene builder that calls LoadScene itself queues the next
        // change for the following EndFrame.
        name.swap(_sceneToLoad);
        LoadSceneNow(name);
    }
}

void World::SendToAwakeComponents(const char* what, const std::function<void(Component&)>& call) {
    for (size_t i = 0; i < _objects.size(); ++i) {
        Object& o = *_objects[i];
        if (o._destroyPending || !o.activeInHierarchy()) continue;
        for (size_t k = 0; k < o._components.size(); ++k) {
            Component& c = *o._components[k];
            if (c._awoken && !c._destroyed) Guarded(what, &c, [&] { call(c); });
        }
    }
}

double World::SecondsUntilNextWork() const {
    // Tweens, a held button, waiting starts and a queued scene all need the very next frame.
    if (_tweens.ActiveCount() > 0 || _input.GetMouseButton(0) || !_pendingStart.empty() || !_sceneToLoad.empty())
        return 0;
    // libcurl is polled once a frame: a reply in flight is read within a few frames.
    constexpr double kHttpPollSeconds = 0.02;
    const IHttpClient* http = Services::Current().http;
    // Without a wake request _wakeAt is infinite and the scheduler alone decides. A task due in 5
    // s gives 5, or 0.02 while a reply is in flight.
    const double due = std::min(_scheduler.SecondsUntilDue(), std::max(0.0, _wakeAt - _clock.preciseRealtime()));
    return http && http->InFlight() > 0 ? std::min(due, kHttpPollSeconds) : due;
}

void World::WakeWithin(double seconds) {
    // The earliest request wins: asking for 2 s and then for 5 s still wakes after 2. A negative
    // time counts as now.
    _wakeAt = std::min(_wakeAt, _clock.preciseRealtime() + std::max(0.0, seconds));
}

void World::SendApplicationPause(bool paused) {
    SendToAwakeComponents("OnApplicationPause", [paused](Component& c) { c.OnApplicationPause(paused); });
}

void World::SendApplicationQuit() {
    SendToAwakeComponents("OnApplicationQuit", [](Component& c) { c.OnApplicationQuit(); });
}

// ---- destruction ----

void World::Destroy(Object& o) {
    if (o._destroyPending) return;
    // The flag takes effect at once for Find and the UI walk, while callbacks and freeing wait for
    // FlushDestroyed.
    o._destroyPending = true;
    _destroyQueue.push_back(&o);
}

void World::Destroy(Component& c) {
    if (c._destroyed) return;
    // Unlike an object, the component is not marked here and keeps running until the flush.
    _componentDestroyQueue.push_back(&c);
}

void World::DestroyComponentCallbacks(Component& c) {
    if (c._destroyed) return;
    _scheduler.StopAll(c);
    _scheduler.Cancel(c, {});
    DisableComponent(c);
    // Set between OnDisable and OnDestroy, so a Destroy of the same component from OnDestroy
    // returns early. A component that never had Awake gets no OnDestroy.
    c._destroyed = true;
    if (c._awoken) Guarded("OnDestroy", &c, [&] { c.OnDestroy(); });
    c.MarkDestroyed();
    _tweens.Kill(c);
    _updatablesDirty = true;
}

void World::DestroyImmediate(Component& c) {
    DestroyComponentCallbacks(c);
    // The callbacks have run, but the memory stays until the flush, because loops further up the
    // call stack may still hold the component.
    _componentDestroyQueue.push_back(&c);
}

void World::DestroyNow(Object& o) {
    if (!o.IsAlive()) return;
    o._destroyPending = true;
    if (o.activeInHierarchy()) {
        // Disable everything first, so OnDestroy sees a quiet hierarchy.
        o._activeSelf = false;
        DeactivateTree(o);
    }
    for (size_t i = 0; i < o._components.size(); ++i) DestroyComponentCallbacks(*o._components[i]);
    // A copy is needed because each child's DestroyNow ends by detaching it from this object.
    const std::vector<Object*> children = o._children;
    for (Object* child : children) DestroyNow(*child);
    _tweens.Kill(o);
    o.SetParentRaw(nullptr);
    o.MarkDestroyed();
    _updatablesDirty = true;
}

void World::FlushDestroyed() {
    // OnDestroy may queue more destroys of either kind; drain until both queues settle.
    size_t componentsDone = 0;
    while (componentsDone < _componentDestroyQueue.size() || !_destroyQueue.empty()) {
        // The component queue is kept and walked by index, as it later serves as the list of what
        // to free. The object queue can be cleared, since MarkDestroyed already tells those
        // objects apart.
        for (; componentsDone < _componentDestroyQueue.size(); ++componentsDone)
            DestroyComponentCallbacks(*_componentDestroyQueue[componentsDone]);
        for (size_t i = 0; i < _destroyQueue.size(); ++i) DestroyNow(*_destroyQueue[i]);
        _destroyQueue.clear();
    }
    // A frame that destroyed nothing skips the scans below.
    if (!_updatablesDirty && _componentDestroyQueue.empty()) return;
    // A component queued twice must be freed once.
    std::sort(_componentDestroyQueue.begin(), _componentDestroyQueue.end());
    _componentDestroyQueue.erase(std::unique(_componentDestroyQueue.begin(), _componentDestroyQueue.end()),
                                 _componentDestroyQueue.end());
    std::erase_if(_updatables, [](Component* c) { return c->_destroyed; });
    for (Component* c : _componentDestroyQueue) {
        if (!c->_object->IsAlive()) continue;  // freed with its object below
        std::erase_if(c->_object->_components, [c](const auto& owned) { return owned.get() == c; });
    }
    _componentDestroyQueue.clear();
    std::erase_if(_pendingStart, [](Component* c) { return c->_destroyed; });
    // Frees the dead objects with their components. The survivors keep their creation order, which
    // Find and the drawing order depend on.
    std::erase_if(_objects, [](const auto& o) { return !o->IsAlive(); });
    _updatablesDirty = false;
}

// ---- scenes ----

void World::RegisterScene(std::string name, SceneBuilder builder) { _scenes[std::move(name)] = std::move(builder); }

bool World::HasScene(std::string_view name) const { return _scenes.find(name) != _scenes.end(); }

// Only notes the name for EndFrame, so the running scene finishes its frame. The last call in a
// frame wins.
void World::LoadScene(std::string_view name) { _sceneToLoad = std::string(name); }

void World::LoadSceneNow(std::string_view name) {
    const auto it = _scenes.find(name);
    if (it == _scenes.end()) {
        Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it has not been registered.");
        // An unknown name leaves the present scene untouched, as nothing has been destroyed yet.
        return;
    }
    for (size_t i = 0; i < _objects.size(); ++i) {
        Object& o = *_objects[i];
        // The keep flag is read on roots only, and a kept root keeps its whole tree.
        if (!o._parent && !o._keepAcrossScenes && o.IsAlive()) DestroyNow(o);
    }
    FlushDestroyed();
    _activeScene = it->first;
    // A copy, so the function being run survives if the builder registers another one under the
    // same name.
    const SceneBuilder builder = it->second;
    Build([&] { builder(*this); });
}

void World::KeepAcrossScenes(Object& object) {
    Object* root = &object;
    while (root->_parent) root = root->_parent;
    // Marks the root, since that is where LoadSceneNow looks; everything else under that root is
    // kept too.
    root->_keepAcrossScenes = true;
}

}  // namespace Engine
