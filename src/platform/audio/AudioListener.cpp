// Process-wide master volume and pause.
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioBackend.h"
#include "platform/objects/Math.h"

namespace Engine {
namespace {

// Keeps the master volume and pause flag outside any back-end, so they survive a change of
// back-end. The setters store a value and then forward it; Apply hands over both.
float g_volume = 1;
bool g_paused = false;

}  // namespace

float AudioListener::volume() { return g_volume; }

void AudioListener::SetVolume(float volume) {
    g_volume = Clamp01(volume);
    AudioBackend::Current().SetMasterVolume(g_volume);
}

bool AudioListener::pause() { return g_paused; }

void AudioListener::SetPause(bool paused) {
    // Only a change reaches the back-end.
    if (g_paused == paused) return;
    g_paused = paused;
    AudioBackend::Current().SetPaused(paused);
}

void AudioListener::Apply() {
    AudioBackend& backend = AudioBackend::Current();
    backend.SetMasterVolume(g_volume);
    backend.SetPaused(g_paused);
}

void AudioListener::ResetState() {
    // Resets the stored values without telling the back-end, which gets them through Apply.
    g_volume = 1;
    g_paused = false;
}

}  // namespace Engine
