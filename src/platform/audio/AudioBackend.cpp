// The process-wide audio back-end.
#include "platform/audio/AudioBackend.h"

#include "platform/audio/AudioListener.h"

namespace Engine {
namespace {

AudioBackend* g_current = nullptr;

}  // namespace

AudioBackend& AudioBackend::Current() {
    static NullAudioBackend silent;
    return g_current ? *g_current : silent;
}

void AudioBackend::SetCurrent(AudioBackend* backend) {
    g_current = backend;
    Current().SetMasterVolume(AudioListener::volume());
    Current().SetPaused(AudioListener::pause());
}

}  // namespace Engine
