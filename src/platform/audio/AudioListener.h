// Master volume and global pause of all sound; a scene may place the component, the state is process-wide.
#pragma once

#include "platform/objects/Component.h"

namespace Engine {

class AudioListener : public Component {
  public:
    // 0..1 (clamped); forwarded to AudioBackend::Current().
    static float volume();
    static void SetVolume(float volume);
    // Pauses every source (their time stands still) and the back-end.
    static bool pause();
    static void SetPause(bool paused);
    // Hands the volume and pause flag to AudioBackend::Current(); called after installing a back-end.
    static void Apply();
    // Back to volume 1, not paused (test fixtures).
    static void ResetState();
};

}  // namespace Engine
