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
// format and played from memory; a start time plays a cut-out of the converted samples. The master
// volume is folded into every channel's volume, music included (it plays on a channel like any
// other voice), because Mix_MasterVolume would not reach Mix_Music. The mixer's "channel finished"
// callback runs on the audio thread: it only raises a per-channel atomic flag that the main thread
// reads on its next call. Without an open audio device every call does nothing.
class SdlAudio final : public AudioBackend {
  public:
    static constexpr int kVoiceChannels = 48;    // reserved: one per playing source
    static constexpr int kOneShotChannels = 16;  // shared by the one-shots of all sources

    explicit SdlAudio(bool deviceOpen);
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

  private:
    struct Converted;  // a clip in the device format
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

    const bool _open;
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
