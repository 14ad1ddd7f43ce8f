// Sound channel component: headless play position plus calls to the current back-end.
#include "platform/audio/AudioSource.h"

#include <atomic>

#include "platform/audio/AudioListener.h"
#include "platform/log/Log.h"
#include "platform/objects/Math.h"
#include "platform/objects/Object.h"
#include "platform/world/World.h"

namespace Engine {
namespace {

// Keeps a source's play state and position by the world's clock and passes changes on to the
// current back-end under the source's id. The position is computed here and not read back, so a
// clip also ends on time with the silent back-end. Enabling may start the clip, disabling stops
// it, and destruction releases the voice.
AudioSourceId NextId() {
    static std::atomic<AudioSourceId> next{1};
    return next++;
}

}  // namespace

AudioSource::AudioSource() : _id(NextId()) {}

// A copy takes the settings but gets its own id, so the two don't share a voice; the play position
// and state aren't copied.
AudioSource::AudioSource(const AudioSource& other)
    : Cloneable(other),
      clip(other.clip),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      pitch(other.pitch),
      _id(NextId()),
      _volume(other._volume),
      _mute(other._mute) {}

void AudioSource::SetVolume(float volume) {
    _volume = Clamp01(volume);
    // A source that isn't playing only stores the volume; the next Play passes it along.
    if (_playing) AudioBackend::Current().SetVolume(_id, EffectiveVolume());
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    if (_playing) AudioBackend::Current().SetVolume(_id, EffectiveVolume());
}

void AudioSource::Play() {
    if (!clip) return;
    _playing = true;
    _paused = false;
    _time = 0;
    AudioBackend::Current().Play(_id, *clip, {EffectiveVolume(), pitch, loop, 0});
}

void AudioSource::Stop() {
    const bool wasPlaying = _playing;
    _playing = _paused = false;
    _time = 0;
    if (wasPlaying) AudioBackend::Current().Stop(_id);
}

void AudioSource::Pause() {
    if (!_playing || _paused) return;
    _paused = true;
    AudioBackend::Current().Pause(_id);
}

void AudioSource::UnPause() {
    if (!_playing || !_paused) return;
    _paused = false;
    AudioBackend::Current().Resume(_id);
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Warning("PlayOneShot was called with a null AudioClip.");
        return;
    }
    // A muted one-shot is still started, at volume 0. Otherwise a source at 0.5 with a scale of
    // 0.5 plays it at 0.25.
    AudioBackend::Current().PlayOneShot(_id, *oneShot, _mute ? 0.0f : Clamp01(_volume * volumeScale));
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { AudioBackend::Current().Release(_id); }

void AudioSource::Update() {
    if (!_playing || _paused || AudioListener::pause() || !clip) return;
    // Unscaled time, so game speed doesn't affect sound. At pitch 2 a clip of 2 seconds ends after
    // 1.
    _time += world().clock().unscaledDeltaTime() * pitch;
    const float length = clip->length();
    if (_time < length) return;
    // The length check keeps an empty looping clip out of the loop below, which would subtract 0
    // forever. Subtracting keeps the overshoot: 2.25 in a 1 second clip becomes 0.25.
    if (loop && length > 0) {
        while (_time >= length) _time -= length;
    } else {
        _playing = false;  // the voice ends by itself
        _time = 0;
    }
}

}  // namespace Engine
