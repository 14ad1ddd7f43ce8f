// Easing curves: progress 0..1 in, eased progress out (back-out overshoots above 1).
#pragma once

#include <functional>

namespace Engine {

// Evaluate turns progress into eased progress and keeps no state; each curve gives 0 at t = 0 and
// 1 at t = 1, and t is not clamped.
enum class Ease { Linear, OutBack, InCubic, OutCubic, InOutCubic };

constexpr float kBackOvershoot = 1.70158f;

inline float Evaluate(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::OutBack: {
            const float u = t - 1;
            return u * u * ((kBackOvershoot + 1) * u + kBackOvershoot) + 1;
        }
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            // The halves meet at t = 0.5: u is -1 there, so this gives 0.5 * -1 + 1 = 0.5, as does
            // 4 * 0.125.
            const float u = 2 * t - 2;
            return 0.5f * u * u * u + 1;
        }
    }
    return t;
}

}  // namespace Engine
