// Target cell colour.
#include "game/play/Cell.h"

#include "game/definitions/GameDefine.h"
#include "game/play/TileColor.h"
#include "platform/objects/Object.h"

namespace Game {

Engine::Color Cell::GetColorByID(int id) { return NominalColor(id); }

// The id is stored even when there is no renderer, so ShownTarget still reads the right colour.
void Cell::SetColorID(int colorId) {
    _colorId = colorId;
    if (render) render->sprite = GameDefine::TileSprite(colorId);
}

// A cloned cell must draw through its own object's renderer.
void Cell::Awake() { render = object().GetComponent<Engine::SpriteRenderer>(); }

}  // namespace Game
