// A cell of the target picture: a fixed tile showing one colour.
#pragma once

#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"
#include "platform/objects/Math.h"
#include "platform/ui/SpriteRenderer.h"

namespace Game {

class Cell : public Engine::Cloneable<Cell> {
  public:
    Engine::Ref<Engine::SpriteRenderer> render;

    int colorID() const { return _colorId; }
    // Also shows the matching tile picture.
    void SetColorID(int colorId);

    static Engine::Color GetColorByID(int id);

    void Awake() override;

  private:
    int _colorId = 0;
};

}  // namespace Game
