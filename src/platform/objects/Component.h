// Component base: behaviour attached to an Object, called by the World through a fixed lifecycle.
// Its out-of-line members live in Object.cpp, beside the object they reach.
//
// Order of callbacks (World.h describes the frame):
//   Awake        once, when the object is first active in the hierarchy (after a template,
//                scene or clone has been fully built, so siblings can be looked up);
//   OnEnable     right after Awake, and whenever the component becomes enabled and active again;
//   Start        once, at the beginning of the first frame in which the component is enabled
//                and active (a component created during a frame starts in the next frame);
//   Update       every frame; then tasks and delayed calls; then tweens; then LateUpdate;
//   OnDisable    when disabled, deactivated or about to be destroyed (only if it was enabled);
//   OnDestroy    once, when destroyed (at the end of the frame; immediately for DestroyImmediate);
//   OnApplicationPause(bool), OnApplicationQuit  sent to every live component on an active object.
// Deactivating an object stops the tasks its components started.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/objects/Handle.h"

namespace Engine {

class Object;
class World;
class Component;
class Task;
struct TaskId;

// A method that can be called by name after a delay (World::Invoke).
struct NamedMethod {
    std::string_view name;
    void (*call)(Component&);
};

namespace detail {
template <class F>
struct MemberClass;
template <class C>
struct MemberClass<void (C::*)()> {
    using type = C;
};
}  // namespace detail

// Method<&Class::Fn>("Fn") builds a NamedMethod for a per-class table.
template <auto Fn>
constexpr NamedMethod Method(std::string_view name) {
    using C = typename detail::MemberClass<decltype(Fn)>::type;
    return {name, [](Component& c) { (static_cast<C&>(c).*Fn)(); }};
}

class Component : public Entity {
  public:
    Component() = default;
    Component(const Component& other) : Entity(other), _enabled(other._enabled) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    Object& object() const { return *_object; }
    World& world() const;
    const std::string& name() const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool started() const { return _started; }

    // Copy for Object cloning; nullptr means this component is not copied. Use Cloneable<>.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }
    // Methods callable by name (Invoke). Override with a static table.
    virtual std::span<const NamedMethod> InvokableMethods() const { return {}; }

    // Delayed calls by method name, in game seconds (paused by time scale 0).
    void Invoke(std::string_view method, float seconds);
    void InvokeRepeating(std::string_view method, float seconds, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking(std::string_view method) const;

    // Tasks: run now until their first wait, then resume on later frames.
    TaskId StartTask(Task task);
    void StopTask(TaskId id);
    void StopAllTasks();

    // Lifecycle callbacks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

  private:
    friend class Object;
    friend class World;
    Object* _object = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _enabledCalled = false;  // OnEnable ran and OnDisable has not
    bool _started = false;
    bool _destroyed = false;
};

// CRTP helper giving a component a Clone() through its copy constructor.
template <class Derived, class Base = Component>
class Cloneable : public Base {
  public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace Engine
