// Marker kept on cameras of authored scenes; it has no behaviour of its own.
#pragma once

#include "platform/objects/Component.h"

namespace Korvo {

class AdjustCameraToScreen : public Engine::Cloneable<AdjustCameraToScreen> {};

}  // namespace Korvo
