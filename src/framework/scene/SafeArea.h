// Fits a panel into the screen's safe area once, when created; can simulate a notched phone.
#pragma once

#include <array>

#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"
#include "platform/objects/Math.h"

namespace Engine {
class RectTransform;
}

namespace Korvo {

// A desktop window has no notch, so its safe area is the whole screen; Sim = iPhoneX applies the phone's
// normalised safe area instead (portrait when the screen is taller than wide, else landscape), so screens
// can be checked against it here.
class SafeArea : public Engine::Component {
  public:
    enum class SimDevice { None, iPhoneX };

    Engine::Ref<Engine::RectTransform> Panel;
    Engine::Rect LastSafeArea{};
    SimDevice Sim = SimDevice::None;
    // Portrait, then landscape; x, y, width, height as fractions of the screen.
    std::array<Engine::Rect, 2> NSA_iPhoneX{
        Engine::Rect{0.0f, 102.0f / 2436.0f, 1.0f, 2202.0f / 2436.0f},
        Engine::Rect{132.0f / 2436.0f, 63.0f / 1125.0f, 2172.0f / 2436.0f, 1062.0f / 1125.0f}};
    bool isBottomPanel = false;  // keeps its bottom edge on the screen's bottom

    void Awake() override;
    void Refresh();
    // The safe area in logical screen pixels.
    Engine::Rect GetSafeArea() const;

  private:
    void ApplySafeArea(Engine::Rect area);
};

}  // namespace Korvo
