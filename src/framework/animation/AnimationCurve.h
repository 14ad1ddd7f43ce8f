// A curve authored as keys (time, value), read with linear steps between keys; custom easing for UI tweens.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace Korvo {

struct CurveKey {
    float time = 0;
    float value = 0;
};

// Keys in rising time order. Outside the first and last key the curve holds their values; a curve
// without keys is the identity, so an unset curve behaves like a linear ease.
class AnimationCurve {
  public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<CurveKey> keys) : _keys(std::move(keys)) {}

    // 0 to 1 over 0 to 1.
    static AnimationCurve Linear() { return AnimationCurve({{0, 0}, {1, 1}}); }
    // Rises past 1 and settles back: a pop for popups opening.
    static AnimationCurve Overshoot() { return AnimationCurve({{0, 0}, {0.7f, 1.08f}, {1, 1}}); }

    float Evaluate(float t) const {
        if (_keys.empty()) return t;
        if (t <= _keys.front().time) return _keys.front().value;
        for (size_t i = 1; i < _keys.size(); ++i) {
            const CurveKey& a = _keys[i - 1];
            const CurveKey& b = _keys[i];
            if (t <= b.time) {
                const float span = b.time - a.time;
                return span > 0 ? a.value + (b.value - a.value) * (t - a.time) / span : b.value;
            }
        }
        return _keys.back().value;
    }

    const std::vector<CurveKey>& keys() const { return _keys; }

  private:
    std::vector<CurveKey> _keys;
};

}  // namespace Korvo
