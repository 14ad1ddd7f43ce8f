// Sound voices over SDL's audio callback: clip conversion, channel bookkeeping, voices kept until the device opens.
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <future>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "platform/audio/AudioClip.h"
#include "platform/log/Log.h"
#include "platform/threads/WorkerPool.h"

namespace Engine::Sdl {
namespace {

// Plays clips as mixer voices that SDL's callback reads on its own thread. Until OpenDevice or
// DeviceFailed settles whether there is a device, Play and PlayOneShot put voices in _waiting, and
// StartWaiting later replays them through the same two methods. With a mixer, Convert supplies
// 16-bit samples from its cache, from a task begun by Prepare, or by converting on the spot, and
// Start hands them to a channel. Entries of _channels share their index with the mixer's channels:
// the sources' own come first, the one-shots' after them.
constexpr int kTotalChannels = SdlAudio::kVoiceChannels + SdlAudio::kOneShotChannels;

// In 16 bits at the clip's own rate; more than stereo keeps the first two channels.
Mixer::SamplesPtr SixteenBits(std::span<const float> data, int channels, int rate) {
    auto samples = std::make_shared<Mixer::Samples>();
    // The channel count divides below, so it must be at least 1.
    const auto from = static_cast<std::size_t>(channels);
    const std::size_t to = std::min<std::size_t>(from, 2);
    samples->channels = static_cast<int>(to);
    samples->rate = rate;
    // The division drops an unfinished last frame: 7 values in stereo make 3 frames.
    const std::size_t frames = data.size() / from;
    samples->data.resize(frames * to);
    // With 6 channels, frame 1 reads values 6 and 7 and writes them to 2 and 3. Clamping comes
    // before scaling, because a sample beyond full volume would wrap round in 16 bits; 1.0 becomes
    // 32767 and -1.0 becomes -32767.
    for (std::size_t f = 0; f < frames; ++f)
        for (std::size_t c = 0; c < to; ++c)
            samples->data[f * to + c] =
                static_cast<std::int16_t>(std::lround(std::clamp(data[f * from + c], -1.0f, 1.0f) * 32767.0f));
    return samples;
}

}  // namespace

struct SdlAudio::Converted {
    std::uint64_t generation = 0;
    Mixer::SamplesPtr samples;
};

SdlAudio::SdlAudio() : _channels(kTotalChannels) {}

// Members are destroyed after this body, so the mixer is still alive while the device closes.
// Decoding tasks still on the pool hold no pointer to this object and may finish later.
SdlAudio::~SdlAudio() {
    if (_device) SDL_CloseAudioDevice(_device);  // waits for a callback in progress
}

double SdlAudio::Seconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// Runs on SDL's audio thread with the raw mixer pointer given as userdata. SDL counts bytes and
// the mixer 16-bit values: 4096 bytes are 2048 values, or 1024 stereo frames.
void SdlAudio::Callback(void* mixer, Uint8* stream, int bytes) {
    static_cast<Mixer*>(mixer)->Mix(
        {reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(bytes) / sizeof(std::int16_t)});
}

bool SdlAudio::OpenDevice(int rate, int channels, int framesPerCallback) {
    // The first outcome stands: after a failure, a later call returns false without trying again.
    if (_deviceKnown) return _device != 0;
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(channels);
    want.samples = static_cast<Uint16>(framesPerCallback);
    want.callback = &SdlAudio::Callback;
    // Made before the device, since SDL takes the callback's argument when opening. If opening
    // fails, the local pointer frees it.
    auto mixer = std::make_unique<Mixer>(kTotalChannels, channels, rate);
    want.userdata = mixer.get();
    SDL_AudioSpec have{};
    // SDL converts to whatever the hardware wants: the mixer always fills the format asked for.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        Log::Warning(std::string("No audio device, playing silently: ") + SDL_GetError());
        DeviceFailed();
        return false;
    }
    _deviceKnown = true;
    _device = device;
    // The mixer must be in place before StartWaiting, which calls Play: without it no voice would
    // reach a channel. SDL opens a device paused, so the voices are set up before the first
    // callback asks for sound.
    _mixer = std::move(mixer);
    _mixer->SetAllPaused(_allPaused);
    StartWaiting();
    SDL_PauseAudioDevice(_device, 0);
    return true;
}

void SdlAudio::DeviceFailed() {
    _deviceKnown = true;
    _waiting.clear();
}

void SdlAudio::Wait(AudioSourceId source, bool oneShot, const AudioClip& clip, const PlayParams& params) {
    auto copy = AudioClip::Create(clip.name(), clip.samples(), clip.channels(), clip.frequency());
    copy->SetData(clip.data(), 0);
    clip.ReleaseSamples();  // the copy holds them now
    _waiting.push_back({source, oneShot, std::move(copy), params, Seconds()});
}

