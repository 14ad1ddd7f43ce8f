// Interface surfaces: buttons, the popup panel, the board frame, backgrounds and the fade image.
#include <algorithm>
#include <array>

#include "Palette.h"
#include "Pictures.h"

namespace Assets {
namespace {

// A raised, rounded surface: soft shadow, darker lip below, shaded face, gloss and a light rim.
void DrawRaised(Canvas& canvas, Vec2 centre, Vec2 half, float radius, float lip, Color top, Color bottom) {
    const Sdf face = RoundedBox(centre, half, radius);
    canvas.Shadow(face, {0, lip + 2}, lip, Rgb(0x000000, 0.30f));
    canvas.Fill(RoundedBox({centre.x, centre.y + lip}, half, radius), Darken(bottom, 0.30f));
    canvas.Fill(face, VerticalGradient(centre.y - half.y, top, centre.y + half.y, bottom));
    const float glossHeight = half.y * 0.45f;
    canvas.Fill(Intersect(face, RoundedBox({centre.x, centre.y - half.y + glossHeight + lip * 0.5f},
                                           {half.x - lip, glossHeight}, std::min(radius, glossHeight))),
                VerticalGradient(centre.y - half.y, Rgb(0xffffff, 0.32f), centre.y, Rgb(0xffffff, 0.02f)));
    canvas.Fill(Outline(Grow(face, -lip * 0.35f), lip * 0.3f), Rgb(0xffffff, 0.25f));
}

void DrawLevelButton(Canvas& canvas, const TextRenderer&) {
    DrawRaised(canvas, {96, 90}, {84, 82}, 34, 9, Rgb(0x5cc8ff), Rgb(0x2f7fe0));
}

void DrawWideButton(Canvas& canvas, const TextRenderer&) {
    DrawRaised(canvas, {256, 72}, {244, 62}, 50, 10, Rgb(0x74e07f), Rgb(0x2fa84a));
}

void DrawRoundButton(Canvas& canvas, const TextRenderer&) {
    DrawRaised(canvas, {64, 60}, {56, 56}, 56, 6, Rgb(0xffc25c), Rgb(0xf76707));
}

void DrawPanel(Canvas& canvas, const TextRenderer&) {
    const Sdf card = RoundedBox({450, 540}, {420, 510}, 64);
    canvas.Shadow(card, {0, 14}, 16, Rgb(0x000000, 0.30f));
    canvas.Fill(RoundedBox({450, 550}, {420, 510}, 64), Rgb(0xd9c6a5));
    canvas.Fill(card, VerticalGradient(30, Rgb(0xfffcf5), 1050, Rgb(0xf4e9d6)));
    canvas.Fill(Outline(Grow(card, -18), 5), Rgb(0xe6d5b8));
}

// 576 square: the 8x8 tiles sit on the inner 512 square (32 px margin), the 6x6 board proper on the middle 384.
void DrawBoardFrame(Canvas& canvas, const TextRenderer&) {
    const Vec2 centre{288, 288};
    const Sdf outer = RoundedBox({288, 286}, {282, 280}, 44);
    canvas.Fill(RoundedBox({288, 292}, {282, 280}, 44), Rgb(0x151d38));
    canvas.Fill(outer, VerticalGradient(6, Rgb(0x34457a), 566, Rgb(0x222e58)));
    canvas.Fill(Outline(Grow(outer, -3), 3), Rgb(0xffffff, 0.14f));
    canvas.Fill(RoundedBox(centre, {258, 258}, 28), Rgb(0x000000, 0.18f));
    canvas.Fill(RoundedBox(centre, {196, 196}, 20), Rgb(0x0b1230, 0.55f));
    // Empty slots, fainter on the border ring.
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column) {
            const bool ring = row == 0 || column == 0 || row == 7 || column == 7;
            const Vec2 slot{32.0f + 64.0f * static_cast<float>(column) + 32.0f,
                            32.0f + 64.0f * static_cast<float>(row) + 32.0f};
            canvas.Fill(RoundedBox(slot, {27, 27}, 11), Rgb(0xffffff, ring ? 0.035f : 0.07f));
        }
}

void DrawBackground(Canvas& canvas, const TextRenderer&) {
    canvas.Fill(RoundedBox({135, 240}, {200, 300}, 0), VerticalGradient(0, Rgb(0x9fdcff), 480, Rgb(0xc9b8ff)));
    // A few large soft light spots, at fixed places.
    constexpr std::array<std::array<float, 3>, 5> spots = {
        {{40, 70, 60}, {230, 150, 46}, {70, 300, 38}, {210, 390, 64}, {150, 470, 40}}};
    for (const auto& spot : spots) canvas.Fill(Circle({spot[0], spot[1]}, spot[2]), Rgb(0xffffff, 0.10f), 14);
}

void DrawLogoBackground(Canvas& canvas, const TextRenderer&) {
    canvas.Fill(RoundedBox({135, 240}, {200, 300}, 0), RadialGradient({135, 220}, 320, Rgb(0xffffff), Rgb(0xe9edf7)));
}

void DrawFade(Canvas& canvas, const TextRenderer&) { canvas.Fill(RoundedBox({2, 2}, {4, 4}, 0), Rgb(0xffffff)); }

}  // namespace

std::vector<PictureJob> UiPictures() {
    return {
        {"level_button", 192, 192, DrawLevelButton},       {"button_wide", 512, 160, DrawWideButton},
        {"button_round", 128, 128, DrawRoundButton},       {"panel", 900, 1100, DrawPanel},
        {"board_frame", 576, 576, DrawBoardFrame},         {"background", 270, 480, DrawBackground},
        {"logo_background", 270, 480, DrawLogoBackground}, {"fade", 4, 4, DrawFade},
    };
}

}  // namespace Assets
