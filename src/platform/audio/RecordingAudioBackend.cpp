// Recording audio back-end.
#include "platform/audio/RecordingAudioBackend.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"

namespace Engine {
namespace {

// Appends one entry to a log for each back-end call and plays no sound. The overrides build their
// entries through this helper, which fills the common fields, and Play and SetPaused then add the
// flag that only they carry. The query methods scan the log from the start, so their results keep
// call order. Nothing is merged or dropped, so repeated calls show up as separate entries.
AudioCall Call(AudioCallKind kind, AudioSourceId source, std::string clip = {}, float volume = 0) {
    AudioCall c{};
    c.kind = kind;
    c.source = source;
    c.clip = std::move(clip);
    c.volume = volume;
    return c;
}

}  // namespace

void RecordingAudioBackend::Play(AudioSourceId source, const AudioClip& clip, const PlayParams& params) {
    // The entry holds the clip's name as its own string, not a reference to the clip, so it can be
    // read after the clip is gone.
    AudioCall c = Call(AudioCallKind::Play, source, clip.name(), params.volume);
    c.loop = params.loop;
    _calls.push_back(std::move(c));
}
void RecordingAudioBackend::Stop(AudioSourceId source) { _calls.push_back(Call(AudioCallKind::Stop, source)); }
void RecordingAudioBackend::Pause(AudioSourceId source) { _calls.push_back(Call(AudioCallKind::Pause, source)); }
void RecordingAudioBackend::Resume(AudioSourceId source) { _calls.push_back(Call(AudioCallKind::Resume, source)); }
void RecordingAudioBackend::SetVolume(AudioSourceId source, float volume) {
    _calls.push_back(Call(AudioCallKind::SetVolume, source, {}, volume));
}
void RecordingAudioBackend::PlayOneShot(AudioSourceId source, const AudioClip& clip, float volume) {
    _calls.push_back(Call(AudioCallKind::PlayOneShot, source, clip.name(), volume));
}
void RecordingAudioBackend::Release(AudioSourceId source) { _calls.push_back(Call(AudioCallKind::Release, source)); }
void RecordingAudioBackend::SetMasterVolume(float volume) {
    // Kept apart from the log, so masterVolume() still gives the last value after Clear; _paused
    // works the same way.
    _master = volume;
    _calls.push_back(Call(AudioCallKind::SetMasterVolume, 0, {}, volume));
}
void RecordingAudioBackend::SetPaused(bool paused) {
    _paused = paused;
    AudioCall c = Call(AudioCallKind::SetPaused, 0);
    c.paused = paused;
    _calls.push_back(std::move(c));
}

int RecordingAudioBackend::Count(AudioCallKind kind) const {
    return static_cast<int>(
        std::count_if(_calls.begin(), _calls.end(), [&](const AudioCall& c) { return c.kind == kind; }));
}

std::vector<AudioCall> RecordingAudioBackend::Calls(AudioCallKind kind) const {
    // The matches are copies, so they stay valid when later calls grow the log or Clear empties
    // it.
    std::vector<AudioCall> out;
    std::copy_if(_calls.begin(), _calls.end(), std::back_inserter(out),
                 [&](const AudioCall& c) { return c.kind == kind; });
    return out;
}

std::vector<AudioCall> RecordingAudioBackend::CallsFor(AudioSourceId source) const {
    // Source 0 selects the master volume and global pause entries, which are logged under that id.
    std::vector<AudioCall> out;
    std::copy_if(_calls.begin(), _calls.end(), std::back_inserter(out),
                 [&](const AudioCall& c) { return c.source == source; });
    return out;
}

std::vector<std::string> RecordingAudioBackend::PlayedClips() const {
    std::vector<std::string> out;
    // A clip played twice is listed twice.
    for (const AudioCall& c : _calls)
        if (c.kind == AudioCallKind::Play || c.kind == AudioCallKind::PlayOneShot) out.push_back(c.clip);
    return out;
}

}  // namespace Engine
