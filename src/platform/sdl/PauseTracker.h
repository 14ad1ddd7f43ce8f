// Folds the window's minimise, focus and background signals into one paused state, sent once per change.
#pragma once

#include <optional>

namespace Engine::Sdl {

enum class LifecycleSignal { Minimized, Restored, FocusLost, FocusGained, EnteredBackground, EnteredForeground };

class PauseTracker {
  public:
    // The new paused state when this signal changed it; nullopt when it did not (no duplicate pauses).
    std::optional<bool> Apply(LifecycleSignal signal) {
        const bool wasPaused = paused();
        switch (signal) {
            case LifecycleSignal::Minimized:
                _minimized = true;
                break;
            case LifecycleSignal::Restored:
                _minimized = false;
                break;
            case LifecycleSignal::FocusLost:
                _unfocused = true;
                break;
            case LifecycleSignal::FocusGained:
                _unfocused = false;
                break;
            case LifecycleSignal::EnteredBackground:
                _background = true;
                break;
            case LifecycleSignal::EnteredForeground:
                _background = false;
                break;
        }
        if (paused() == wasPaused) return std::nullopt;
        return paused();
    }

    bool paused() const { return _minimized || _unfocused || _background; }
    // Nothing is drawn while suspended: the window is not visible, and after will-enter-background
    // the renderer must not be touched.
    bool suspended() const { return _minimized || _background; }

  private:
    bool _minimized = false;
    bool _unfocused = false;
    bool _background = false;
};

}  // namespace Engine::Sdl
