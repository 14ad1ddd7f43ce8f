// The one attribution client that ad revenue may reach.
#include "framework/services/AdRevenueRoute.h"

namespace Korvo {

void AdRevenueRoute::Open(Engine::Entity& owner, Engine::IAttributionSdk& client) {
    _owner = Engine::Ref<Engine::Entity>(&owner);
    _client = &client;
}

Engine::IAttributionSdk* AdRevenueRoute::Client() { return _owner ? _client : nullptr; }

}  // namespace Korvo
