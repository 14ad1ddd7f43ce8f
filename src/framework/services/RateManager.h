// The rate prompt's manager. For now only the registration and the settings it exposes to other
// components; the prompt itself comes with the rate-prompt work.
#pragma once

#include "framework/settings/KorvoSettings.h"
#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"

namespace Korvo {

class RateManager : public Engine::Component {
  public:
    // The registered manager, or nullptr.
    static RateManager* Instance() { return instance.get(); }

    // Its own record when the scene assigned one, else the start-up controller's.
    const KorvoSettings* settings = nullptr;

    bool activateCrosspromo() const;

    // A second live manager destroys its own object.
    void Awake() override;
    void Start() override;

  private:
    static inline Engine::Ref<RateManager> instance;
};

}  // namespace Korvo
