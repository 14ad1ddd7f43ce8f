// Sound output: our own mixer over SDL's audio callback, one mixer voice per audio source, one-shots on free voices.
#pragma once

#include <SDL_audio.h>

#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/Mixer.h"

namespace Engine::Sdl {

// Clips are converted once (per clip generation) from their float samples to 16 bits at their own rate
// and channel count (at most two) and resampled while mixed, so a music loop is held at the size of its
// file; a clip that can decode its samples again lets go of them once converted. The master volume is
// folded into every voice's gain, music included. The device may open after the first frame (probing
// sound servers and devices is slow): until then the voices asked for are kept, with a copy of their
// samples, and start when it opens, as far into their clips as the time since they were asked for.
// Without an audio device every call does nothing.
class SdlAudio final : public AudioBackend {
  public:
    static constexpr int kVoiceChannels = 48;    // reserved: one per playing source
    static constexpr int kOneShotChannels = 16;  // shared by the one-shots of all sources

    SdlAudio();
    ~SdlAudio() override;  // closes the device first: its callback reads the mixer
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void Play(AudioSourceId source, const AudioClip& clip, const PlayParams& params) override;
    void Stop(AudioSourceId source) override;
    void Pause(AudioSourceId source) override;
    void Resume(AudioSourceId source) override;
    void SetVolume(AudioSourceId source, float volume) override;
    void PlayOneShot(AudioSourceId source, const AudioClip& clip, float volume) override;
    // A clip whose samples are not in memory is decoded and converted on the worker pool; playing it
    // takes the result (waiting for it if need be).
    void Prepare(const AudioClip& clip) override;
    void Release(AudioSourceId source) override;
    void SetMasterVolume(float volume) override;
    void SetPaused(bool paused) override;

    // Opens SDL's default output device (its audio subsystem started) as 16-bit frames of `channels` at
    // `rate`; the voices kept meanwhile start. On failure (logged) they are dropped and all stays silent.
    bool OpenDevice(int rate, int channels, int framesPerCallback);
    // There is no device: the voices kept are dropped.
    void DeviceFailed();
    std::size_t waitingVoices() const { return _waiting.size(); }
    // The voices, channel by channel (the first kVoiceChannels are the sources' own); empty until the device opens.
    const Mixer* mixer() const { return _mixer.get(); }

  private:
    struct Converted;  // a clip in 16 bits
    struct Waiting {   // a voice asked for before the device opened
        AudioSourceId source = 0;
        bool oneShot = false;
        std::shared_ptr<AudioClip> copy;  // the caller's clip may be gone when the device opens
        PlayParams params;
        double askedAt = 0;    // seconds on SDL's performance counter
        double pausedAt = -1;  // while paused by its source
    };
    struct Channel {
        AudioSourceId owner = 0;  // 0: free
        float volume = 1;         // before the master volume
        bool paused = false;
        std::uint64_t startedAt = 0;  // start order, to find the oldest one-shot
    };

    static void Callback(void* mixer, Uint8* stream, int bytes);
    void StartWaiting();
    Mixer::SamplesPtr Convert(const AudioClip& clip);
    int VoiceChannel(AudioSourceId source);  // -1 when all voice channels are taken
    int OneShotChannel();
    void Start(int channel, Mixer::SamplesPtr samples, std::size_t startFrame, const PlayParams& params,
               AudioSourceId owner);
    void ApplyVolume(int channel);
    template <class F>
    void ForEachChannelOf(AudioSourceId source, F&& f);

    void Wait(AudioSourceId source, bool oneShot, const AudioClip& clip, const PlayParams& params);
    static double Seconds();

    SDL_AudioDeviceID _device = 0;
    std::unique_ptr<Mixer> _mixer;
    bool _deviceKnown = false;  // open, or known to be missing
    std::vector<Waiting> _waiting;
    float _master = 1;
    bool _allPaused = false;
    bool _warnedFull = false;
    std::uint64_t _starts = 0;
    std::vector<Channel> _channels;
    std::map<const AudioClip*, std::unique_ptr<Converted>> _converted;
    struct Preparing {
        std::uint64_t generation = 0;
        std::future<Mixer::SamplesPtr> samples;
    };
    std::map<const AudioClip*, Preparing> _preparing;
};

}  // namespace Engine::Sdl
