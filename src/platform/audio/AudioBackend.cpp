// The installed sound back-end, or a silent one.
#include "platform/audio/AudioBackend.h"

#include "platform/registry/Services.h"

namespace Engine {

AudioBackend& AudioBackend::Current() {
    static NullAudioBackend silent;
    AudioBackend* installed = Services::Current().audio;
    return installed ? *installed : silent;
}

}  // namespace Engine
