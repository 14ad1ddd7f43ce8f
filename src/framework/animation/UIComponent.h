// Base of UI components: its rectangle and canvas group, and shake, pulse and twist effects built on UIAnimation.
#pragma once

#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"
#include "platform/objects/Math.h"
#include "platform/objects/Task.h"

namespace Engine {
class CanvasGroup;
class RectTransform;
}  // namespace Engine

namespace Korvo {

// Each effect stops a running effect of its kind first and clears its task id when it ends. The effects
// need a RectTransform on the object; without one they log an error and do nothing.
class UIComponent : public Engine::Component {
  public:
    Engine::TaskId shakeRoutine;
    Engine::TaskId pulseRoutine;
    Engine::TaskId twistRoutine;
    Engine::Ref<Engine::CanvasGroup> canvasGroup;

    Engine::RectTransform* RectT() const;
    // The object's canvas group, added on first use when missing.
    Engine::CanvasGroup& CG();

    // x swings to origX - force and origX + force in turn, `shakeAmount` times, then back to origX.
    void Shake(float origX, int shakeAmount, float shakeForce, float shakeAnimDuration);
    // `pulseAmount` times: out to origScale * force over half the duration, back over the other half.
    void Pulse(Engine::Vec3 origScale, int pulseAmount, float pulseForce, float pulseAnimDuration);
    // Rotates to -force, swings between -force and +force `twistAmount` times, then back to 0.
    void Twist(int twistAmount, float twistForce, float twistAnimDuration);

  private:
    bool HasRect(const char* effect) const;
    Engine::Task ShakeRoutine(float origX, int amount, float force, float duration);
    Engine::Task PulseRoutine(Engine::Vec3 origScale, int amount, float force, float duration);
    Engine::Task TwistRoutine(int amount, float force, float duration);
    void Restart(Engine::TaskId& routine, Engine::Task task);
};

}  // namespace Korvo
