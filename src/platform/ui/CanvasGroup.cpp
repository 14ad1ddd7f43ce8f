// Canvas-group products up the hierarchy.
#include "platform/ui/CanvasGroup.h"

#include "platform/objects/Object.h"

namespace Engine {
namespace {

// Walks from the object itself to the root and passes each enabled group to f; the three queries
// fold the results into one value, and an object with no groups gets alpha 1 or true.
template <class F>
void ForEachGroup(const Object& object, F&& f) {
    for (const Object* o = &object; o; o = o->parent()) {
        const CanvasGroup* g = o->GetComponent<CanvasGroup>();
        if (!g || !g->enabled()) continue;
        f(*g);
        // The group that ignores its parents has itself been counted already.
        if (g->ignoreParentGroups) return;
    }
}

}  // namespace

float CanvasGroup::EffectiveAlpha(const Object& object) {
    float alpha = 1;
    // Clamped before multiplying, so an alpha of 3 cannot undo a parent's 0.5.
    ForEachGroup(object, [&](const CanvasGroup& g) { alpha *= Clamp01(g.alpha()); });
    return alpha;
}

bool CanvasGroup::Interactable(const Object& object) {
    bool on = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { on = on && g.interactable; });
    return on;
}

bool CanvasGroup::BlocksRaycasts(const Object& object) {
    bool on = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { on = on && g.blocksRaycasts; });
    return on;
}

}  // namespace Engine
