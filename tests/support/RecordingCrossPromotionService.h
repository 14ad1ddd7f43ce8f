// Recording fake of the cross-promotion service.
#pragma once

#include <string>
#include <vector>

#include "platform/services/ICrossPromotionService.h"

namespace Testing {

class RecordingCrossPromotionService : public Engine::ICrossPromotionService {
  public:
    void Initialize() override { calls.emplace_back("Initialize"); }
    void ShowPopup() override { calls.emplace_back("ShowPopup"); }

    std::vector<std::string> calls;
};

}  // namespace Testing
