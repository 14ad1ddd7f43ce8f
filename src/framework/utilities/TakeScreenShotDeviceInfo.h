// Build tool: names the device a screenshot was taken on.
#pragma once

#include <string>

#include "platform/objects/Component.h"

namespace Korvo {

class TakeScreenShotDeviceInfo : public Engine::Cloneable<TakeScreenShotDeviceInfo> {
  public:
    // The machine's model name (its firmware's product name, else the processor architecture); kept in _deviceModel.
    const std::string& GetDeviceModel();

  private:
    std::string _deviceModel;
};

}  // namespace Korvo
