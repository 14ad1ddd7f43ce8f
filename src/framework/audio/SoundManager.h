// The framework's own sound and music switches in the file-backed preference store.
#pragma once

#include <string_view>

namespace Engine {
class AudioSource;
}

namespace Korvo {

class SoundManager {
  public:
    // Keys in the file-backed preference store; both read as true when absent.
    static constexpr std::string_view kSoundKey = "soundsON";
    static constexpr std::string_view kMusicKey = "musicON";

    static bool GetSoundON();
    static bool getMusicON();
    static void SetSoundON(bool state);
    static void SetMusicON(bool state);

    // volume when the sound switch is on, else 0.
    static float AdjustVolume(float volume);
    // Channel volume 1 or 0 from the sound (or music) switch; nothing for a missing channel.
    static void AdjustSound(Engine::AudioSource* source);
    static void AdjustMusic(Engine::AudioSource* source);
};

}  // namespace Korvo
