// Builds the scene's AudioManager: one clip per AudioClipType from the asset catalog, two channels, switch
// icons.
#pragma once

namespace Engine {
class Object;
class World;
}  // namespace Engine

namespace Game {

class AudioManager;

// "AudioManager" with children "Sound" (effects) and "Music" (looping); neither plays on awake.
AudioManager& BuildAudioManager(Engine::World& world, Engine::Object* parent = nullptr);

}  // namespace Game
