// How the ad manager adds a network's adapter, from the network's line in the provider table.
//
// The manager's set-up names each adapter class only through the table and declares its installer
// `extern`, so it includes no adapter; each adapter's .cpp instantiates its own installer with
// KORVO_ADAPTER_INSTALLER(<its class>), and the linker joins the two.
#pragma once

#include "platform/objects/Component.h"
#include "platform/objects/Object.h"

namespace Korvo {

// Adds the adapter to the manager's object, or returns the one already there.
template <class Adapter>
Engine::Component& InstallAdapter(Engine::Object& managerObject) {
    if (Adapter* existing = managerObject.GetComponent<Adapter>()) return *existing;
    return managerObject.AddComponent<Adapter>();
}

}  // namespace Korvo

// In the adapter's .cpp, at file scope.
#define KORVO_ADAPTER_INSTALLER(Adapter) \
    template Engine::Component& Korvo::InstallAdapter<Korvo::Adapter>(Engine::Object&)
