// Button feedback shared by the screens and popups.
#pragma once

namespace Game {

// Plays SE_Enter when the audio player exists.
void PlayEnterSound();

}  // namespace Game
