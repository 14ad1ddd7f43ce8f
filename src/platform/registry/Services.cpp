// The installed services set.
#include "platform/registry/Services.h"

#include <atomic>

namespace Engine {

namespace {
const Services kNone{};
std::atomic<const Services*> g_installed{&kNone};
}  // namespace

const Services& Services::Current() { return *g_installed.load(std::memory_order_acquire); }

ServicesScope::ServicesScope(const Services& services)
    : _installed(services), _previous(g_installed.load(std::memory_order_acquire)) {
    // The address of the scope's own copy is published only after that copy is complete; release
    // here pairs with acquire in Current(), so other threads see a fully written set.
    g_installed.store(&_installed, std::memory_order_release);
}

ServicesScope::~ServicesScope() { g_installed.store(_previous, std::memory_order_release); }

}  // namespace Engine
