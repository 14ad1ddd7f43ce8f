// Point query over the world's colliders: the topmost hit wins.
#include "platform/ui/Physics2D.h"

#include "platform/input/BoxCollider2D.h"
#include "platform/objects/Object.h"
#include "platform/objects/ObjectState.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/world/World.h"

namespace Engine {

// Scans the world's objects once and keeps the best hit so far, ranked by the sorting order of the
// sprite on the collider's own object.
BoxCollider2D* Physics2D::OverlapPoint(World& world, Vec2 worldPoint) {
    BoxCollider2D* best = nullptr;
    int bestOrder = 0;
    for (const auto& o : world.objects()) {
        if (!IsLiveInHierarchy(*o)) continue;
        for (const auto& c : o->components()) {
            auto* box = dynamic_cast<BoxCollider2D*>(c.get());
            if (!box || !box->enabled() || !box->IsAlive() || !box->OverlapPoint(worldPoint)) continue;
            const SpriteRenderer* sprite = o->GetComponent<SpriteRenderer>();
            const int order = sprite ? sprite->sortingOrder : 0;
            // The `!best` test lets a first hit with a negative order in, since -5 would lose to
            // the initial 0. Hits of order 2, 5, 5 leave the third.
            if (!best || order >= bestOrder) {  // later objects win ties
                best = box;
                bestOrder = order;
            }
        }
    }
    return best;
}

}  // namespace Engine
