// The platform's share: the desktop puts the text on SDL's clipboard; the browser (SdlShareService.web.cpp)
// opens the Web Share sheet where it has one, else writes the clipboard.
#pragma once

#include "platform/services/IShareService.h"

namespace Engine {

class SdlShareService final : public IShareService {
  public:
    void ShareText(const std::string& text, std::function<void(ShareOutcome)> done) override;
    std::string PlayAddress() const override;
};

}  // namespace Engine
