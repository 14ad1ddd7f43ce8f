// Layout and canvas-group resolution of UI trees.
#include "platform/ui/UIWalk.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/time/InPlaceSort.h"
#include "platform/objects/ObjectState.h"
#include "platform/ui/RectTransform.h"
#include "platform/world/World.h"

namespace Engine::ui {

void RootCanvases(World& world, std::vector<const Canvas*>& out) {
    out.clear();
    for (const auto& o : world.objects()) {
        if (!IsLiveInHierarchy(*o)) continue;
        const Canvas* canvas = o->GetComponent<Canvas>();
        if (canvas && canvas->enabled() && canvas->isRootCanvas()) out.push_back(canvas);
    }
    StableSortInPlace(out, [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
}

Frame CanvasFrame(const Canvas& canvas) {
    Frame f;
    f.size = canvas.size();
    f.pivot = f.size * 0.5f;
    return f;
}

Frame ChildFrame(const Frame& parent, const Object& object) {
    const RectTransform* rt = object.GetComponent<RectTransform>();
    if (!rt) return parent;
    const Vec2 w = parent.size;
    const Vec2 amin{rt->anchorMin.x * w.x, rt->anchorMin.y * w.y};
    const Vec2 amax{rt->anchorMax.x * w.x, rt->anchorMax.y * w.y};
    const Vec2 box = amax - amin;
    const Vec2 size = box + rt->sizeDelta;
    const Vec2 p{amin.x + box.x * rt->pivot.x + rt->anchoredPosition.x + object.localPosition.x,
                 amin.y + box.y * rt->pivot.y + rt->anchoredPosition.y + object.localPosition.y};
    const Vec2 s{object.localScale.x, object.localScale.y};
    const Vec2 corner{p.x - rt->pivot.x * size.x * s.x, p.y - rt->pivot.y * size.y * s.y};
    Frame f;
    f.origin = {parent.origin.x + corner.x * parent.scale.x, parent.origin.y + corner.y * parent.scale.y};
    f.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
    f.size = size;
    f.pivot = {parent.origin.x + p.x * parent.scale.x, parent.origin.y + p.y * parent.scale.y};
    return f;
}

GroupState ChildGroup(const GroupState& parent, const Object& object) {
    const CanvasGroup* g = object.GetComponent<CanvasGroup>();
    if (!g || !g->enabled()) return parent;
    const GroupState base = g->ignoreParentGroups ? GroupState{} : parent;
    return {base.alpha * Clamp01(g->alpha()), base.interactable && g->interactable,
            base.blocksRaycasts && g->blocksRaycasts};
}

Rect FrameRect(const Frame& frame) {
    float w = frame.size.x * frame.scale.x, h = frame.size.y * frame.scale.y;
    float x = frame.origin.x, y = frame.origin.y;
    if (w < 0) {
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    return {x, y, w, h};
}

}  // namespace Engine::ui
