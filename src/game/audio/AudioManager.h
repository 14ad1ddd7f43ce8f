// Plays the game's music and sound effects on two channels and applies the player's sound and music switches.
#pragma once

#include <map>
#include <vector>

#include "game/audio/AudioClipType.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"
#include "platform/ui/Sprite.h"

namespace Game {

struct AudioStruct {
    AudioClipType type = AudioClipType::BGM_InGame;
    Engine::AudioClipPtr clip;
};

class AudioManager : public Engine::Component {
  public:
    // Channel volumes when switched on: music plays at a fifth of the effects' level.
    static constexpr float kSoundVolume = 1.0f;
    static constexpr float kMusicVolume = 0.2f;

    static AudioManager* instance() { return _instance.get(); }

    Engine::Sprite sprSoundOn, sprSoundOff;
    Engine::Sprite sprMusicOn, sprMusicOff;
    std::vector<AudioStruct> listAudioStruct;   // authored; the first entry of a type wins
    Engine::Ref<Engine::AudioSource> AS_SOUND;  // effects
    Engine::Ref<Engine::AudioSource> AS_MUSIC;  // music
    std::map<AudioClipType, Engine::AudioClipPtr> audioDic;

    void Awake() override;
    void Start() override;

    void PlaySound(AudioClipType type);
    void PlayMusic(AudioClipType type);
    // Music about to play: its file is decoded ahead, so the frame that starts it does not wait.
    void PrepareMusic(AudioClipType type) const;
    // Plays the part of the clip between the two moments (seconds) once on the effects channel.
    void PlaySoundTime(AudioClipType type, float startTime, float stopTime);
    Engine::AudioClipPtr GetAudioClip(AudioClipType type) const;

    // Each applies and records a switch, then shows the music switch on the sound buttons; returns that icon.
    Engine::Sprite SetSoundStatus(bool isOn);
    Engine::Sprite SetMusicStatus(bool isOn);
    // Refresh the sound buttons' icons from one switch; return the icon.
    Engine::Sprite GetSoundStatus();
    Engine::Sprite GetMusicStatus();
    void ChangeSoundStatus();
    void ChangeMusicStatus();
    // The sound button's action: flips music, then sound.
    void ChangeSoundAndMusicStatus();

  private:
    void ShowOnSoundButtons(const Engine::Sprite& icon) const;

    static inline Engine::Ref<AudioManager> _instance;
};

}  // namespace Game