void SdlAudio::StartWaiting() {
    const double now = Seconds();
    // The list is emptied first, so the Pause below finds just the channel started here and no
    // kept entry.
    for (Waiting& voice : std::exchange(_waiting, {})) {
        const double end = voice.pausedAt >= 0 ? voice.pausedAt : now;
        const float length = voice.copy->length();
        // Asked for at 10 s with a start time of 2 s and pitch 1.5, a voice is at 2 + 3 * 1.5 =
        // 6.5 s when the device opens at 13 s. In a loop of 4 s that wraps to 2.5 s; without the
        // loop the voice is skipped.
        float into = voice.params.startTime + static_cast<float>(end - voice.askedAt) * voice.params.pitch;
        if (voice.params.loop && length > 0) into = std::fmod(into, length);
        if (into >= length) continue;  // over before the device opened
        if (voice.oneShot) {
            PlayOneShot(voice.source, *voice.copy, voice.params.volume);  // short: from its start
        } else {
            PlayParams params = voice.params;
            params.startTime = into;
            Play(voice.source, *voice.copy, params);
        }
        // Has to follow the start, which gives the source its channel and clears the paused flag.
        if (voice.pausedAt >= 0) Pause(voice.source);
        _converted.erase(voice.copy.get());  // the voice holds the samples; the copy goes now
    }
}

Mixer::SamplesPtr SdlAudio::Convert(const AudioClip& clip) {
    // A clip seen for the first time gets an empty slot here, hence the null test that follows.
    auto& slot = _converted[&clip];
    // The same address may hold a new clip later; its generation tells it from the one converted here.
    if (slot && slot->generation == clip.generation()) return slot->samples;
    Mixer::SamplesPtr samples;
    if (const auto prepared = _preparing.find(&clip); prepared != _preparing.end()) {
        // Waits if the worker is still busy. A future gives its result once, so the entry goes
        // either way; one made for an older generation is dropped unread and the clip is converted
        // below.
        if (prepared->second.generation == clip.generation()) samples = prepared->second.samples.get();
        _preparing.erase(prepared);
    }
    if (!samples) samples = SixteenBits(clip.data(), clip.channels(), clip.frequency());
    clip.ReleaseSamples();  // a clip from a file is held once, in 16 bits, while converted
    slot = std::make_unique<Converted>(Converted{clip.generation(), std::move(samples)});
    return slot->samples;
}

void SdlAudio::Prepare(const AudioClip& clip) {
    if (!_mixer) return;  // no device yet (a waiting voice copies its samples) or none at all
    if (const auto slot = _converted.find(&clip);
        slot != _converted.end() && slot->second && slot->second->generation == clip.generation())
        return;
    if (const auto prepared = _preparing.find(&clip);
        prepared != _preparing.end() && prepared->second.generation == clip.generation())
        return;
    AudioClip::Loader loader = clip.pendingLoader();
    if (!loader) return;  // in memory: converting it when played is quick
    const std::size_t values = static_cast<std::size_t>(clip.samples()) * static_cast<std::size_t>(clip.channels());
    // A packaged_task can only be moved; sharing it lets the pool's job and the fallback below run
    // the same one.
    auto task = std::make_shared<std::packaged_task<Mixer::SamplesPtr()>>(
        [loader = std::move(loader), values, channels = clip.channels(), rate = clip.frequency()] {
            std::vector<float> data = loader();
            data.resize(values, 0.0f);  // as AudioClip::Load: a short decode ends in silence
            return SixteenBits(data, channels, rate);
        });
    _preparing[&clip] = {clip.generation(), task->get_future()};
    // If the pool refuses the job it runs here, so that Convert does not wait on a future nobody
    // will fulfil.
    if (!WorkerPool::Shared().Submit([task] { (*task)(); })) (*task)();
}

// Looks through the whole range for the source's own channel before taking a free one: with
// channel 0 free and channel 3 its own, it gets 3. Ownership outlasts the clip's end and Stop,
// until Release.
int SdlAudio::VoiceChannel(AudioSourceId source) {
    int free = -1;
    for (int i = 0; i < kVoiceChannels; ++i) {
        if (_channels[i].owner == source) return i;
        if (free < 0 && _channels[i].owner == 0) free = i;
    }
    if (free >= 0)
        _channels[free].owner = source;
    else if (!_warnedFull) {
        Log::Warning("All " + std::to_string(kVoiceChannels) + " sound channels are in use; a source stays silent");
        _warnedFull = true;
    }
    return free;
}

// Goes by what the mixer is playing, not by the owner, so a finished one-shot's channel is reused
// without being released. Needs an open mixer.
int SdlAudio::OneShotChannel() {
    int oldest = kVoiceChannels;
    for (int i = kVoiceChannels; i < kTotalChannels; ++i) {
        if (!_mixer->playing(i)) return i;
        if (_channels[i].startedAt < _channels[oldest].startedAt) oldest = i;
    }
    return oldest;  // all busy: the oldest one-shot gives way
}

void SdlAudio::ApplyVolume(int channel) { _mixer->SetGain(channel, _channels[channel].volume * _master); }

