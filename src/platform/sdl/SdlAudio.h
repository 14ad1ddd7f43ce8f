// Sound output through SDL_mixer: one mixer channel per audio source, one-shots on free channels.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"

struct Mix_Chunk;

namespace Engine::Sdl {

// Clips are converted once (per clip generation and pitch) from their float samples to the device's
// format and played from memory; a start time plays a cut-out of the converted samples. A clip that
// can decode its samples again lets go of them once converted, so a music loop is not held twice. The master
// volume is folded into every channel's volume, music included (it plays on a channel like any
// other voice), because Mix_MasterVolume would not reach Mix_Music. The mixer's "channel finished"
// callback runs on the audio thread: it only raises a per-channel atomic flag that the main thread
// reads on its next call.
// The device may open after the first frame (probing sound servers and devices is slow): until then the
// voices asked for are kept, with a copy of their samples, and start when it opens, as far into their
// clips as the time since they were asked for. Without an audio device every call does nothing.
class SdlAudio final : public AudioBackend {
  public:
    static constexpr int kVoiceChannels = 48;    // reserved: one per playing source
    static constexpr int kOneShotChannels = 16;  // shared by the one-shots of all sources

    // DeviceOpened or DeviceFailed follows once the mixer has been tried.
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void Play(AudioSourceId source, const AudioClip& clip, const PlayParams& params) override;
    void Stop(AudioSourceId source) override;
    void Pause(AudioSourceId source) override;
    void Resume(AudioSourceId source) override;
    void SetVolume(AudioSourceId source, float volume) override;
    void PlayOneShot(AudioSourceId source, const AudioClip& clip, float volume) override;
    void Release(AudioSourceId source) override;
    void SetMasterVolume(float volume) override;
    void SetPaused(bool paused) override;

    // The mixer has opened: the voices kept meanwhile start. Or it could not: they are dropped.
    void DeviceOpened();
    void DeviceFailed();
    std::size_t waitingVoices() const { return _waiting.size(); }

  private:
    struct Converted;  // a clip in the device format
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
        Mix_Chunk* cutOut = nullptr;          // owned: a chunk that starts inside a converted clip
        const Converted* cutOutOf = nullptr;  // the converted clip whose samples cutOut points into
    };

    const Converted* Convert(const AudioClip& clip, float pitch);
    int VoiceChannel(AudioSourceId source);  // -1 when all voice channels are taken
    void Start(int channel, Mix_Chunk* chunk, bool loop, float volume, AudioSourceId owner);
    void ApplyVolume(int channel);
    void CollectFinished();
    void FreeCutOut(Channel& channel);
    template <class F>
    void ForEachChannelOf(AudioSourceId source, F&& f);

    void Wait(AudioSourceId source, bool oneShot, const AudioClip& clip, const PlayParams& params);
    static double Seconds();

    bool _open = false;
    bool _deviceKnown = false;  // open, or known to be missing
    std::vector<Waiting> _waiting;
    std::vector<std::shared_ptr<AudioClip>> _startedCopies;  // the few voices asked for before the device
    int _deviceRate = 0;
    int _deviceChannels = 0;
    std::uint16_t _deviceFormat = 0;
    float _master = 1;
    bool _allPaused = false;
    bool _warnedFull = false;
    std::vector<Channel> _channels;
    std::map<const AudioClip*, std::unique_ptr<Converted>> _converted;
};

}  // namespace Engine::Sdl
