// Pointer routing to buttons: press on the topmost touch target, click on release over the same button.
#include "platform/ui/EventSystem.h"

#include <vector>

#include "platform/objects/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIWalk.h"
#include "platform/world/World.h"

namespace Engine {
namespace {

// The nearest enabled Button on the element or its ancestors.
Button* ButtonFor(const Graphic& hit) {
    for (const Object* o = &hit.object(); o; o = o->parent())
        if (Button* b = o->GetComponent<Button>(); b && b->enabled()) return b;
    return nullptr;
}

// Enabled event systems in enabling order (main thread only).
std::vector<EventSystem*>& Enabled() {
    static std::vector<EventSystem*> list;
    return list;
}

}  // namespace

void EventSystem::OnEnable() { Enabled().push_back(this); }

EventSystem* EventSystem::current(World& world) {
    for (EventSystem* e : Enabled())
        if (&e->world() == &world) return e;
    return nullptr;
}

Graphic* EventSystem::RaycastUI(World& world, Vec2 screenPoint) {
    static std::vector<const Canvas*> canvases;  // main thread only; reused so queries do not allocate
    ui::RootCanvases(world, canvases);
    Graphic* top = nullptr;
    for (const Canvas* canvas : canvases) {
        const Vec2 point = canvas->ScreenToCanvas(screenPoint);
        auto visit = [&](const Object& o, const ui::Frame& frame, const ui::GroupState& group) {
            if (!group.blocksRaycasts) return true;  // nothing below takes touches; children could ignore groups
            if (!ui::FrameRect(frame).Contains(point)) return true;  // children may reach outside their parent
            for (const auto& c : o.components()) {
                auto* g = dynamic_cast<Graphic*>(c.get());
                if (g && g->IsAlive() && g->enabled() && g->raycastTarget) top = g;
            }
            return true;
        };
        const Object& root = canvas->object();
        ui::WalkTree(root, ui::CanvasFrame(*canvas), ui::ChildGroup(ui::GroupState{}, root), visit);
    }
    return top;
}

bool EventSystem::IsPointerOverUI(World& world) { return RaycastUI(world, world.input().mousePosition()) != nullptr; }

void EventSystem::Update() {
    if (current(world()) != this) return;
    Input& input = world().input();
    if (input.GetMouseButtonDown(0)) {
        if (Button* old = _pressed.get()) old->SetPressed(false);
        _pressed.Reset();
        if (Graphic* hit = RaycastUI(world(), input.mousePosition()))
            if (Button* b = ButtonFor(*hit); b && b->isActiveAndEnabled() && b->IsInteractable()) {
                _pressed = b;
                b->SetPressed(true);
            }
    }
    if (input.GetMouseButtonUp(0)) {
        Button* b = _pressed.get();
        _pressed.Reset();
        if (!b) return;
        b->SetPressed(false);
        if (input.GetTouch(0).phase == TouchPhase::Canceled) return;
        Graphic* hit = RaycastUI(world(), input.mousePosition());
        if (hit && ButtonFor(*hit) == b) b->Click();
    }
}

void EventSystem::OnDisable() {
    std::erase(Enabled(), this);
    CancelPress();
}

void EventSystem::CancelPress() {
    if (Button* b = _pressed.get()) b->SetPressed(false);
    _pressed.Reset();
}

}  // namespace Engine
