// What objects and components ask of the world that owns them. The World implements it, so the
// object model, time and input compile without the World, which stands above them.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/objects/Math.h"

namespace Engine {

class Component;
class Object;
class Task;
struct NamedMethod;
struct TaskId;

class ObjectHost {
  public:
    // Size in pixels of the logical screen (the 1080x1920 reference canvas by default).
    Vec2 screenSize{1080, 1920};

    // Every object, in creation order; destroyed ones leave at the end of the frame.
    virtual const std::vector<std::unique_ptr<Object>>& objects() const = 0;

  protected:
    ObjectHost() = default;
    ~ObjectHost() = default;
    ObjectHost(const ObjectHost&) = default;
    ObjectHost& operator=(const ObjectHost&) = default;

  private:
    friend class Object;
    friend class Component;

    // Lifecycle: the object model reports a change, the owner runs the callbacks it causes.
    virtual void OnAttached(Component& component) = 0;
    virtual void ActivateTree(Object& object) = 0;
    virtual void DeactivateTree(Object& object) = 0;
    virtual void EnableComponent(Component& component) = 0;
    virtual void DisableComponent(Component& component) = 0;

    // A component's tasks and delayed calls (its Scheduler); a negative repeatRate means once.
    virtual TaskId StartTask(Component& owner, Task task) = 0;
    virtual void StopTask(TaskId id) = 0;
    virtual void StopAllTasks(const Component& owner) = 0;
    virtual void Invoke(Component& target, const NamedMethod& method, float seconds, float repeatRate) = 0;
    virtual void CancelInvoke(const Component& target, std::string_view method) = 0;  // empty: all
    virtual bool IsInvoking(const Component& target, std::string_view method) const = 0;
};

}  // namespace Engine
