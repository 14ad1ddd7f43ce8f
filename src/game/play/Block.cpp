// Tile colour and picture.
#include "game/play/Block.h"

#include "game/definitions/GameDefine.h"
#include "game/play/TileColor.h"
#include "platform/objects/Object.h"

namespace Game {

Engine::Color Block::GetColorByID(int id) { return NominalColor(id); }

void Block::SetColorId(int colorId) {
    _colorId = colorId;
    if (render) render->sprite = GameDefine::TileSprite(colorId);
}

// A copy made for the border ring must point at its own renderer, not the original's.
void Block::Awake() { render = object().GetComponent<Engine::SpriteRenderer>(); }

void Block::Start() { collider = object().GetComponent<Engine::BoxCollider2D>(); }

}  // namespace Game
