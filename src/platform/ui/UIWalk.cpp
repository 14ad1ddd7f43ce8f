// Root canvases in drawing order and canvas-group resolution of UI trees.
#include "platform/ui/UIWalk.h"

#include <algorithm>
#include <cmath>

#include "platform/objects/ObjectState.h"
#include "platform/time/InPlaceSort.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/world/World.h"

namespace Engine::ui {

void RootCanvases(World& world, std::vector<const Canvas*>& out) {
    out.clear();
    for (const auto& o : world.objects()) {
        // An inactive or dying ancestor hides the canvas as well, not just its own state.
        if (!IsLiveInHierarchy(*o)) continue;
        const Canvas* canvas = o->GetComponent<Canvas>();
        if (canvas && canvas->enabled() && canvas->isRootCanvas()) out.push_back(canvas);
    }
    StableSortInPlace(out, [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
}

GroupState ChildGroup(const GroupState& parent, const Object& object) {
    const CanvasGroup* g = object.GetComponent<CanvasGroup>();
    // Without an enabled group the parent's state passes through unchanged.
    if (!g || !g->enabled()) return parent;
    // Ignoring parents restarts from full alpha with both flags true. Otherwise alpha multiplies,
    // 0.5 under 0.5 giving 0.25, and a flag that is false in the parent cannot be turned back on
    // below it.
    const GroupState base = g->ignoreParentGroups ? GroupState{} : parent;
    return {base.alpha * Clamp01(g->alpha()), base.interactable && g->interactable,
            base.blocksRaycasts && g->blocksRaycasts};
}

}  // namespace Engine::ui
