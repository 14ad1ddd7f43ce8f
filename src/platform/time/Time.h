// The frame clock: scaled game time, unscaled time and real time since start-up, in seconds.
#pragma once

namespace Engine {

class FrameClock {
  public:
    // Advances one frame by realSeconds of wall time. A step above maximumDeltaTime is clamped
    // (a stall or a resume from background must not teleport the game); sleptSeconds of it, which
    // the loop slept on purpose while nothing was due, are not.
    void Advance(float realSeconds, float sleptSeconds = 0) {
        _realtime += static_cast<double>(realSeconds);
        const float awake = realSeconds - sleptSeconds;
        _unscaledDelta = (awake > maximumDeltaTime ? maximumDeltaTime : awake) + sleptSeconds;
        _delta = _unscaledDelta * timeScale;
        _unscaledTime += static_cast<double>(_unscaledDelta);
        _time += static_cast<double>(_delta);
        ++_frameCount;
    }

    float deltaTime() const { return _delta; }
    float unscaledDeltaTime() const { return _unscaledDelta; }
    float time() const { return static_cast<float>(_time); }
    float unscaledTime() const { return static_cast<float>(_unscaledTime); }
    float realtimeSinceStartup() const { return static_cast<float>(_realtime); }
    // Totals kept in double, so due times of waits and delayed calls do not drift over long runs.
    double preciseTime() const { return _time; }
    double preciseRealtime() const { return _realtime; }
    int frameCount() const { return _frameCount; }
    // False when the driver drew nothing in the previous frame because nothing visible changed: this
    // frame's delta then says nothing about how fast frames are drawn.
    bool previousFrameDrawn() const { return _previousFrameDrawn; }
    void SetPreviousFrameDrawn(bool drawn) { _previousFrameDrawn = drawn; }

    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;

  private:
    float _delta = 0, _unscaledDelta = 0;
    double _time = 0, _unscaledTime = 0, _realtime = 0;
    int _frameCount = 0;
    bool _previousFrameDrawn = true;
};

}  // namespace Engine
