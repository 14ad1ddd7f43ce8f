// Names of the game's sound clips; the clip assets are named exactly like the members.
#pragma once

#include <string_view>

namespace Game {

enum class AudioClipType {
    BGM_InGame = 0,
    BGM_Result = 1,
    BGM_TItle = 2,
    SE_Clear = 3,
    SE_Coin = 4,
    SE_Enter = 5,
    SE_Jump = 6,
    SE_Move = 7
};

inline constexpr AudioClipType kAllAudioClipTypes[] = {
    AudioClipType::BGM_InGame, AudioClipType::BGM_Result, AudioClipType::BGM_TItle, AudioClipType::SE_Clear,
    AudioClipType::SE_Coin,    AudioClipType::SE_Enter,   AudioClipType::SE_Jump,   AudioClipType::SE_Move};

// The member's name, which is also the clip asset's name ("SE_Move").
std::string_view AudioClipName(AudioClipType type);

}  // namespace Game
