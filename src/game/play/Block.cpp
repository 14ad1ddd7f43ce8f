// Tile colour and the touch test: a touch that begins on this tile's hit box starts a drag.
#include "game/play/Block.h"

#include "game/play/GameDefine.h"
#include "game/play/GameplayControl.h"
#include "game/play/TileColor.h"
#include "platform/input/Camera.h"
#include "platform/objects/Object.h"
#include "platform/ui/Physics2D.h"
#include "platform/world/World.h"

namespace Game {

Engine::Color Block::GetColorByID(int id) { return NominalColor(id); }

void Block::SetColorId(int colorId) {
    _colorId = colorId;
    if (render) render->sprite = GameDefine::TileSprite(colorId);
}

// A copy made for the border ring must point at its own renderer, not the original's.
void Block::Awake() { render = object().GetComponent<Engine::SpriteRenderer>(); }

void Block::Start() { collider = object().GetComponent<Engine::BoxCollider2D>(); }

void Block::Update() {
    const Engine::Input& input = world().input();
    if (input.touchCount() == 0) return;
    const Engine::Touch& touch = input.GetTouch(0);
    if (touch.phase == Engine::TouchPhase::Began) {
        const Engine::Camera* camera = Engine::Camera::main(world());
        GameplayControl* control = GameplayControl::instance.get();
        if (!camera || !control) return;
        const Engine::Vec3 point = camera->ScreenToWorldPoint(Engine::Vec3(touch.position));
        const Engine::BoxCollider2D* hit = Engine::Physics2D::OverlapPoint(world(), point.xy());
        if (hit && hit == collider.get()) {
            control->InitMove(*this);
            isActive = true;
        }
    }
    if (touch.phase == Engine::TouchPhase::Ended && isActive) isActive = false;
}

}  // namespace Game
