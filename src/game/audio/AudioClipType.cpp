// Clip names of AudioClipType.
#include "game/audio/AudioClipType.h"

namespace Game {

// Maps a clip type to the exact spelling of its enum member, BGM_TItle included, and gives an
// empty view for a value outside the enum. The views point at string literals, so they stay valid
// for the whole run.
std::string_view AudioClipName(AudioClipType type) {
    switch (type) {
        case AudioClipType::BGM_InGame:
            return "BGM_InGame";
        case AudioClipType::BGM_Result:
            return "BGM_Result";
        case AudioClipType::BGM_TItle:
            return "BGM_TItle";
        case AudioClipType::SE_Clear:
            return "SE_Clear";
        case AudioClipType::SE_Coin:
            return "SE_Coin";
        case AudioClipType::SE_Enter:
            return "SE_Enter";
        case AudioClipType::SE_Jump:
            return "SE_Jump";
        case AudioClipType::SE_Move:
            return "SE_Move";
    }
    return {};
}

}  // namespace Game
