// Scene object: name, tag, active flag, parent and children, a 2D transform, and components.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"
#include "platform/objects/Math.h"

namespace Engine {

class ObjectHost;
class World;

class Object : public Entity {
  public:
    // Built by its world, which hands itself over twice: as the World its users see, and as the host
    // the object model reports to.
    Object(World& world, ObjectHost& host, std::string name);
    ~Object() override;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    World& world() const { return *_world; }
    ObjectHost& host() const { return *_host; }
    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    std::string tag;

    // Activation
    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    // Hierarchy
    Object* parent() const { return _parent; }
    const std::vector<Object*>& children() const { return _children; }
    // worldPositionStays keeps the world position, rotation and scale as they were.
    void SetParent(Object* parent, bool worldPositionStays = true);
    Object* FindChild(std::string_view path) const;  // "a/b/c", direct children first
    bool IsChildOf(const Object& ancestor) const;

    // Transform. Units are world units for scene objects and canvas pixels for UI objects.
    Vec3 localPosition{};
    Vec3 localScale{1, 1, 1};
    float localRotationZ = 0;  // degrees, counter-clockwise
    Vec3 position() const;
    void SetPosition(Vec3 worldPosition);
    Vec3 lossyScale() const;
    float rotationZ() const;
    void Translate(Vec3 delta) { SetPosition(position() + delta); }
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 worldPoint) const;

    // Components
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components)
            if (!c->_destroyed)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() const {  // this object first, then its ancestors
        for (const Object* o = this; o; o = o->_parent)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {  // this object first, depth first
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Object* child : _children)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (const auto& c : _components)
            if (!c->_destroyed)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Object* child : _children) child->GetComponentsInChildren(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    bool destroyPending() const { return _destroyPending; }
    bool keptAcrossScenes() const { return _keepAcrossScenes; }

  private:
    friend class World;
    void Attach(std::unique_ptr<Component> component);
    void SetParentRaw(Object* parent);

    World* _world;
    ObjectHost* _host;
    std::string _name;
    bool _activeSelf = true;
    bool _destroyPending = false;
    bool _keepAcrossScenes = false;
    Object* _parent = nullptr;
    std::vector<Object*> _children;
    std::vector<std::unique_ptr<Component>> _components;
};

}  // namespace Engine
