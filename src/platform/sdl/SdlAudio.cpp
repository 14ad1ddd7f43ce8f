// SDL_mixer voices: clip conversion to the device format, channel bookkeeping, the finished flags.
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <string>
#include <utility>

#include "platform/audio/AudioClip.h"
#include "platform/log/Log.h"

namespace Engine::Sdl {
namespace {

constexpr int kTotalChannels = SdlAudio::kVoiceChannels + SdlAudio::kOneShotChannels;
constexpr int kOneShotGroup = 1;

// Raised by the mixer's callback on the audio thread; read and lowered on the main thread.
std::array<std::atomic<bool>, kTotalChannels> g_finished{};

void OnChannelFinished(int channel) {
    if (channel >= 0 && channel < kTotalChannels) g_finished[channel].store(true, std::memory_order_release);
}

int MixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

struct SdlAudio::Converted {
    std::uint64_t generation = 0;
    float pitch = 1;
    std::vector<Uint8> pcm;  // device format
    Mix_Chunk* chunk = nullptr;
    ~Converted() { Mix_FreeChunk(chunk); }  // halts any channel still playing it
};

SdlAudio::SdlAudio() : _channels(kTotalChannels) {}

double SdlAudio::Seconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlAudio::Wait(AudioSourceId source, bool oneShot, const AudioClip& clip, const PlayParams& params) {
    auto copy = AudioClip::Create(clip.name(), clip.samples(), clip.channels(), clip.frequency());
    copy->SetData(clip.data(), 0);
    clip.ReleaseSamples();  // the copy holds them now
    _waiting.push_back({source, oneShot, std::move(copy), params, Seconds()});
}

void SdlAudio::DeviceFailed() {
    _deviceKnown = true;
    _waiting.clear();
}

void SdlAudio::DeviceOpened() {
    if (_deviceKnown) return;
    _deviceKnown = true;
    _open = true;
    Mix_QuerySpec(&_deviceRate, &_deviceFormat, &_deviceChannels);
    Mix_AllocateChannels(kTotalChannels);
    Mix_ReserveChannels(kVoiceChannels);
    Mix_GroupChannels(kVoiceChannels, kTotalChannels - 1, kOneShotGroup);
    Mix_ChannelFinished(&OnChannelFinished);
    const double now = Seconds();
    for (Waiting& voice : std::exchange(_waiting, {})) {
        const double end = voice.pausedAt >= 0 ? voice.pausedAt : now;
        const float length = voice.copy->length();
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
        if (voice.pausedAt >= 0) Pause(voice.source);
        // Kept: its conversion is cached by its address, which a new clip must not take while it plays.
        _startedCopies.push_back(std::move(voice.copy));
    }
}

SdlAudio::~SdlAudio() {
    if (!_open) return;
    Mix_HaltChannel(-1);
    Mix_ChannelFinished(nullptr);
    for (Channel& channel : _channels) FreeCutOut(channel);
    _converted.clear();
}

const SdlAudio::Converted* SdlAudio::Convert(const AudioClip& clip, float pitch) {
    auto& slot = _converted[&clip];
    // The same address may hold a new clip later; its generation tells it from the one converted here.
    if (slot && slot->generation == clip.generation() && slot->pitch == pitch && slot->chunk) return slot.get();
    for (Channel& channel : _channels)
        if (slot && channel.cutOutOf == slot.get()) FreeCutOut(channel);  // they point into the old samples
    slot.reset();
    auto converted = std::make_unique<Converted>();
    converted->generation = clip.generation();
    converted->pitch = pitch;
    const int sourceRate = std::max(1, static_cast<int>(std::lround(static_cast<float>(clip.frequency()) * pitch)));
    SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(clip.channels()), sourceRate,
                                                 _deviceFormat, static_cast<Uint8>(_deviceChannels), _deviceRate);
    const auto samples = clip.data();
    if (stream && SDL_AudioStreamPut(stream, samples.data(), static_cast<int>(samples.size_bytes())) == 0 &&
        SDL_AudioStreamFlush(stream) == 0) {
        converted->pcm.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)));
        const int got = SDL_AudioStreamGet(stream, converted->pcm.data(), static_cast<int>(converted->pcm.size()));
        converted->pcm.resize(static_cast<std::size_t>(std::max(got, 0)));
    } else {
        Log::Error("Could not convert the sound " + clip.name() + ": " + SDL_GetError());
    }
    SDL_FreeAudioStream(stream);
    clip.ReleaseSamples();  // a clip from a file is held once, in the device's format, while converted
    if (!converted->pcm.empty())
        converted->chunk = Mix_QuickLoad_RAW(converted->pcm.data(), static_cast<Uint32>(converted->pcm.size()));
    slot = std::move(converted);
    return slot->chunk ? slot.get() : nullptr;
}

void SdlAudio::CollectFinished() {
    for (int i = SdlAudio::kVoiceChannels; i < kTotalChannels; ++i)
        if (g_finished[i].exchange(false, std::memory_order_acquire)) _channels[i].owner = 0;
    for (int i = 0; i < SdlAudio::kVoiceChannels; ++i) g_finished[i].store(false, std::memory_order_relaxed);
}

void SdlAudio::FreeCutOut(Channel& channel) {
    if (!channel.cutOut) return;
    Mix_FreeChunk(channel.cutOut);  // halts the channel first; the samples belong to the converted clip
    channel.cutOut = nullptr;
    channel.cutOutOf = nullptr;
}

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

