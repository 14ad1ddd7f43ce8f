// Grid placement of child rects.
#include "app/GridLayout.h"

#include "platform/objects/Object.h"
#include "platform/ui/RectTransform.h"

namespace App {

void GridLayout::LateUpdate() {
    const auto& children = object().children();
    // Only a changed count triggers a new layout; replacing a child or editing the settings does
    // not. The columns test also protects the divisions below.
    if (children.size() == _laidOut || columns <= 0) return;
    _laidOut = children.size();
    const int count = static_cast<int>(children.size());
    const int rows = (count + columns - 1) / columns;
    const Engine::Vec2 step = cellSize + spacing;
    for (int i = 0; i < count; ++i) {
        Engine::RectTransform* rect = children[static_cast<std::size_t>(i)]->GetComponent<Engine::RectTransform>();
        if (!rect) continue;
        // Columns are centred around zero: four of them with a step of 244 land at -366, -122, 122
        // and 366.
        const float x = (static_cast<float>(i % columns) - static_cast<float>(columns - 1) / 2) * step.x;
        const int row = i / columns;
        const float y = (static_cast<float>(rows - 1) / 2 - static_cast<float>(row)) * step.y;
        rect->Place({0.5f, 0.5f}, {x, y}, cellSize);
    }
}

}  // namespace App
