// Colours shared by several pictures: the tile colours by colour id and the interface's accents.
#pragma once

#include <array>

#include "Canvas.h"

namespace Assets {

// Index = colour id: 0 dark grey, 1 blue, 2 green, 3 yellow, 4 red, 5 white, 6 purple, 7 orange.
inline constexpr std::array<unsigned, 8> kTileColors = {0x3b4150, 0x3d8bfd, 0x3fbf5a, 0xf7c733,
                                                        0xe8474b, 0xf1f3f7, 0x9b5de5, 0xf78c2a};
inline constexpr int kTileColorCount = static_cast<int>(kTileColors.size());

inline constexpr unsigned kInk = 0x1f2a4d;  // dark navy for outlines and text
inline constexpr unsigned kGlyphShadow = 0x0b1230;

}  // namespace Assets
