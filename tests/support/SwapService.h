// Tests: the installed services set with one member replaced, for a scope that swaps one facility.
#pragma once

#include "platform/registry/Services.h"

namespace Testing {

// Engine::ServicesScope swap{Testing::WithService(&Engine::Services::audio, &other)};
template <class Pointer, class Service>
Engine::Services WithService(Pointer Engine::Services::*member, Service* service) {
    Engine::Services set = Engine::Services::Current();
    set.*member = service;
    return set;
}

}  // namespace Testing
