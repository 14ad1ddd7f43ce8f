// The authored AudioManager object: clip list, channels and icons.
#include "game/audio/AudioManagerBuilder.h"

#include <string>

#include "game/audio/AudioManager.h"
#include "platform/assets/AssetCatalog.h"
#include "platform/world/World.h"

namespace Game {
namespace {

// Creates the AudioManager object and fills in its clips, channels and icons. BuildAudioManager
// does this inside world.Build and calls AddChannel twice, for the effects and for the looping
// music. Each channel is a child object with its own AudioSource.
Engine::AudioSource& AddChannel(Engine::World& world, Engine::Object& parent, const char* name, bool loop) {
    Engine::AudioSource& source = world.CreateObject(name, &parent).AddComponent<Engine::AudioSource>();
    source.playOnAwake = false;
    source.loop = loop;
    return source;
}

}  // namespace

AudioManager& BuildAudioManager(Engine::World& world, Engine::Object* parent) {
    AudioManager* manager = nullptr;
    // The lambda sets manager by reference, so the dereference after it relies on Build having run
    // the lambda before it returns.
    world.Build([&] {
        Engine::AssetCatalog& catalog = Engine::AssetCatalog::Current();
        Engine::Object& object = world.CreateObject("AudioManager", parent);
        manager = &object.AddComponent<AudioManager>();
        // A new clip type must be added to kAllAudioClipTypes and to the switch in AudioClipName,
        // or it gets no entry here or an empty asset name.
        for (const AudioClipType type : kAllAudioClipTypes)
            manager->listAudioStruct.push_back({type, catalog.GetClip(AudioClipName(type))});
        manager->AS_SOUND = AddChannel(world, object, "Sound", false);
        manager->AS_MUSIC = AddChannel(world, object, "Music", true);
        manager->sprSoundOn = catalog.GetSprite("icon_sound_on");
        manager->sprSoundOff = catalog.GetSprite("icon_sound_off");
        manager->sprMusicOn = catalog.GetSprite("icon_music_on");
        manager->sprMusicOff = catalog.GetSprite("icon_music_off");
    });
    return *manager;
}

}  // namespace Game
