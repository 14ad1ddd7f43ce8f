// A board tile: its colour, its hit box and its drag offset; GameplayControl finds it under a touch.
#pragma once

#include "platform/input/BoxCollider2D.h"
#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"
#include "platform/objects/Math.h"
#include "platform/ui/SpriteRenderer.h"

namespace Game {

// Cloneable: the border ring is made of copies of board tiles.
class Block : public Engine::Cloneable<Block> {
  public:
    Engine::Ref<Engine::SpriteRenderer> render;
    Engine::Ref<Engine::BoxCollider2D> collider;  // looked up when the tile starts
    Engine::Vec3 offset;                          // during a drag: tile position minus pointer position
    bool isActive = false;                        // this tile took the current touch (set by the controller)

    int id() const { return _id; }
    void SetId(int id) { _id = id; }
    int colorId() const { return _colorId; }
    // Also shows the matching tile picture.
    void SetColorId(int colorId);

    static Engine::Color GetColorByID(int id);

    void Awake() override;
    void Start() override;

  private:
    int _id = 0;
    int _colorId = 0;
};

}  // namespace Game
