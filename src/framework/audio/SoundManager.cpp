// Reading and writing the framework's sound switches.
#include "framework/audio/SoundManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/storage/FileBackedPrefs.h"

namespace Korvo {
namespace {

// Both switches go through Read and Write to the current preference store, and the volume helpers
// read them at the time of the call, so a source must be adjusted again after a switch changes.
bool Read(std::string_view key) {
    const Engine::FileBackedPrefs* prefs = Engine::FileBackedPrefs::Current();
    return prefs ? prefs->GetBool(key, true) : true;
}

void Write(std::string_view key, bool state) {
    // Without a current store the new state is dropped and reads keep returning true.
    if (Engine::FileBackedPrefs* prefs = Engine::FileBackedPrefs::Current()) prefs->SetBool(key, state);
}

}  // namespace

bool SoundManager::GetSoundON() { return Read(kSoundKey); }
bool SoundManager::getMusicON() { return Read(kMusicKey); }
void SoundManager::SetSoundON(bool state) { Write(kSoundKey, state); }
void SoundManager::SetMusicON(bool state) { Write(kMusicKey, state); }

float SoundManager::AdjustVolume(float volume) { return GetSoundON() ? volume : 0.0f; }

void SoundManager::AdjustSound(Engine::AudioSource* source) {
    // Replaces the level the source had, whereas AdjustVolume keeps the caller's.
    if (source) source->SetVolume(GetSoundON() ? 1.0f : 0.0f);
}

void SoundManager::AdjustMusic(Engine::AudioSource* source) {
    if (source) source->SetVolume(getMusicON() ? 1.0f : 0.0f);
}

}  // namespace Korvo
