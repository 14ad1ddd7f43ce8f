// Base for components with one live instance per type, found lazily when none registered.
#pragma once

#include <string>

#include "platform/log/Log.h"
#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"
#include "platform/objects/Object.h"
#include "platform/objects/TypeName.h"
#include "platform/world/World.h"

namespace Korvo {

template <class T>
class SingletonComponent : public Engine::Component {
  public:
    // The registered instance, read where a lookup must not log; a destroyed instance reads as none.
    // Written only by SetInstance.
    static inline Engine::Ref<T> instance;

    // The live instance, searched among the loaded objects when none is registered.
    static T* Instance() {
        if (!instance && Engine::World::HasCurrent()) instance = Engine::World::Current().FindObjectOfType<T>(true);
        if (!instance)
            Engine::Log::Warning("[SingletonComponent] Returning null instance for component of type " +
                                 Engine::TypeName<T>() + ".");
        return instance.get();
    }
    static bool Exists() { return static_cast<bool>(instance); }

    // Registers this component; false (with a warning) when another instance holds the place.
    virtual bool SetInstance() {
        T* self = object().template GetComponent<T>();
        if (instance && instance.get() != self) {
            Engine::Log::Warning("[SingletonComponent] Instance already set for type " + Engine::TypeName<T>());
            return false;
        }
        instance = self;
        return true;
    }

    void Awake() override { SetInstance(); }
};

}  // namespace Korvo
