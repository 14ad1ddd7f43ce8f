// Entry point for the platform's tracking-authorisation request.
#pragma once

#include <functional>

#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"
#include "platform/services/ITrackingAuthorizationService.h"

namespace Korvo {

class TransparencyManager : public Engine::Component {
  public:
    using TransparencyManagerCallback = std::function<void(Engine::TrackingAuthorizationStatus)>;

    static TransparencyManager* Instance() { return _instance.get(); }

    TransparencyManagerCallback currentTransparencyManagerCallback;

    // Records callback and, when there is one, reports the status the platform answers (on the
    // desktop at once, without a prompt). Without a callback nothing is asked or reported.
    void ShowTansparencyRequest(TransparencyManagerCallback callback);

    void Awake() override;
    void OnDestroy() override;

  private:
    static inline Engine::Ref<TransparencyManager> _instance;
};

}  // namespace Korvo
