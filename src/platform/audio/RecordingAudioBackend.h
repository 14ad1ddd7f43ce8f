// Audio back-end for tests: records every call in order, with the clip's name and the volume.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace Engine {

enum class AudioCallKind { Play, Stop, Pause, Resume, SetVolume, PlayOneShot, Release, SetMasterVolume, SetPaused };

struct AudioCall {
    AudioCallKind kind = AudioCallKind::Play;
    AudioSourceId source = 0;  // 0 for master volume and pause
    std::string clip;          // Play and PlayOneShot
    float volume = 0;          // Play, SetVolume, PlayOneShot, SetMasterVolume
    bool loop = false;         // Play
    bool paused = false;       // SetPaused
};

class RecordingAudioBackend : public AudioBackend {
  public:
    void Play(AudioSourceId source, const AudioClip& clip, const PlayParams& params) override;
    void Stop(AudioSourceId source) override;
    void Pause(AudioSourceId source) override;
    void Resume(AudioSourceId source) override;
    void SetVolume(AudioSourceId source, float volume) override;
    void PlayOneShot(AudioSourceId source, const AudioClip& clip, float volume) override;
    void Release(AudioSourceId source) override;
    void SetMasterVolume(float volume) override;
    void SetPaused(bool paused) override;

    const std::vector<AudioCall>& calls() const { return _calls; }
    void Clear() { _calls.clear(); }
    int Count(AudioCallKind kind) const;
    // Calls of one kind, optionally for one source.
    std::vector<AudioCall> Calls(AudioCallKind kind) const;
    std::vector<AudioCall> CallsFor(AudioSourceId source) const;
    // Clip names of the Play and PlayOneShot calls, in order.
    std::vector<std::string> PlayedClips() const;
    float masterVolume() const { return _master; }
    bool paused() const { return _paused; }

  private:
    std::vector<AudioCall> _calls;
    float _master = 1;
    bool _paused = false;
};

}  // namespace Engine
