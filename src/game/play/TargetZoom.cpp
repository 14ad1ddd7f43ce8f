// Opening the large target picture with the stage's colours, and closing it.
#include "game/play/TargetZoom.h"

#include "game/definitions/GameDefine.h"
#include "platform/objects/Object.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace Game {

void TargetZoom::Open(const BoardModel& target) {
    // Index k runs along a row first, so k = kStageSize is column 0 of row 1. Cells without an
    // image are skipped.
    for (std::size_t k = 0; k < cells.size(); ++k) {
        const int column = static_cast<int>(k) % kStageSize, row = static_cast<int>(k) / kStageSize;
        if (Engine::Image* cell = cells[k].get()) cell->sprite = GameDefine::TileSprite(target.At(column, row));
    }
    const Engine::RectTransform* area = object().GetComponent<Engine::RectTransform>();
    Engine::Object* shown = panel.get();
    if (area && shown) {
        const Engine::Vec2 room = area->size();
        // sizeDelta does not include localScale, so opening again does not compound the scale. A
        // side of 1000 in a 1080x1920 area gives 0.8 * 1080 / 1000 = 0.864.
        const float side = shown->GetComponent<Engine::RectTransform>()->sizeDelta.x;
        const float scale = kScreenShare * std::min(room.x, room.y) / side;
        shown->localScale = {scale, scale, 1};
    }
    object().SetActive(true);
}

void TargetZoom::Close() { object().SetActive(false); }

// Also false while a parent object is inactive.
bool TargetZoom::isOpen() const { return object().activeInHierarchy(); }

}  // namespace Game
