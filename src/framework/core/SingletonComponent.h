// Base for components with one live instance per type, found lazily when none registered.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/TypeName.h"
#include "platform/World.h"

namespace Korvo {

template <class T>
class SingletonComponent : public Engine::Component {
  public:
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

  protected:
    // A destroyed instance reads as none.
    static inline Engine::Ref<T> instance;
};

}  // namespace Korvo
