// Where ad revenue may go: the attribution client that analytics set up under the player's consent in
// this run. The ads layer reports impression revenue only through here, so revenue never reaches a
// client that was never started, was started without consent, or whose consent was withdrawn.
//
// Main thread only. The route closes by itself once the component that opened it is destroyed (consent
// withdrawn takes the controller away).
#pragma once

#include "platform/objects/Handle.h"

namespace Engine {
class IAttributionSdk;
}  // namespace Engine

namespace Korvo {

class AdRevenueRoute {
  public:
    // `owner` is the analytics controller that started `client`; the route lasts while it lives.
    static void Open(Engine::Entity& owner, Engine::IAttributionSdk& client);
    // The open route's client, or nullptr.
    static Engine::IAttributionSdk* Client();

  private:
    static inline Engine::Ref<Engine::Entity> _owner;
    static inline Engine::IAttributionSdk* _client = nullptr;
};

}  // namespace Korvo
