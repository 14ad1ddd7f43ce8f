// Device model lookup for screenshot names.
#include "framework/utilities/TakeScreenShotDeviceInfo.h"

#include <sys/utsname.h>

#include <fstream>

namespace Korvo {
namespace {

// Reads the model from the firmware's product name and falls back to what uname reports as the
// machine, then to "unknown".
constexpr const char* kProductNameFile = "/sys/class/dmi/id/product_name";

std::string ReadDeviceModel() {
    std::string model;
    if (std::ifstream file(kProductNameFile); file && std::getline(file, model) && !model.empty()) return model;
    utsname machine{};
    if (uname(&machine) == 0) return machine.machine;
    return "unknown";
}

}  // namespace

const std::string& TakeScreenShotDeviceInfo::GetDeviceModel() {
    // Read afresh on each call, so a reference returned earlier shows the new text.
    _deviceModel = ReadDeviceModel();
    return _deviceModel;
}

}  // namespace Korvo
