// Alpha and touch switches for a UI object and all its descendants.
#pragma once

#include "platform/objects/Component.h"

namespace Engine {

class Object;

// Effective alpha of an element = its colour alpha times the alpha of every enclosing group (up to
// one with ignoreParentGroups). A group with blocksRaycasts false lets touches pass through all its
// elements; interactable false disables every Button below it. A disabled group has no effect.
class CanvasGroup : public Cloneable<CanvasGroup> {
  public:
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    float alpha() const { return _alpha; }
    void SetAlpha(float a) { _alpha = a; }  // clamped to 0..1 when used

    // Products over the enabled groups on `object` and its ancestors.
    static float EffectiveAlpha(const Object& object);
    static bool Interactable(const Object& object);
    static bool BlocksRaycasts(const Object& object);

  private:
    float _alpha = 1;
};

}  // namespace Engine
