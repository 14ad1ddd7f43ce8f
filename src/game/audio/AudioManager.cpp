// Clip table, the two channels, sub-clip playback and the sound switches with their button icons.
#include "game/audio/AudioManager.h"

#include <string>
#include <vector>

#include "game/definitions/GameDefine.h"
#include "game/progress/GameManager.h"
#include "platform/audio/AudioBackend.h"
#include "platform/log/Log.h"
#include "platform/objects/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace Game {

// Sounds are looked up by clip type and played on one of two channels, each with its own switch.
// Awake turns the authored list into the lookup table that every playback call reads, and Start
// then applies the saved switches. A switch changes only a channel's volume and its flag in
// GameManager::dataSave, so music started while switched off runs silently and can be heard once
// the volume returns.
void AudioManager::Awake() {
    _instance = this;
    audioDic.clear();
    for (const AudioStruct& entry : listAudioStruct) audioDic.try_emplace(entry.type, entry.clip);
}

void AudioManager::Start() {
    // The setters write back the flags just read, so the calls matter for the volumes and the
    // button icons. GameDefine::Awake loads dataSave, so reading it in this class's Awake would
    // depend on which component wakes first.
    SetSoundStatus(GameManager::dataSave.isSoundOn);
    SetMusicStatus(GameManager::dataSave.isMusicOn);
}

Engine::AudioClipPtr AudioManager::GetAudioClip(AudioClipType type) const {
    // A type without an entry gives null, as does an entry authored without a clip, so callers
    // that dereference the result test it first.
    const auto it = audioDic.find(type);
    return it == audioDic.end() ? nullptr : it->second;
}

void AudioManager::PlaySound(AudioClipType type) {
    if (AS_SOUND) AS_SOUND->PlayOneShot(GetAudioClip(type));
}

void AudioManager::PlayMusic(AudioClipType type) {
    if (!AS_MUSIC) return;
    AS_MUSIC->Stop();
    AS_MUSIC->clip = GetAudioClip(type);
    AS_MUSIC->Play();
}

void AudioManager::PrepareMusic(AudioClipType type) const {
    if (const Engine::AudioClipPtr clip = GetAudioClip(type)) Engine::AudioBackend::Current().Prepare(*clip);
}

void AudioManager::PlaySoundTime(AudioClipType type, float startTime, float stopTime) {
    const Engine::AudioClipPtr clip = GetAudioClip(type);
    if (!clip || !AS_SOUND) return;
    const int frequency = clip->frequency();
    // From 0.5 s to 1.25 s at 44100 Hz this gives 33075 samples, starting at sample 22050;
    // fractions are cut off.
    const int samples = static_cast<int>((stopTime - startTime) * static_cast<float>(frequency));
    const int start = static_cast<int>(static_cast<float>(frequency) * startTime);
    // A stop time at or before the start ends here, before the cast to size_t below would turn a
    // negative count into a huge buffer.
    if (samples <= 0 || start < 0 || start > clip->samples()) {
        Engine::Log::Error("AudioManager: no part of " + clip->name() + " lies between " + std::to_string(startTime) +
                           " s and " + std::to_string(stopTime) + " s");
        return;
    }
    std::vector<float> data(static_cast<std::size_t>(samples));
    clip->GetData(data, start);
    Engine::AudioClipPtr sub = Engine::AudioClip::Create(clip->name() + "-sub", samples, 1, frequency);
    sub->SetData(data, 0);
    AS_SOUND->PlayOneShot(sub);
}

Engine::Sprite AudioManager::SetSoundStatus(bool isOn) {
    if (AS_SOUND) AS_SOUND->SetVolume(isOn ? kSoundVolume : 0.0f);
    GameManager::dataSave.isSoundOn = isOn;
    return GetMusicStatus();
}

Engine::Sprite AudioManager::SetMusicStatus(bool isOn) {
    if (AS_MUSIC) AS_MUSIC->SetVolume(isOn ? kMusicVolume : 0.0f);
    GameManager::dataSave.isMusicOn = isOn;
    return GetMusicStatus();
}

Engine::Sprite AudioManager::GetSoundStatus() {
    Engine::Sprite icon = GameManager::dataSave.isSoundOn ? sprSoundOn : sprSoundOff;
    ShowOnSoundButtons(icon);
    return icon;
}

Engine::Sprite AudioManager::GetMusicStatus() {
    Engine::Sprite icon = GameManager::dataSave.isMusicOn ? sprMusicOn : sprMusicOff;
    ShowOnSoundButtons(icon);
    return icon;
}

void AudioManager::ChangeSoundStatus() { SetSoundStatus(!GameManager::dataSave.isSoundOn); }
void AudioManager::ChangeMusicStatus() { SetMusicStatus(!GameManager::dataSave.isMusicOn); }

void AudioManager::ChangeSoundAndMusicStatus() {
    ChangeMusicStatus();
    ChangeSoundStatus();
}

void AudioManager::ShowOnSoundButtons(const Engine::Sprite& icon) const {
    const GameDefine* definitions = GameDefine::instance.get();
    // Without a GameDefine the switch still takes effect and the icon is still returned; only the
    // buttons stay as they were.
    if (!definitions) return;
    for (const Engine::Ref<Engine::Button>& button : definitions->bSound)
        if (button)
            if (auto* image = button->object().GetComponent<Engine::Image>()) image->sprite = icon;
}

}  // namespace Game
