// Joins music and effects into the one ordered sound catalogue.
#include "Sounds.h"

namespace Assets {

std::vector<SoundJob> AllSounds() {
    std::vector<SoundJob> all = MusicTracks();
    for (auto& job : SoundEffects()) all.push_back(std::move(job));
    return all;
}

}  // namespace Assets
