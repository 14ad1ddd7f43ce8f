// Safe area fitting: the area read (or simulated), turned into the panel's anchors, and logged.
#include "framework/scene/SafeArea.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/log/Log.h"
#include "platform/objects/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/world/World.h"

namespace Korvo {
namespace {

// Whole numbers without a fraction, others with up to 7 significant digits ("80.39409").
std::string Number(float v) {
    // The bound keeps the cast within range and stops infinity, which equals its own floor. A
    // whole number such as 2e9 therefore takes the other path and prints as "2e+09".
    if (v == std::floor(v) && std::fabs(v) < 1e9f) return std::to_string(static_cast<long long>(v));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(v));
    return buffer;
}

}  // namespace

void SafeArea::Awake() {
    Panel = object().GetComponent<Engine::RectTransform>();
    Refresh();
}

Engine::Rect SafeArea::GetSafeArea() const {
    const Engine::Vec2 screen = world().screenSize;
    if (Sim != SimDevice::iPhoneX) return {0, 0, screen.x, screen.y};
    // A square screen takes the landscape entry. On a 1125 x 2436 screen the portrait one gives y
    // = 102 and height 2202, which leaves 132 free at the other end.
    const Engine::Rect n = screen.y > screen.x ? NSA_iPhoneX[0] : NSA_iPhoneX[1];
    return {n.x * screen.x, n.y * screen.y, n.width * screen.x, n.height * screen.y};
}

void SafeArea::Refresh() {
    const Engine::Rect area = GetSafeArea();
    // LastSafeArea starts as a zero rectangle, so the first non-empty area is applied; an
    // unchanged area is neither applied nor logged again.
    if (area != LastSafeArea) ApplySafeArea(area);
}

void SafeArea::ApplySafeArea(Engine::Rect area) {
    LastSafeArea = area;
    const Engine::Vec2 screen = world().screenSize;
    // The anchors are fractions of the screen, so an empty screen would mean dividing by zero.
    if (!Panel || screen.x <= 0 || screen.y <= 0) return;
    Engine::Vec2 anchorMin{area.x / screen.x, area.y / screen.y};
    const Engine::Vec2 anchorMax{(area.x + area.width) / screen.x, (area.y + area.height) / screen.y};
    // Only the lower edge moves: at 1125 x 2436 the panel then spans 0 to 2304 instead of 102 to
    // 2304.
    if (isBottomPanel) anchorMin.y = 0;
    Panel->anchorMin = anchorMin;
    Panel->anchorMax = anchorMax;
    Panel->anchoredPosition = {};  // both offsets zero: the panel fills its anchors exactly
    Panel->sizeDelta = {};
    Engine::Log::Info("New safe area applied to " + object().name() + ": x=" + Number(area.x) +
                      ", y=" + Number(area.y) + ", w=" + Number(area.width) + ", h=" + Number(area.height) +
                      " on full extents w=" + Number(screen.x) + ", h=" + Number(screen.y));
}

}  // namespace Korvo
