// Popups grown to their screen's room.
#include "game/uikit/PanelZoom.h"

#include <algorithm>

#include "ads/AdvertisementManager.h"
#include "platform/objects/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace Game::Ui {

void PanelZoom::Fit() {
    const auto* rect = object().GetComponent<Engine::RectTransform>();
    const Engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (!canvas || canvas->scaleFactor() <= 0 || panel.x <= 0 || panel.y <= 0) return;
    const Engine::Vec2 size = rect->size();
    if (size.x <= size.y) {  // portrait keeps the authored look
        object().localScale.x = object().localScale.y = 1;
        return;
    }
    // The panel stays centred, so a strip along one edge takes its height off both.
    const float banner = Korvo::AdvertisementManager::BannerSlot().height / canvas->scaleFactor();
    const Engine::Vec2 room = size - Engine::Vec2{2 * margin, 2 * (margin + banner)};
    const float zoom = std::clamp(std::min(room.x / panel.x, room.y / panel.y), 1.0f, maxZoom);
    object().localScale.x = object().localScale.y = zoom;
}

}  // namespace Game::Ui