// Fills in the channel's record, then starts the mixer voice, replacing what the channel held. The
// volume is kept without the master, so a later master change can recompute the gain: 0.5 under a
// master of 0.4 plays at 0.2.
void SdlAudio::Start(int channel, Mixer::SamplesPtr samples, std::size_t startFrame, const PlayParams& params,
                     AudioSourceId owner) {
    Channel& c = _channels[channel];
    c.owner = owner;
    c.volume = std::clamp(params.volume, 0.0f, 1.0f);
    c.paused = false;
    c.startedAt = ++_starts;
    const float pitch = params.pitch > 0 ? params.pitch : 1.0f;
    _mixer->Start(channel, std::move(samples), startFrame, params.loop, c.volume * _master, pitch);
}

// Covers the one-shot channels as well. The source must not be 0, which marks free channels.
template <class F>
void SdlAudio::ForEachChannelOf(AudioSourceId source, F&& f) {
    for (int i = 0; i < kTotalChannels; ++i)
        if (_channels[i].owner == source) f(i);
}

void SdlAudio::Play(AudioSourceId source, const AudioClip& clip, const PlayParams& params) {
    if (!_mixer) {
        if (_deviceKnown) return;
        // A source has one voice of its own, so a new Play replaces the one still waiting; its
        // one-shots stay.
        std::erase_if(_waiting, [&](const Waiting& w) { return w.source == source && !w.oneShot; });
        Wait(source, false, clip, params);
        return;
    }
    const int channel = VoiceChannel(source);
    if (channel < 0) return;
    Mixer::SamplesPtr samples = Convert(clip);
    // In double, for exact frames far into long clips: 1.5 s at 44100 Hz is frame 66150. A
    // negative start time begins at frame 0.
    const double start = std::max(0.0, static_cast<double>(params.startTime) * samples->rate);
    if (start >= static_cast<double>(samples->frames())) {  // starts past the end: nothing to hear
        _mixer->Halt(channel);
        return;
    }
    Start(channel, std::move(samples), static_cast<std::size_t>(start), params, source);
}

void SdlAudio::PlayOneShot(AudioSourceId source, const AudioClip& clip, float volume) {
    if (!_mixer) {
        if (!_deviceKnown) Wait(source, true, clip, {volume});
        return;
    }
    Start(OneShotChannel(), Convert(clip), 0, {volume}, source);
}

void SdlAudio::Stop(AudioSourceId source) {
    std::erase_if(_waiting, [&](const Waiting& w) { return w.source == source; });
    if (!_mixer) return;
    ForEachChannelOf(source, [&](int i) {
        _mixer->Halt(i);
        _channels[i].paused = false;
        // A one-shot's channel is given up, while the source keeps its own for the next Play.
        if (i >= kVoiceChannels) _channels[i].owner = 0;
    });
}

void SdlAudio::Pause(AudioSourceId source) {
    for (Waiting& w : _waiting)
        if (w.source == source && w.pausedAt < 0) w.pausedAt = Seconds();
    if (!_mixer) return;
    ForEachChannelOf(source, [&](int i) {
        _mixer->SetPaused(i, true);
        _channels[i].paused = true;
    });
}

void SdlAudio::Resume(AudioSourceId source) {
    for (Waiting& w : _waiting)
        if (w.source == source && w.pausedAt >= 0) {
            // Asked for at 10, paused at 12 and resumed at 17, the voice counts as asked for at
            // 15; at 18 it is 3 s in.
            w.askedAt += Seconds() - w.pausedAt;  // the time paused does not count
            w.pausedAt = -1;
        }
    if (!_mixer) return;
    ForEachChannelOf(source, [&](int i) {
        _mixer->SetPaused(i, false);
        _channels[i].paused = false;
    });
}

void SdlAudio::SetVolume(AudioSourceId source, float volume) {
    for (Waiting& w : _waiting)
        if (w.source == source && !w.oneShot) w.params.volume = volume;
    if (!_mixer) return;
    // One-shots keep the volume they were started with.
    for (int i = 0; i < kVoiceChannels; ++i)
        if (_channels[i].owner == source) {
            _channels[i].volume = std::clamp(volume, 0.0f, 1.0f);
            ApplyVolume(i);
        }
}

void SdlAudio::Release(AudioSourceId source) {
    std::erase_if(_waiting, [&](const Waiting& w) { return w.source == source; });
    if (!_mixer) return;
    ForEachChannelOf(source, [&](int i) {
        _mixer->Halt(i);
        _channels[i] = Channel{};
    });
}

void SdlAudio::SetMasterVolume(float volume) {
    // Kept even without a mixer, since Start reads it for voices that begin later.
    _master = std::clamp(volume, 0.0f, 1.0f);
    if (!_mixer) return;
    for (int i = 0; i < kTotalChannels; ++i) ApplyVolume(i);
}

void SdlAudio::SetPaused(bool paused) {
    _allPaused = paused;
    if (_mixer) _mixer->SetAllPaused(paused);
}

}  // namespace Engine::Sdl
