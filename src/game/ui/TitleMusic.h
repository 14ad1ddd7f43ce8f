// The wait the menu and the level grid start: title music as soon as the audio player exists.
#pragma once

#include "platform/objects/Task.h"

namespace Game {

// Checks at once and then at the end of every frame; plays BGM_TItle once and ends.
Engine::Task PlayTitleMusicWhenAudioIsReady();

}  // namespace Game