void SdlAudio::ApplyVolume(int channel) { Mix_Volume(channel, MixVolume(_channels[channel].volume * _master)); }

void SdlAudio::Start(int channel, Mix_Chunk* chunk, bool loop, float volume, AudioSourceId owner) {
    Channel& c = _channels[channel];
    c.owner = owner;
    c.volume = volume;
    c.paused = false;
    ApplyVolume(channel);
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        Log::Error(std::string("Could not play a sound: ") + Mix_GetError());
        return;
    }
    if (_allPaused) Mix_Pause(channel);
}

template <class F>
void SdlAudio::ForEachChannelOf(AudioSourceId source, F&& f) {
    for (int i = 0; i < kTotalChannels; ++i)
        if (_channels[i].owner == source) f(i);
}

void SdlAudio::Play(AudioSourceId source, const AudioClip& clip, const PlayParams& params) {
    if (!_open) {
        if (_deviceKnown) return;
        std::erase_if(_waiting, [&](const Waiting& w) { return w.source == source && !w.oneShot; });
        Wait(source, false, clip, params);
        return;
    }
    CollectFinished();
    const float pitch = params.pitch > 0 ? params.pitch : 1.0f;
    const Converted* converted = Convert(clip, pitch);
    const int channel = VoiceChannel(source);
    if (!converted || channel < 0) return;
    Mix_HaltChannel(channel);
    FreeCutOut(_channels[channel]);
    Mix_Chunk* chunk = converted->chunk;
    if (params.startTime > 0) {
        const int frameBytes = SDL_AUDIO_BITSIZE(_deviceFormat) / 8 * _deviceChannels;
        const double frames = static_cast<double>(params.startTime) * _deviceRate / pitch;
        const std::size_t offset = static_cast<std::size_t>(frames) * static_cast<std::size_t>(frameBytes);
        if (offset >= converted->pcm.size()) return;  // starts past the end: nothing to hear
        _channels[channel].cutOut = Mix_QuickLoad_RAW(const_cast<Uint8*>(converted->pcm.data()) + offset,
                                                      static_cast<Uint32>(converted->pcm.size() - offset));
        _channels[channel].cutOutOf = converted;
        chunk = _channels[channel].cutOut;
    }
    if (chunk) Start(channel, chunk, params.loop, params.volume, source);
}

void SdlAudio::PlayOneShot(AudioSourceId source, const AudioClip& clip, float volume) {
    if (!_open) {
        if (!_deviceKnown) Wait(source, true, clip, {volume});
        return;
    }
    CollectFinished();
    const Converted* converted = Convert(clip, 1.0f);
    if (!converted) return;
    int channel = Mix_GroupAvailable(kOneShotGroup);
    if (channel < 0) channel = Mix_GroupOldest(kOneShotGroup);  // all busy: the oldest one-shot gives way
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    CollectFinished();  // the halt above raised this channel's flag
    Start(channel, converted->chunk, false, volume, source);
}

void SdlAudio::Stop(AudioSourceId source) {
    std::erase_if(_waiting, [&](const Waiting& w) { return w.source == source; });
    if (!_open) return;
    CollectFinished();
    ForEachChannelOf(source, [&](int i) {
        Mix_HaltChannel(i);
        _channels[i].paused = false;
        if (i >= kVoiceChannels) _channels[i].owner = 0;
    });
}

void SdlAudio::Pause(AudioSourceId source) {
    for (Waiting& w : _waiting)
        if (w.source == source && w.pausedAt < 0) w.pausedAt = Seconds();
    if (!_open) return;
    CollectFinished();
    ForEachChannelOf(source, [&](int i) {
        Mix_Pause(i);
        _channels[i].paused = true;
    });
}

void SdlAudio::Resume(AudioSourceId source) {
    for (Waiting& w : _waiting)
        if (w.source == source && w.pausedAt >= 0) {
            w.askedAt += Seconds() - w.pausedAt;  // the time paused does not count
            w.pausedAt = -1;
        }
    if (!_open) return;
    CollectFinished();
    ForEachChannelOf(source, [&](int i) {
        _channels[i].paused = false;
        if (!_allPaused) Mix_Resume(i);
    });
}

void SdlAudio::SetVolume(AudioSourceId source, float volume) {
    for (Waiting& w : _waiting)
        if (w.source == source && !w.oneShot) w.params.volume = volume;
    if (!_open) return;
    for (int i = 0; i < kVoiceChannels; ++i)
        if (_channels[i].owner == source) {
            _channels[i].volume = volume;
            ApplyVolume(i);
        }
}

void SdlAudio::Release(AudioSourceId source) {
    std::erase_if(_waiting, [&](const Waiting& w) { return w.source == source; });
    if (!_open) return;
    CollectFinished();
    ForEachChannelOf(source, [&](int i) {
        Mix_HaltChannel(i);
        FreeCutOut(_channels[i]);
        _channels[i] = Channel{};
    });
}

void SdlAudio::SetMasterVolume(float volume) {
    _master = std::clamp(volume, 0.0f, 1.0f);
    if (!_open) return;
    for (int i = 0; i < kTotalChannels; ++i) ApplyVolume(i);
}

void SdlAudio::SetPaused(bool paused) {
    _allPaused = paused;
    if (!_open) return;
    if (paused) {
        Mix_Pause(-1);
        return;
    }
    for (int i = 0; i < kTotalChannels; ++i)
        if (!_channels[i].paused) Mix_Resume(i);
}

}  // namespace Engine::Sdl
