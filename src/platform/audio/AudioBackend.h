// The sound back-end interface: the SDL driver mixes for real, RecordingAudioBackend records calls for tests.
//
// Each AudioSource is one voice, named by a process-unique id (one mixer channel per source in the
// SDL driver). Volumes are 0..1 and already include the source's mute; the master volume
// (AudioListener) is applied by the back-end on top of every voice. All calls come from the main thread.
#pragma once

#include <cstdint>

namespace Engine {

class AudioClip;

using AudioSourceId = std::uint64_t;

struct PlayParams {
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    float startTime = 0;  // seconds into the clip
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    // The source's main voice: replaces what it played before.
    virtual void Play(AudioSourceId source, const AudioClip& clip, const PlayParams& params) = 0;
    virtual void Stop(AudioSourceId source) = 0;   // main voice and one-shots
    virtual void Pause(AudioSourceId source) = 0;  // main voice and one-shots
    virtual void Resume(AudioSourceId source) = 0;
    virtual void SetVolume(AudioSourceId source, float volume) = 0;  // main voice
    // Fire and forget on top of the main voice; several may overlap.
    virtual void PlayOneShot(AudioSourceId source, const AudioClip& clip, float volume) = 0;
    // The source is gone: free its voice.
    virtual void Release(AudioSourceId source) = 0;

    // A clip about to be played (the win music): a back-end that converts clips when first played may
    // start on it now, elsewhere, so the frame that plays it does not wait for its file.
    virtual void Prepare(const AudioClip& clip) { (void)clip; }

    virtual void SetMasterVolume(float volume) = 0;
    virtual void SetPaused(bool paused) = 0;  // everything, as AudioListener::SetPause

    // The back-end the app (or a test fixture) installed; a silent one until then. Whoever installs
    // one hands it the master volume and pause flag with AudioListener::Apply().
    static AudioBackend& Current();
};

// Does nothing; the default back-end.
class NullAudioBackend : public AudioBackend {
  public:
    void Play(AudioSourceId, const AudioClip&, const PlayParams&) override {}
    void Stop(AudioSourceId) override {}
    void Pause(AudioSourceId) override {}
    void Resume(AudioSourceId) override {}
    void SetVolume(AudioSourceId, float) override {}
    void PlayOneShot(AudioSourceId, const AudioClip&, float) override {}
    void Release(AudioSourceId) override {}
    void SetMasterVolume(float) override {}
    void SetPaused(bool) override {}
};

}  // namespace Engine
