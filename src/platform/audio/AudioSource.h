// A sound channel on an object: plays one clip at a time (plus overlapping one-shots) through the back-end.
//
// time() and isPlaying() follow the clip headlessly: the play position advances by unscaled frame time
// times pitch (sound ignores the time scale) unless paused or AudioListener::pause(); a clip that does
// not loop stops at its end. With playOnAwake the clip starts whenever the source becomes enabled and
// active; disabling or deactivating stops it; destroying releases the back-end voice.
#pragma once

#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/objects/Component.h"

namespace Engine {

class AudioSource : public Cloneable<AudioSource> {
  public:
    AudioSource();
    AudioSource(const AudioSource& other);  // a copy is a new voice, not playing

    AudioClipPtr clip;
    bool loop = false;
    bool playOnAwake = true;
    float pitch = 1;  // read at Play

    float volume() const { return _volume; }
    void SetVolume(float volume);  // 0..1 (clamped); reaches a playing voice at once
    bool mute() const { return _mute; }
    void SetMute(bool mute);

    // Starts `clip` from the beginning, also after Pause (UnPause resumes). Without a clip: nothing.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays a clip once at volume * volumeScale, over whatever plays; a null clip is logged and ignored.
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1);

    bool isPlaying() const { return _playing && !_paused; }
    bool isPaused() const { return _playing && _paused; }
    float time() const { return _time; }  // seconds into the clip
    AudioSourceId id() const { return _id; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

  private:
    float EffectiveVolume() const { return _mute ? 0.0f : _volume; }

    AudioSourceId _id;
    float _volume = 1;
    bool _mute = false;
    bool _playing = false;
    bool _paused = false;
    float _time = 0;
};

}  // namespace Engine
