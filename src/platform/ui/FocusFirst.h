// Marks the button a layer's keyboard focus starts on (a dialog's Accept, the win popup's NEXT).
#pragma once

#include "platform/objects/Component.h"

namespace Engine {

// Without one the focus starts on the layer's top-left button.
class FocusFirst : public Cloneable<FocusFirst> {};

}  // namespace Engine
