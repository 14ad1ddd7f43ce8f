// Marks the button a layer's keyboard focus starts on (a dialog's Accept, the win popup's NEXT).
#pragma once

#include "platform/objects/Component.h"

namespace Engine {

// Without one (or with it disabled) the focus starts on the layer's top-left button.
class FocusFirst : public Cloneable<FocusFirst> {};

// On a layer's root (a full-screen ad): without a reachable FocusFirst button the focus starts on nothing,
// so Enter and Space press nothing there until an arrow moves the focus onto a button on purpose.
class FocusStartsOnNothing : public Cloneable<FocusStartsOnNothing> {};

}  // namespace Engine
