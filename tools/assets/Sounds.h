// The sound catalogue: each sound's name, whether it loops, and its renderer.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Synth.h"

namespace Assets {

struct SoundJob {
    std::string name;   // file name without ".wav"; the game loads sounds by this name
    bool loop = false;  // music loops end where they begin, so they repeat without a seam
    std::function<Buffer()> render;
};

std::vector<SoundJob> MusicTracks();
std::vector<SoundJob> SoundEffects();
// Every sound, in manifest order.
std::vector<SoundJob> AllSounds();

// Peak level every sound is normalised to: about -1 dBFS, so nothing clips.
inline constexpr float kPeakLevel = 0.89f;

}  // namespace Assets
