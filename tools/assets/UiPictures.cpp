// Interface surfaces: buttons, the popup panel, the board frame, backgrounds and the fade image.
#include <algorithm>
#include <array>

#include "Palette.h"
#include "Pictures.h"
#include "game/model/BoardGeometry.h"

namespace Assets {
namespace {

using Game::BoardGeometry;

// The board frame: one 64-pixel slot a cell, the frame half a slot beyond the ring all round.
constexpr float kFrameSlot = 64;
// Side of the square picture; DrawBoardFrame derives its coordinates from it, so frame and picture
// resize together.
constexpr int kBoardFramePixels = static_cast<int>(kFrameSlot) * BoardGeometry::kFrameCells;

// A raised, rounded surface: soft shadow, darker lip below, shaded face, gloss and a light rim.
void DrawRaised(Canvas& canvas, Vec2 centre, Vec2 half, float radius, float lip, Color top, Color bottom) {
    const Sdf face = RoundedBox(centre, half, radius);
    canvas.Shadow(face, {0, lip + 2}, lip, Rgb(0x000000, 0.30f));
    canvas.Fill(RoundedBox({centre.x, centre.y + lip}, half, radius), Darken(bottom, 0.30f));
    canvas.Fill(face, VerticalGradient(centre.y - half.y, top, centre.y + half.y, bottom));
    // The gloss is 0.9 of the half height tall and starts half a lip below the top edge. For the
    // level button that is y 12.5 to 86.3, just above the centre at 90.
    const float glossHeight = half.y * 0.45f;
    canvas.Fill(Intersect(face, RoundedBox({centre.x, centre.y - half.y + glossHeight + lip * 0.5f},
                                           {half.x - lip, glossHeight}, std::min(radius, glossHeight))),
                VerticalGradient(centre.y - half.y, Rgb(0xffffff, 0.32f), centre.y, Rgb(0xffffff, 0.02f)));
    // Shrinking first puts the rim inside the face: a lip of 10 gives a 3-pixel line centred 3.5
    // pixels in from the edge.
    canvas.Fill(Outline(Grow(face, -lip * 0.35f), lip * 0.3f), Rgb(0xffffff, 0.25f));
}

// The face ends at y 172 and the lip at 181, which leaves room for the shadow in the 192-pixel
// picture.
void DrawLevelButton(Canvas& canvas, const TextRenderer&) {
    DrawRaised(canvas, {96, 90}, {84, 82}, 34, 9, Rgb(0x5cc8ff), Rgb(0x2f7fe0));
}

void DrawWideButton(Canvas& canvas, const TextRenderer&) {
    DrawRaised(canvas, {256, 72}, {244, 62}, 50, 10, Rgb(0x74e07f), Rgb(0x2fa84a));
}

// A corner radius equal to both half sizes turns the box into a circle.
void DrawRoundButton(Canvas& canvas, const TextRenderer&) {
    DrawRaised(canvas, {64, 60}, {56, 56}, 56, 6, Rgb(0xffc25c), Rgb(0xf76707));
}

void DrawPanel(Canvas& canvas, const TextRenderer&) {
    const Sdf card = RoundedBox({450, 540}, {420, 510}, 64);
    canvas.Shadow(card, {0, 14}, 16, Rgb(0x000000, 0.30f));
    canvas.Fill(RoundedBox({450, 550}, {420, 510}, 64), Rgb(0xd9c6a5));
    // The gradient's ends are the card's own edges, 540 - 510 and 540 + 510; move them along with
    // the card.
    canvas.Fill(card, VerticalGradient(30, Rgb(0xfffcf5), 1050, Rgb(0xf4e9d6)));
    canvas.Fill(Outline(Grow(card, -18), 5), Rgb(0xe6d5b8));
}

// The ring's tiles sit on the inner square (half a slot of margin), the board proper in the middle.
void DrawBoardFrame(Canvas& canvas, const TextRenderer&) {
    constexpr float side = kBoardFramePixels, half = side / 2, margin = kFrameSlot / 2;
    constexpr float ringHalf = kFrameSlot * BoardGeometry::kRingCells / 2;
    constexpr float properHalf = kFrameSlot * BoardGeometry::kCells / 2;
    const Vec2 centre{half, half};
    const Sdf outer = RoundedBox({half, half - 2}, {half - 6, half - 8}, 44);
    // Same shape as `outer` but 6 pixels lower and drawn first, so only a dark strip shows below
    // the frame.
    canvas.Fill(RoundedBox({half, half + 4}, {half - 6, half - 8}, 44), Rgb(0x151d38));
    canvas.Fill(outer, VerticalGradient(6, Rgb(0x34457a), side - 10, Rgb(0x222e58)));
    canvas.Fill(Outline(Grow(outer, -3), 3), Rgb(0xffffff, 0.14f));
    canvas.Fill(RoundedBox(centre, {ringHalf + 2, ringHalf + 2}, 28), Rgb(0x000000, 0.18f));
    // Translucent, so it darkens the ring's backing further in the middle; the order of these
    // fills matters.
    canvas.Fill(RoundedBox(centre, {properHalf + 4, properHalf + 4}, 20), Rgb(0x0b1230, 0.55f));
    // Empty slots, fainter on the border ring.
    constexpr int last = BoardGeometry::kRingCells - 1;
    for (int row = 0; row <= last; ++row)
        for (int column = 0; column <= last; ++column) {
            const bool ring = row == 0 || column == 0 || row == last || column == last;
            // The first margin skips the frame's border and the second reaches the slot's middle,
            // so columns 0 and 1 are centred at x 64 and 128. Slots are 54 pixels wide, which
            // leaves gaps of 10.
            const Vec2 slot{margin + kFrameSlot * static_cast<float>(column) + margin,
                            margin + kFrameSlot * static_cast<float>(row) + margin};
            canvas.Fill(RoundedBox(slot, {27, 27}, 11), Rgb(0xffffff, ring ? 0.035f : 0.07f));
        }
}

void DrawBackground(Canvas& canvas, const TextRenderer&) {
    // The box reaches 65 pixels past the sides and 60 past the top and bottom, so its edges stay
    // out of the picture.
    canvas.Fill(RoundedBox({135, 240}, {200, 300}, 0), VerticalGradient(0, Rgb(0x9fdcff), 480, Rgb(0xc9b8ff)));
    // A few large soft light spots, at fixed places.
    constexpr std::array<std::array<float, 3>, 5> spots = {
        {{40, 70, 60}, {230, 150, 46}, {70, 300, 38}, {210, 390, 64}, {150, 470, 40}}};
    // Each spot is x, y and radius.
    for (const auto& spot : spots) canvas.Fill(Circle({spot[0], spot[1]}, spot[2]), Rgb(0xffffff, 0.10f), 14);
}

void DrawLogoBackground(Canvas& canvas, const TextRenderer&) {
    // The bright centre sits 20 pixels above the middle of the picture.
    canvas.Fill(RoundedBox({135, 240}, {200, 300}, 0), RadialGradient({135, 220}, 320, Rgb(0xffffff), Rgb(0xe9edf7)));
}

// The box overshoots the 4-pixel picture on each side, so every pixel is plain white.
void DrawFade(Canvas& canvas, const TextRenderer&) { canvas.Fill(RoundedBox({2, 2}, {4, 4}, 0), Rgb(0xffffff)); }

}  // namespace

// The draw functions, apart from the board frame, use fixed pixel coordinates, so a size changed
// here needs matching changes there.
std::vector<PictureJob> UiPictures() {
    return {
        {"level_button", 192, 192, DrawLevelButton},
        {"button_wide", 512, 160, DrawWideButton},
        {"button_round", 128, 128, DrawRoundButton},
        {"panel", 900, 1100, DrawPanel},
        {"board_frame", kBoardFramePixels, kBoardFramePixels, DrawBoardFrame},
        {"background", 270, 480, DrawBackground},
        {"logo_background", 270, 480, DrawLogoBackground},
        {"fade", 4, 4, DrawFade},
    };
}

}  // namespace Assets
