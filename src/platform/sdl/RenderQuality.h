// What each quality level changes in drawing: the size of the frame drawn and the texture filter.
#pragma once

#include <algorithm>

namespace Engine::Sdl {

enum class TextureFilter { Nearest, Linear, Best };

struct RenderQuality {
    float renderScale = 1;  // the frame is drawn at this fraction of the output size, then scaled up
    TextureFilter filter = TextureFilter::Linear;
    constexpr bool operator==(const RenderQuality&) const = default;

    // Level 0 is the lowest. The two lowest levels draw a smaller frame and skip filtering; the top
    // level asks for the renderer's best filter (anisotropic where the GPU driver has it).
    static constexpr RenderQuality ForLevel(int level, int levelCount) {
        const int top = std::max(levelCount - 1, 0);
        const int clamped = std::clamp(level, 0, top);
        if (clamped == 0 && top > 0) return {0.5f, TextureFilter::Nearest};
        if (clamped == 1 && top > 1) return {0.75f, TextureFilter::Nearest};
        if (clamped == 2 && top > 2) return {0.75f, TextureFilter::Linear};
        if (clamped == top && top > 3) return {1.0f, TextureFilter::Best};
        return {1.0f, TextureFilter::Linear};
    }
};

}  // namespace Engine::Sdl
